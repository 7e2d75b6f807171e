// A pace faster than the display: on Chromium's 60 Hz clock the page runs
// as many game frames each display frame as the pace asks and shows the
// last, so the game keeps its own rate, and the picture is still the
// headless snap of the frame reached.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe} from 'node:test';
import {PNG} from 'pngjs';

import {kRenda98, kSourceDir, openGame, run, startBrowser, test} from './harness.mjs';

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
      // Each display frame from here on: when it began, and the game's
      // frames run by then.
      await game.page.evaluate(() => {
        const shown = window.shownFrames = [];
        const present = Module.renda.present.bind(Module.renda);
        Module.renda.present = (frameStart, work, flip, ...rows) => {
          shown.push([frameStart, flip]);
          present(frameStart, work, flip, ...rows);
        };
      });
      await game.ended;
      const to = await game.page.evaluate(() => ({...Module.renda.stats}));
      const shownFrames = await game.page.evaluate(() => window.shownFrames);
      // The game's rate between display frames that came on time: one late
      // by a stall (a busy machine's Chromium) runs one frame, not the
      // stall's worth, and the last one stops at the frame limit.
      const steps = shownFrames.slice(1, -1).map(([t, flip], i) => [t - shownFrames[i][0], flip - shownFrames[i][1]]);
      const screenFrame = Math.min(...steps.map(([dt]) => dt));
      // A display frame counts as a stall at four of the screen's own; one of
      // three at most is surely none.
      const onTime = steps.filter(([dt]) => dt <= 3 * screenFrame);
      const seconds = onTime.reduce((sum, [dt]) => sum + dt, 0) / 1000;
      const gameRate = onTime.reduce((sum, [, ran]) => sum + ran, 0) / seconds;
      const displayRate = steps.length / (steps.reduce((sum, [dt]) => sum + dt, 0) / 1000);
      // Chromium's clock is 60 Hz, slower on a busy machine: either way the
      // game is faster than the display, so display frames run several.
      assert.ok(displayRate < fps * 0.75, `display frames shown at ${displayRate.toFixed(1)} a second`);
      assert.ok(onTime.length >= 20, `${onTime.length} of ${steps.length} display frames on time`);
      assert.ok(Math.abs(gameRate / fps - 1) < 0.05, `game frames at ${gameRate.toFixed(1)} a second, not ${fps}`);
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
