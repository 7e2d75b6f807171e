// What the browser tests share: a game a test leaves open is closed as the
// test ends, so that it does not run on into the tests after it.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

describe('the harness', {concurrency: 1}, () => {
  test('a game left open by its test', {timeout: 60_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1');
    await game.lineWhere((line) => line === 'initgraph');
  });

  test('is closed as that test ends', {timeout: 60_000}, () => {
    assert.deepEqual(chromium.browser.contexts(), []);
  });
});
