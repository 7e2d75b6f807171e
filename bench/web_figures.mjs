// The browser build's figures in Debian's Chromium (make bench-web), each
// beside a floor page measured in the same rounds, turn about: the page's
// files gzipped; navigation to the first frame on the local server and on a
// throttled network (1.6 Mbit/s, 150 ms round trip), beside a page that only
// puts one ImageData; the main thread's time a frame over 600 frames of the
// title (Performance.getMetrics), beside a page that puts one 640 x 400
// ImageData a frame; the game's own time a frame; the pace at 60 frames a
// second. The floor pages are files of a site of their own, served by the
// same server as the game's site (gzipped, throttled alike).
import {on} from 'node:events';
import {mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {extname, join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {kSiteDir, kSourceDir, openGame, startBrowser} from '../tests/web/harness.mjs';
import {serveSite} from '../tests/web/site_server.mjs';

const kRounds = Number(process.env.RENDA98_BENCH_ROUNDS || 3);
const kLoads = 5;  // first frames a round, local
const kMeasuredFrames = 600;
const kSizeTarget = 64 * 1024;

// The floor pages: one ImageData put at once; one put every display frame,
// `n` frames (from the URL), then 'done' said on the console.
const floorDir = mkdtempSync(join(tmpdir(), 'renda98-floor-'));
writeFileSync(join(floorDir, 'first.html'), `<!doctype html>
<canvas id=c width=640 height=400></canvas><script>
const image = new ImageData(640, 400);
document.getElementById('c').getContext('2d').putImageData(image, 0, 0);
window.firstFrameAt = performance.now();
</script>`);
writeFileSync(join(floorDir, 'frames.html'), `<!doctype html>
<canvas id=c width=640 height=400></canvas><script>
const context = document.getElementById('c').getContext('2d', {alpha: false});
const image = new ImageData(640, 400);
const n = Number(new URLSearchParams(location.search).get('n'));
window.frames = 0;
const frame = () => {
  image.data[(window.frames * 4) % image.data.length] = 255;  // a frame that differs from the last
  context.putImageData(image, 0, 0);
  if (++window.frames < n) requestAnimationFrame(frame);
  else console.log('done');
};
requestAnimationFrame(frame);
</script>`);

const chromium = await startBrowser();
const floorSite = await serveSite(floorDir, join(kSourceDir, 'demos'));
// What the first frame needs: the page (its words and the module's script,
// the picture's layout in it, built in) and the module; the rest of the
// page's scripts (later.js) come after it.
const kFirstFrameFiles = ['/', '/renda98.wasm'];
const sorted = (values) => values.slice().sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const spread = (values, digits) => {
  const s = sorted(values);
  return `min ${s[0].toFixed(digits)} / median ${median(s).toFixed(digits)} / max ${s.at(-1).toFixed(digits)}`;
};
const kThrottle = {offline: false, latency: 150, downloadThroughput: 200_000, uploadThroughput: 200_000};

// Resolves once `site` has sent `path`.
async function untilSent(site, path) {
  for await (const [sent] of on(site.served, 'sent')) {
    if (sent === path) return;
  }
}

async function throttle(context, page, network) {
  if (!network) return;
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', network);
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
  await throttle(context, page, network);
  const shown = untilSent(chromium.site, '/sw.js');
  await page.goto(chromium.site.url, {waitUntil: 'commit'});
  await shown;
  const at = await page.evaluate(() => Module.renda.stats.firstFrameAt);
  const bytes = [...chromium.site.sent.values()].reduce((a, b) => a + b, 0);
  const files = [...chromium.site.sent.keys()].join(' ');
  const needed = kFirstFrameFiles.reduce((sum, file) => sum + (chromium.site.sent.get(file) || 0), 0);
  await context.close();
  return {at, bytes, files, needed};
}

// The floor's first frame: a page that only puts one 640 x 400 ImageData.
async function floorFrame(network) {
  const context = await chromium.browser.newContext();
  const page = await context.newPage();
  await throttle(context, page, network);
  await page.goto(`${floorSite.url}first.html`);
  const at = await page.evaluate(() => window.firstFrameAt);
  await context.close();
  return at;
}

// The main thread's time (Performance.getMetrics: all its tasks, and the
// script among them) in milliseconds a frame, from now until `finished`
// settles, once the page has stopped at its last frame; `count` reads its
// frames. Nothing of the driver's runs in the page while it is measured.
async function mainThread(page, count, finished) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metrics = async () => {
    const {metrics: list} = await cdp.send('Performance.getMetrics');
    const value = (name) => list.find((metric) => metric.name === name).value * 1000;
    return {task: value('TaskDuration'), script: value('ScriptDuration'), frames: await count()};
  };
  const from = await metrics();
  await finished;
  const to = await metrics();
  const frames = to.frames - from.frames;
  return {task: (to.task - from.task) / frames, script: (to.script - from.script) / frames, frames};
}

async function gameMainThread() {
  const game = await openGame(chromium.browser, chromium.site, `?frames=${60 + kMeasuredFrames}`);
  await game.frames(60);
  const figures = await mainThread(game.page, () => game.page.evaluate(() => Module.renda.stats.frames), game.ended);
  await game.close();
  return figures;
}

async function floorMainThread() {
  const context = await chromium.browser.newContext();
  const page = await context.newPage();
  let doneSeen;
  const done = new Promise((resolve) => (doneSeen = resolve));
  page.on('console', (message) => message.text() === 'done' && doneSeen());
  await page.goto(`${floorSite.url}frames.html?n=${60 + kMeasuredFrames}`);
  await page.waitForFunction(() => window.frames >= 60, null, {polling: 'raf'});
  const figures = await mainThread(page, () => page.evaluate(() => window.frames), done);
  await context.close();
  return figures;
}

// Every HTML, script and module file of the site but the service worker,
// gzipped as the server sends them.
const pageFiles = readdirSync(kSiteDir).filter((file) => ['.html', '.js', '.wasm'].includes(extname(file)) &&
                                                         file !== 'sw.js');
const pageBytes = pageFiles.map((file) => ({file, bytes: gzipSync(readFileSync(join(kSiteDir, file)), {level: 9}).length}));
const pageTotal = pageBytes.reduce((sum, {bytes}) => sum + bytes, 0);

const local = [];
const localFloor = [];
const throttled = [];
const throttledFloor = [];
const task = [];
const taskFloor = [];
const script = [];
const scriptFloor = [];
let sent = {bytes: 0, files: '', needed: 0};
for (let round = 0; round < kRounds; ++round) {
  for (let load = 0; load < kLoads; ++load) {
    sent = await firstFrame(null);
    local.push(sent.at);
    localFloor.push(await floorFrame(null));
  }
  throttled.push((await firstFrame(kThrottle)).at);
  throttledFloor.push(await floorFrame(kThrottle));
  const game = await gameMainThread();
  const floor = await floorMainThread();
  task.push(game.task);
  script.push(game.script);
  taskFloor.push(floor.task);
  scriptFloor.push(floor.script);
}

// The title for 700 frames: the game's work per frame, and the pace over
// 640 frames after the first 60.
const game = await openGame(chromium.browser, chromium.site, '?frames=700');
await game.frames(60);
const from = await game.page.evaluate(() => ({...Module.renda.stats}));
await game.ended;
const to = await game.page.evaluate(() => ({...Module.renda.stats}));
await game.close();
await chromium.close();
await floorSite.close();
rmSync(floorDir, {recursive: true});

const interval = (to.lastShown - from.lastShown) / (to.frames - from.frames);
const ratio = (a, b) => (median(a) / median(b)).toFixed(2);
console.log(`rounds: ${kRounds}, the game and its floor turn about; load average ${
  readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}`);
console.log(`the page's files gzipped (all but sw.js): ${pageTotal} bytes (${(pageTotal / 1024).toFixed(1)} KiB), ` +
            `${(pageTotal / kSizeTarget).toFixed(2)} x the 64 KiB target: ` +
            pageBytes.map(({file, bytes}) => `${file} ${bytes}`).join(', '));
console.log(`bytes the first frame needs, gzipped: ${sent.needed} (${(sent.needed / 1024).toFixed(1)} KiB: ${kFirstFrameFiles.join(' ')}); ` +
            `all sent by the first frame: ${sent.bytes} (${sent.files})`);
console.log(`navigation to first frame, 1.6 Mbit/s and 150 ms round trip: ${spread(throttled, 0)} ms; ` +
            `floor ${spread(throttledFloor, 0)} ms; ${(median(throttled) - median(throttledFloor)).toFixed(0)} ms after it, ` +
            `${ratio(throttled, throttledFloor)} x`);
console.log(`navigation to first frame, local server: ${spread(local, 1)} ms; floor ${spread(localFloor, 1)} ms; ` +
            `${(median(local) - median(localFloor)).toFixed(1)} ms after it`);
console.log(`main thread a frame over ${kMeasuredFrames} frames: ${spread(task, 3)} ms (script ${spread(script, 3)}); ` +
            `floor ${spread(taskFloor, 3)} ms (script ${spread(scriptFloor, 3)}); ${ratio(task, taskFloor)} x`);
console.log(`title, game's time per frame: mean ${(to.workTotal / (to.frames - 1)).toFixed(3)} ms, max ${to.workMax.toFixed(1)} ms; ` +
            `the page's drawing of it: mean ${(to.drawTotal / to.frames).toFixed(3)} ms`);
console.log(`pace at 60 fps over ${to.frames - from.frames} frames: mean interval ${interval.toFixed(4)} ms ` +
            `(${(((interval * 60) / 1000 - 1) * 100).toFixed(3)} % off 16.6667 ms)`);
