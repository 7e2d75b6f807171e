// The shipped demos, replayed in the page from their key scripts, give the
// traces kept of them line for line, as the native build gives them.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe} from 'node:test';
import {gunzipSync} from 'node:zlib';

import {kPagesAtOnce, kSourceDir, openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

function keptTrace(name) {
  const text = gunzipSync(readFileSync(join(kSourceDir, 'tests', 'demos', `${name}.trace.gz`))).toString('utf8');
  return text.split('\n').slice(0, -1);
}

describe('demos', {concurrency: kPagesAtOnce}, () => {
// Each also shown frames ahead, by the page's address or by its settings
// panel's choice: the trace is the real frames' all the same.
const kept = (ahead) => (context) => context.addInitScript((n) => localStorage.setItem('renda98.run-ahead', n), ahead);
for (const [name, ahead, prepare] of [['space', ''], ['keypad', ''], ['space', '&run-ahead=1'],
                                      ['keypad', ' (2 kept by the settings panel)', kept('2')]]) {
  test(`the ${name} demo replays in the page to its kept trace${ahead}`, {timeout: 240_000}, async () => {
    const query = `?keys=demos/${name}.keys&trace=1${ahead.startsWith('&') ? ahead : ''}`;
    const game = await openGame(chromium.browser, chromium.site, query, {}, prepare);
    await game.ended;
    const kept = keptTrace(name);
    assert.equal(game.lines.at(-1), '# end');
    const traced = game.lines.slice(0, -1);
    // The first line that differs, with its number, before the whole count.
    const first = kept.findIndex((line, i) => traced[i] !== line);
    assert.equal(first, -1, `line ${first + 1}: kept '${kept[first]}', page '${traced[first]}'`);
    assert.equal(traced.length, kept.length);
    assert.equal(await game.page.evaluate(() => document.body.dataset.state), 'over');
    assert.match(await game.page.textContent('#status'), /Game over/);
    assert.deepEqual(game.errors, []);
    await game.close();
  });
}
});
