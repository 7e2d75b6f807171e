// The browser build's figures in Debian's Chromium (make bench-web): the
// bytes the first frame needs, sent gzipped; navigation to the first frame
// on a throttled network (1.6 Mbit/s, 150 ms round trip) and on the local
// server beside a page that only puts one ImageData; the game's own time per
// frame on the title; the pace at 60 frames a second.
import {on} from 'node:events';
import {openGame, startBrowser} from '../tests/web/harness.mjs';

const chromium = await startBrowser();
// What the first frame needs: the page, its words, the module and its
// script (the picture's layout in it); the rest of the page's scripts are
// deferred.
const kFirstFrameFiles = ['/', '/texts.js', '/renda98.js', '/renda98.wasm'];
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const list = (values) => values.map((t) => t.toFixed(0)).join(', ');

// Resolves once the site has sent `path`.
async function untilSent(path) {
  for await (const [sent] of on(chromium.site.served, 'sent')) {
    if (sent === path) return;
  }
}

// A fresh visit (no cache, no service worker) to the first frame: its time
// from the navigation's start, and the bytes sent by then. The page asks
// for its service worker once the first frame is on the screen; until then
// the driver runs nothing in the page (a script of its own there, polling,
// would take the page's time), as for the floor page below.
async function firstFrame(network) {
  chromium.site.sent.clear();
  const context = await chromium.browser.newContext();
  const page = await context.newPage();
  if (network) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
  }
  const shown = untilSent('/sw.js');
  await page.goto(chromium.site.url, {waitUntil: 'commit'});
  await shown;
  const at = await page.evaluate(() => Module.renda.stats.firstFrameAt);
  const bytes = [...chromium.site.sent.values()].reduce((a, b) => a + b, 0);
  const files = [...chromium.site.sent.keys()].join(' ');
  const needed = kFirstFrameFiles.reduce((sum, file) => sum + (chromium.site.sent.get(file) || 0), 0);
  await context.close();
  return {at, bytes, files, needed};
}

// The floor: a page that only puts one 640 x 400 ImageData on a canvas.
async function floorFrame() {
  const context = await chromium.browser.newContext();
  await context.route('**/floor.html', (route) => route.fulfill({contentType: 'text/html', body: `<!doctype html>
<canvas id=c width=640 height=400></canvas><script>
const image = new ImageData(640, 400);
document.getElementById('c').getContext('2d').putImageData(image, 0, 0);
window.firstFrameAt = performance.now();
</script>`}));
  const page = await context.newPage();
  await page.goto(`${chromium.site.url}floor.html`);
  const at = await page.evaluate(() => window.firstFrameAt);
  await context.close();
  return at;
}

const local = [];
const floor = [];
let sent = {bytes: 0, files: '', needed: 0};
for (let load = 0; load < 15; ++load) {
  const visit = await firstFrame(null);
  local.push(visit.at);
  sent = visit;
  floor.push(await floorFrame());
}
const throttled = [];
for (let load = 0; load < 3; ++load) {
  throttled.push((await firstFrame({offline: false, latency: 150, downloadThroughput: 200_000,
                                    uploadThroughput: 200_000})).at);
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
console.log(`bytes the first frame needs, gzipped: ${sent.needed} (${(sent.needed / 1024).toFixed(1)} KiB: ${kFirstFrameFiles.join(' ')}); ` +
            `all sent by the first frame: ${sent.bytes} (${sent.files})`);
console.log(`navigation to first frame, 1.6 Mbit/s and 150 ms round trip: median ${median(throttled).toFixed(0)} ms of ${list(throttled)}`);
console.log(`navigation to first frame, local server: median ${median(local).toFixed(1)} ms of ${list(local)}; ` +
            `a page putting one ImageData: median ${median(floor).toFixed(1)} ms; ` +
            `${(median(local) - median(floor)).toFixed(1)} ms after it`);
console.log(`title, game's time per frame: mean ${(to.workTotal / (to.frames - 1)).toFixed(3)} ms, max ${to.workMax.toFixed(1)} ms; ` +
            `the page's drawing of it: mean ${(to.drawTotal / to.frames).toFixed(3)} ms`);
console.log(`pace at 60 fps over ${to.frames - from.frames} frames: mean interval ${interval.toFixed(4)} ms ` +
            `(${(((interval * 60) / 1000 - 1) * 100).toFixed(3)} % off 16.6667 ms)`);
