// A pace faster than the display: on Chromium's 60 Hz clock the page runs
// as many game frames each display frame as the pace asks and shows the
// last, so the game keeps its own rate, and the picture is still the
// headless snap of the frame reached.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {PNG} from 'pngjs';

import {kRenda98, kSourceDir, openGame, run, startBrowser} from './harness.mjs';

let chromium;
let snaps;
before(async () => {
  chromium = await startBrowser();
  snaps = mkdtempSync(join(tmpdir(), 'renda98-web-pace-'));
});
after(async () => {
  await chromium.close();
  rmSync(snaps, {recursive: true, force: true});
});

const inked = (data) => Array.from({length: 640 * 400}, (_, i) => data[4 * i] > 0x80);

describe('a pace above the display', () => {
  for (const fps of [120, 240]) {
    test(`fps ${fps} runs ${fps} game frames a second on a 60 Hz display`, {timeout: 120_000}, async () => {
      const frames = fps * 5;
      const png = join(snaps, `${fps}.png`);
      await run(kRenda98, ['--headless', '--keys', join(kSourceDir, 'demos', 'space.keys'), '--frames',
                           String(frames), '--snap', `${frames}:${png}`]);
      const game = await openGame(chromium.browser, chromium.site,
                                  `?keys=demos/space.keys&fps=${fps}&frames=${frames}`);
      await game.frames(fps / 2);
      const from = await game.page.evaluate(() => ({...Module.renda.stats}));
      await game.ended;
      const to = await game.page.evaluate(() => ({...Module.renda.stats}));
      // The game's rate over the time, which stalls under load (a display
      // frame late by a stall runs one frame, not the stall's worth) can
      // only lower a little.
      const seconds = (to.lastShown - from.lastShown) / 1000;
      const displayRate = (to.presents - from.presents) / seconds;
      const gameRate = (to.frames - from.frames) / seconds;
      // Chromium's clock is 60 Hz, slower on a busy machine: either way the
      // game is faster than the display, so display frames run several.
      assert.ok(displayRate < fps * 0.75, `display frames shown at ${displayRate.toFixed(1)} a second`);
      assert.ok(gameRate > 0.9 * fps && gameRate < 1.05 * fps, `game frames at ${gameRate.toFixed(1)} a second, not ${fps}`);
      assert.equal(to.frames, frames, 'every frame up to the last one asked for was run');

      const shown = await game.page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return Array.from(canvas.getContext('2d').getImageData(0, 0, 640, 400).data);
      });
      await game.close();
      const want = inked(PNG.sync.read(readFileSync(png)).data);
      const got = inked(shown);
      const first = want.findIndex((ink, i) => got[i] !== ink);
      assert.equal(first, -1, `pixel (${first % 640}, ${Math.floor(first / 640)}) differs from the headless snap`);
    });
  }
});
