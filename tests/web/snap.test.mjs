// What the page shows after a replay of N frames is, pixel for pixel, the
// native build's headless snap of flip N of the same key script.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe} from 'node:test';
import {PNG} from 'pngjs';

import {kPagesAtOnce, kRenda98, kSourceDir, openGame, run, startBrowser, test} from './harness.mjs';

let chromium;
let snaps;
before(async () => {
  chromium = await startBrowser();
  snaps = mkdtempSync(join(tmpdir(), 'renda98-web-snap-'));
});
after(async () => {
  await chromium.close();
  rmSync(snaps, {recursive: true, force: true});
});

// Ink or not, for each of the 640 x 400 pixels of RGBA `data`.
const inked = (data) => Array.from({length: 640 * 400}, (_, i) => data[4 * i] > 0x80);

// Title, charge and flight screens of the space demo.
const kFrames = [150, 700, 1300];

describe('the canvas', {concurrency: kPagesAtOnce}, () => {
  for (const frames of kFrames) {
    test(`after ${frames} frames of a replay equals the headless snap`, {timeout: 120_000}, async () => {
      const png = join(snaps, `${frames}.png`);
      await run(kRenda98, ['--headless', '--keys', join(kSourceDir, 'demos', 'space.keys'), '--frames',
                           String(frames), '--snap', `${frames}:${png}`]);
      const game = await openGame(chromium.browser, chromium.site, `?keys=demos/space.keys&frames=${frames}`);
      await game.ended;
      assert.equal(await game.page.evaluate(() => Module.renda.stats.frames), frames);
      const shown = await game.page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return Array.from(canvas.getContext('2d').getImageData(0, 0, 640, 400).data);
      });
      const snap = PNG.sync.read(readFileSync(png));
      assert.equal(snap.width, 640);
      assert.equal(snap.height, 400);
      const want = inked(snap.data);
      const got = inked(shown);
      const first = want.findIndex((ink, i) => got[i] !== ink);
      assert.equal(first, -1, `pixel (${first % 640}, ${Math.floor(first / 640)}) differs`);
      assert.ok(want.some((ink) => ink), 'the snap shows something');
      // Ink and background are the two colours, nothing between.
      assert.ok(shown.every((v, i) => (i % 4 === 3 ? v === 255 : v === 0 || v === 0xEE)));
      await game.close();
    });
  }
});
