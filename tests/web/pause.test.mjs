// Pausing: the pause button and the Pause key each stop the game's time, no
// frame run while paused, so a replay paused on the way gives the trace kept
// of it line for line.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe} from 'node:test';
import {gunzipSync} from 'node:zlib';

import {kPagesAtOnce, kSourceDir, openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

const kept = gunzipSync(readFileSync(join(kSourceDir, 'tests', 'demos', 'space.trace.gz'))).toString('utf8')
  .split('\n').slice(0, -1);

// Resolves once the page has been offered `n` more display frames.
const displayFrames = (page, n) => page.evaluate((count) => new Promise((resolve) => {
  let seen = 0;
  const tick = () => (++seen === count ? resolve() : requestAnimationFrame(tick));
  requestAnimationFrame(tick);
}), n);

const atFrame = (page, n) => page.waitForFunction((target) => Module.renda.stats.frames >= target, n);

// Each pauses the page, and goes on again, as a player does. (A page hidden
// pauses too: hidden.test.mjs.)
const kPauses = [
  {what: 'the pause button', pause: (page) => page.click('button[data-action=pause]'),
   resume: (page) => page.click('button[data-action=pause]')},
  {what: 'the Pause key', pause: (page) => page.keyboard.press('Pause'), resume: (page) => page.keyboard.press('Pause')},
];

describe('pause', {concurrency: kPagesAtOnce}, () => {
  for (const {what, pause, resume} of kPauses) {
    test(`paused by ${what}, a replay runs no frame and ends at its kept trace`, {timeout: 240_000}, async () => {
      const game = await openGame(chromium.browser, chromium.site, '?keys=demos/space.keys&trace=1');
      const {page} = game;
      for (const at of [100, 700]) {
        await atFrame(page, at);
        await pause(page);
        await page.waitForFunction(() => Module.renda.paused);
        const frames = await page.evaluate(() => Module.renda.stats.frames);
        // Every line of the frames shown reaches the console while paused: the
        // kept trace up to the flip of the frame shown last, which never began.
        const upTo = kept.reduce((at, line, i) => (at.n < frames && line.startsWith('setactivepage ') ?
                                                       {n: at.n + 1, i} : at), {n: 0, i: -1}).i;
        await game.indexWhere((line, i) => i === upTo - 1, `line ${upTo} of the kept trace, paused at frame ${frames}`);
        await displayFrames(page, 30);
        assert.equal(await page.evaluate(() => Module.renda.stats.frames), frames, 'no frame while paused');
        assert.deepEqual(game.lines, kept.slice(0, upTo), 'the lines of the frames shown, and none after');
        assert.match(await page.textContent('#status'), /Paused/);
        await resume(page);
        await page.waitForFunction(() => !Module.renda.paused);
      }
      await game.ended;
      const traced = game.lines.slice(0, -1);
      const first = kept.findIndex((line, i) => traced[i] !== line);
      assert.equal(first, -1, `line ${first + 1}: kept '${kept[first]}', page '${traced[first]}'`);
      assert.equal(traced.length, kept.length);
      await game.close();
    });
  }
});
