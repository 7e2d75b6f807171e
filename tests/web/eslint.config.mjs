// The page's scripts, its tests and its figures, as ESLint's recommended
// rules read them. tools/format.sh --check runs it from the top of the tree
// (the files below are named from there).
import js from '@eslint/js';
import globals from 'globals';

// The page's names, for its scripts and for what the tests and the figures
// hand to it to run there (page.evaluate, page.waitForFunction): the
// browser's and the game's Module, which texts.js makes.
const pageGlobals = {...globals.browser, Module: 'writable'};

export default [
  {ignores: ['**/node_modules/']},
  js.configs.recommended,
  {
    // Plain browser scripts, each loaded by a script element.
    files: ['src/backends/web/*.js'],
    ignores: ['src/backends/web/sw.js'],
    languageOptions: {ecmaVersion: 2020, sourceType: 'script', globals: pageGlobals},
  },
  {
    files: ['src/backends/web/texts.js'],
    languageOptions: {globals: {Module: 'off'}},
  },
  {
    // What emscripten puts before the program's own script (--pre-js) sees
    // the names of the module's runtime that the program's link keeps.
    files: ['src/backends/web/page.js', 'src/backends/web/scores.js', 'src/backends/web/layout.js'],
    languageOptions: {
      globals: {
        addRunDependency: 'readonly',
        removeRunDependency: 'readonly',
        callMain: 'readonly',
        HEAPU8: 'readonly',
        HEAP32: 'readonly',
      },
    },
  },
  {
    // The service worker: the worker's self, no window.
    files: ['src/backends/web/sw.js'],
    languageOptions: {ecmaVersion: 2020, sourceType: 'script', globals: globals.serviceworker},
  },
  {
    // The browser tests and the page's figures: Node's ES modules.
    files: ['tests/web/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      globals: {...globals.node, ...pageGlobals},
    },
  },
];
