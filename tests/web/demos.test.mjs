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
for (const name of ['space', 'keypad']) {
  test(`the ${name} demo replays in the page to its kept trace`, {timeout: 240_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, `?keys=demos/${name}.keys&trace=1`);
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
