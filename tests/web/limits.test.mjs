// What the page does at the edges: a long key script played, one too long
// refused without reading it whole, a module that cannot load shown as such.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

const kMiB = 1 << 20;
const failed = (game) => game.page.waitForFunction(() => document.body.dataset.state === 'error', null, {timeout: 0});

describe('limits', {concurrency: kPagesAtOnce}, () => {
  test('a key script of 6 MiB plays (the memory grows)', {timeout: 120_000}, async () => {
    let script = '';
    for (let frame = 1000; script.length < 6 * kMiB; frame += 2) script += `${frame} down kp1\n${frame + 1} up kp1\n`;
    const game = await openGame(chromium.browser, chromium.site, '?keys=long.keys&frames=30&trace=1', {},
                                (context) => context.route('**/long.keys', (route) => route.fulfill(
                                    {status: 200, contentType: 'text/plain', body: script})));
    await game.ended;
    assert.equal(await game.page.evaluate(() => Module.renda.stats.frames), 30);
    assert.equal(await game.page.evaluate(() => document.body.dataset.state), 'over');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  for (const [file, why] of [['huge.keys', 'by the length it gives'], ['endless.keys', 'at the limit, no length given']]) {
    test(`a key script over 64 MiB is refused ${why}`, {timeout: 120_000}, async () => {
      const game = await openGame(chromium.browser, chromium.site, `?keys=stream/${file}`);
      await failed(game);
      assert.match(await game.page.textContent('#status'), new RegExp(`keys: 'stream/${file}' is over 64 MiB`));
      const read = chromium.site.streamed.get(`/stream/${file}`);
      if (file === 'huge.keys') assert.ok(read < 64 * kMiB, `${read} bytes sent`);
      else assert.ok(read < 96 * kMiB, `${read} bytes sent`);
      assert.equal(await game.page.evaluate(() => Module.renda.stats.frames), 0);
      await game.close();
    });
  }

  for (const [what, answer] of [['missing', (route) => route.fulfill({status: 404, body: ''})],
                                ['refused', (route) => route.abort('connectionrefused')]]) {
    test(`a ${what} renda98.wasm is shown in the page`, {timeout: 120_000}, async () => {
      const game = await openGame(chromium.browser, chromium.site, '', {},
                                  (context) => context.route('**/renda98.wasm', answer));
      await failed(game);
      assert.match(await game.page.textContent('#status'), /^The game stopped: .+/);
      assert.equal(await game.page.isHidden('button[data-action=again]'), true, 'nothing offered that cannot work');
      await game.close();
    });
  }
});
