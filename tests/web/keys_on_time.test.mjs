// Keys on time: when the page runs several game frames in one display frame
// (a game faster than the screen, or a display frame come late), each frame
// takes in the keys that came in its own period, so a press shorter than a
// display frame still lasts the game's frames it spanned. Space is pressed
// on the charge screen by the browser's own key events, at their own times,
// and the game's hits (its samples of Space, in the trace) are counted.
import assert from 'node:assert/strict';
import {performance} from 'node:perf_hooks';
import {after, before, describe} from 'node:test';

import {openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

const sleepUntil = (at) => new Promise((resolve) => setTimeout(resolve, Math.max(0, at - performance.now())));

// The charge screen of the Space mode, Space seen up there; each key event
// of Space from then on kept by the page as it came: its type and its own
// time.
async function charging(game) {
  const {page} = game;
  await game.lineWhere((line) => line === 'initgraph');
  const press = (key, taken) => game.hold(() => page.keyboard.down(key), () => page.keyboard.up(key), taken);
  await press('Enter', 'getch 13');  // the Space mode
  await press('Space', 'getch 32');  // the power level
  await press('Space', 'getch 32');
  const charge = await game.indexWhere((line) => line === 'pc98key 3 0 0', 'the charge screen');
  await game.indexWhere((line) => line === 'pc98key 4 6 0', 'Space seen up on the charge screen', charge);
  await page.evaluate(() => {
    window.spaceEvents = [];
    for (const type of ['keydown', 'keyup']) {
      window.addEventListener(type, (event) => {
        if (event.code === 'Space' && !event.repeat) window.spaceEvents.push([type, event.timeStamp]);
      }, true);
    }
  });
}

// `count` presses of Space, each `length` ms long, one every `every` ms, as
// key events the browser stamps as it gets them, sent at their times
// without waiting for a page that may be busy (a driver come late sends the
// next event no sooner than its distance from the last: no press or gap is
// shorter than asked); then Return, held until the charge screen has seen it
// (every Space before it taken in by then). The game's hits: its samples of
// Space that find it down after one that found it up, up to Return; and the
// keys the page got late (after the frame of their period had run: a busy
// machine's browser), each of which may make one hit more or less.
async function hammer(game, count, length, every) {
  const {page} = game;
  const cdp = await game.context.newCDPSession(page);
  const from = game.lines.length;
  const lateBefore = await page.evaluate(() => Module.renda.stats.keysLate);
  const sent = [];
  let last = performance.now();
  const send = async (type, at, after) => {
    await sleepUntil(Math.max(at, last + after));
    last = performance.now();
    sent.push(cdp.send('Input.dispatchKeyEvent', {type, code: 'Space', key: ' ', windowsVirtualKeyCode: 32}));
  };
  const start = last + 50;
  for (let i = 0; i < count; ++i) {
    await send('keyDown', start + i * every, every - length);
    await send('keyUp', start + i * every + length, length);
  }
  await Promise.all(sent);
  const launched = await game.hold(() => page.keyboard.down('Enter'), () => page.keyboard.up('Enter'), 'pc98key 4 3 16');
  let hits = 0;
  let before = 0;
  for (const line of game.lines.slice(from, launched)) {
    if (!line.startsWith('pc98key 4 6 ')) continue;
    const bits = Number(line.slice('pc98key 4 6 '.length));
    if (bits & 16 && !(before & 16)) ++hits;
    before = bits;
  }
  return {hits, late: await page.evaluate(() => Module.renda.stats.keysLate) - lateBefore};
}

// What an ideal sampler of the keys counts, sampling on the page's own grid
// of frames (its first frame's time, then a period each), each sample
// taking the keys that came by its time: the samples that find Space down
// after one that found it up.
async function idealCount(game, fps) {
  const {events, origin} = await game.page.evaluate(() => ({events: window.spaceEvents,
                                                             origin: Module.renda.stats.firstShown}));
  const period = 1000 / fps;
  let counted = 0;
  let was = false;  // Space down at the sample before
  let next = 0;     // the first event not taken yet
  for (let k = Math.ceil((events[0][1] - origin) / period); next < events.length; ++k) {
    let down = was;
    for (; next < events.length && events[next][1] <= origin + k * period; ++next) down = events[next][0] === 'keydown';
    if (down && !was) ++counted;
    was = down;
  }
  return {presses: events.filter(([type]) => type === 'keydown').length, counted};
}

// The page's own work, away from the game: 40 ms of every 100.
const busy = () => setInterval(() => {
  const end = performance.now() + 40;
  while (performance.now() < end) {
    // busy
  }
}, 100);

describe('keys on time', () => {
  for (const {what, fps, busyPage, count, length, every} of [
    {what: 'fps=120 on a 60 Hz screen', fps: 120, busyPage: false, count: 30, length: 10, every: 30},
    {what: 'fps=60 with the page busy 40 ms in every 100', fps: 60, busyPage: true, count: 15, length: 30, every: 80},
  ]) {
    test(`${what}: presses of ${length} ms every ${every} ms count as a ${fps} Hz sampler counts them`,
         {timeout: 120_000}, async () => {
      const game = await openGame(chromium.browser, chromium.site, `?trace=1&fps=${fps}`);
      await charging(game);
      if (busyPage) await game.page.evaluate(busy);
      const {hits, late} = await hammer(game, count, length, every);
      const {presses, counted} = await idealCount(game, fps);
      assert.equal(presses, count);
      // Every press at least a period long, as the driver sent them: a
      // sampler counts them all, unless the browser stamped them shorter.
      const said = `${hits} hits of ${presses} presses; a ${fps} Hz sampler counts ${counted}; ${late} keys came late`;
      assert.ok(Math.abs(hits - counted) <= late, said);
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }

  // Keys that all came in one frame's period go to that frame, however many:
  // 80 key events at once (in one task of the page, so no frame comes
  // between them), within a millisecond, so in at most two periods. Shift,
  // which types nothing, so the DOS buffer stays free for the key after.
  test('eighty key events come at once: each is taken by the frame of its period', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1');
    const {page} = game;
    await game.lineWhere((line) => line === 'initgraph');
    await page.evaluate(() => {
      for (let i = 0; i < 40; ++i) {
        for (const type of ['keydown', 'keyup']) window.dispatchEvent(new KeyboardEvent(type, {code: 'ShiftLeft', key: 'Shift'}));
      }
    });
    // A key after them, taken once they all are.
    await game.hold(() => page.keyboard.down('ArrowDown'), () => page.keyboard.up('ArrowDown'), 'getch 10');
    // The recording the page's Download keys gives.
    const text = await page.evaluate(() => Module.renda.recorded());
    const stamps = text.split('\n').filter((line) => / (down|up) shift$/.test(line)).map((line) => line.split(' ')[0]);
    assert.equal(stamps.length, 80);
    assert.ok(new Set(stamps).size <= 2, `taken at ${[...new Set(stamps)].join(', ')}`);
    assert.deepEqual(game.errors, []);
    await game.close();
  });
});
