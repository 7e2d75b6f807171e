// The page around the game: its settings from the URL, refused when bad or
// when they would reach beyond the page's own site; the picture's size; the
// page kept from scrolling by the game's keys.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

describe('the page', {concurrency: kPagesAtOnce}, () => {
  for (const [query, message] of [
    ['?frames=0', /frames wants a whole number from 1 to 10\^12, not '0'/],
    ['?fps=fast', /fps wants a number from 1 to 1000, not 'fast'/],
    ['?scale=17', /scale wants a whole number from 1 to 16/],
    ['?aspect=16:9', /aspect wants 4:3 or 1:1/],
    ['?trace=yes', /trace wants 1 or 0/],
    ['?keys=', /keys wants a file name/],
    ['?colour=green', /unknown setting 'colour'/],
    ['?keys=demos/none.keys', /keys: cannot read 'demos\/none.keys': 404/],
    ['?keys=http://127.0.0.2:9/space.keys', /is not on this page's site/],
    ['?keys=data:text/plain,1%20down%20esc', /is not on this page's site/],
    ['?keys=index.html', /keys: 'index.html' is a web page/],
    ['?keys=demos', /keys: 'demos' is a folder or has moved/],
  ]) {
    test(`${query} is refused and nothing runs`, async () => {
      const game = await openGame(chromium.browser, chromium.site, query);
      await game.page.waitForFunction(() => document.body.dataset.state === 'error');
      assert.match(await game.page.textContent('#status'), message);
      assert.equal(await game.page.evaluate(() => Module.renda.stats.frames), 0);
      await game.close();
    });
  }

  test('a key script that does not parse is refused with its line', async () => {
    const game = await openGame(chromium.browser, chromium.site, '?keys=renda98.webmanifest');
    await game.page.waitForFunction(() => document.body.dataset.state === 'error');
    assert.match(await game.page.textContent('#status'), /^keys: line 1: /);
    assert.equal(await game.page.evaluate(() => Module.renda.stats.frames), 0);
    await game.close();
  });

  test('the picture at a whole factor, and 4:3; the game\'s canvas stays 640 x 400', async () => {
    const sizes = {};
    for (const query of ['?scale=2&frames=1', '?scale=2&aspect=4:3&frames=1', '?frames=1']) {
      const game = await openGame(chromium.browser, chromium.site, query, {viewport: {width: 1400, height: 1100}});
      await game.ended;
      sizes[query] = await game.page.evaluate(() => {
        const box = document.getElementById('view').getBoundingClientRect();
        const screen = document.getElementById('screen');
        return [box.width, box.height, screen.width, screen.height];
      });
      await game.close();
    }
    assert.deepEqual(sizes['?scale=2&frames=1'], [1280, 800, 640, 400]);
    assert.deepEqual(sizes['?scale=2&aspect=4:3&frames=1'], [1280, 960, 640, 400]);
    assert.deepEqual(sizes['?frames=1'], [1280, 800, 640, 400], 'the largest whole factor that fills 90 % of 1400 x 1100');
  });

  // A quick load shows the bar with the first frame; one held up says it is
  // loading meanwhile. The module is the first thing asked for after the
  // page itself, and only once; the page's words and the module's script
  // come in the page, and its other scripts (later.js) after the first frame.
  test('a load held up says "Loading…"; the module is asked for first, and once; the rest after the first frame',
       async () => {
    const context = await chromium.browser.newContext();
    context.setDefaultTimeout(120_000);
    let letGo;
    const held = new Promise((resolve) => (letGo = resolve));
    await context.route('**/renda98.wasm', async (route) => {
      await held;
      await route.continue();
    });
    const page = await context.newPage();
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await page.goto(chromium.site.url, {waitUntil: 'commit'});
    await page.locator('#status').waitFor({state: 'visible'});
    assert.equal(await page.textContent('#status'), 'Loading…');
    assert.equal(await page.evaluate(() => Module.renda.stats.frames), 0);
    const scripts = (paths) => paths.filter((path) => path.endsWith('.js')).sort();
    assert.deepEqual(scripts(asked), []);
    letGo();
    await page.waitForFunction(() => Module.renda.stats.frames > 0);
    await page.locator('button[data-action=help]').waitFor({state: 'visible'});
    assert.deepEqual(asked.slice(0, 2), ['/', '/renda98.wasm']);
    assert.equal(asked.filter((path) => path === '/renda98.wasm').length, 1);
    // The help and the settings are the later scripts' own.
    await page.locator('#settings').waitFor({state: 'attached'});
    assert.deepEqual(scripts(asked), ['/later.js']);
    await context.close();
  });

  // Leaving the page while its module is on its way (a link followed, a
  // reload) cuts that load short: the page says nothing of a failure then.
  test('a page left while its module is on its way says nothing of a failure', async () => {
    const context = await chromium.browser.newContext();
    context.setDefaultTimeout(120_000);
    let asked = 0;
    await context.route('**/renda98.wasm', async (route) => {
      // The first page's module never comes: the page is left before it does.
      if (++asked === 1) return;
      await route.continue();
    });
    const page = await context.newPage();
    const errors = [];
    page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(chromium.site.url, {waitUntil: 'commit'});
    await page.locator('#status').waitFor({state: 'visible'});
    assert.equal(asked, 1);
    // Followed by a page of the game that loads: the first one's messages,
    // if it had any, came before this one's first frame.
    await page.goto(`${chromium.site.url}?frames=30`, {waitUntil: 'commit'});
    await page.waitForFunction(() => window.Module && Module.renda && Module.renda.stats.frames > 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  // The trace is tens of lines a frame: a console message a line would be
  // thousands a second, more than the console and whoever reads it keep up
  // with on a busy machine.
  test('the trace comes to the console a display frame\'s lines at a time', async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1&frames=120');
    let messages = 0;
    game.page.on('console', (message) => (messages += message.type() === 'log' ? 1 : 0));
    await game.ended;
    const presents = await game.page.evaluate(() => Module.renda.stats.presents);
    // The display frames shown, the run's last lines and its end.
    assert.ok(messages <= presents + 2, `${messages} messages for ${game.lines.length} lines in ${presents} frames shown`);
    await game.close();
  });

  test('Space and the arrows play the game and leave the page where it is', async () => {
    const game = await openGame(chromium.browser, chromium.site, '?scale=3&trace=1', {viewport: {width: 800, height: 500}});
    const {page} = game;
    await game.lineWhere((line) => line === 'initgraph');
    assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > window.innerHeight));
    for (const key of ['Space', 'ArrowDown', 'PageDown', 'Space']) await page.keyboard.press(key);
    await game.lineWhere((line) => line === 'getch 10');
    assert.equal(await page.evaluate(() => window.scrollY), 0);
    await game.close();
  });
});
