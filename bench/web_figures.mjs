// The browser build's figures in Debian's Chromium (make bench-web): bytes
// sent gzipped, navigation to the first frame, the game's own time per frame
// on the title, and the pace at 60 frames a second.
import {openGame, startBrowser} from '../tests/web/harness.mjs';

const chromium = await startBrowser();
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Five fresh loads: bytes of page, script and module; navigation to first frame.
const firstFrames = [];
let bytes = 0;
for (let load = 0; load < 5; ++load) {
  chromium.site.sent.clear();
  const game = await openGame(chromium.browser, chromium.site, '?frames=2');
  await game.ended;
  firstFrames.push(await game.page.evaluate(() => Module.renda.stats.firstFrameAt));
  bytes = [...chromium.site.sent.values()].reduce((a, b) => a + b, 0);
  await game.close();
}

// The title for 600 frames: the game's work per frame, and the pace over
// 600 frames after the first 60.
const game = await openGame(chromium.browser, chromium.site, '?frames=700');
await game.frames(60);
const from = await game.page.evaluate(() => ({...Module.renda.stats}));
await game.ended;
const to = await game.page.evaluate(() => ({...Module.renda.stats}));
await game.close();
await chromium.close();

const interval = (to.lastShown - from.lastShown) / (to.frames - from.frames);
console.log(`bytes sent gzipped (page, script, module): ${bytes} (${(bytes / 1024).toFixed(1)} KiB)`);
console.log(`navigation to first frame: median ${median(firstFrames).toFixed(1)} ms of ${firstFrames.map((t) => t.toFixed(0)).join(', ')}`);
console.log(`title, game's time per frame: mean ${(to.workTotal / (to.frames - 1)).toFixed(3)} ms, max ${to.workMax.toFixed(1)} ms`);
console.log(`pace at 60 fps over ${to.frames - from.frames} frames: mean interval ${interval.toFixed(4)} ms ` +
            `(${(((interval * 60) / 1000 - 1) * 100).toFixed(3)} % off 16.6667 ms)`);
