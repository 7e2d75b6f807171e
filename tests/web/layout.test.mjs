// The picture as large as the room allows and sharp, on phones, laptops and
// desktops, before and after a rotation: what a screenshot shows, boxed back
// to 640 x 400, is the headless snap of the same frame; the touch buttons
// always on screen, under the thumbs, never over the picture.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe} from 'node:test';
import {PNG} from 'pngjs';

import {kPagesAtOnce, kRenda98, kSourceDir, openGame, run, startBrowser, test} from './harness.mjs';

let chromium;
let snap;
let folder;
const kFrame = 150;  // the title, its text and logo drawn
before(async () => {
  chromium = await startBrowser();
  folder = mkdtempSync(join(tmpdir(), 'renda98-web-layout-'));
  const png = join(folder, 'title.png');
  await run(kRenda98, ['--headless', '--keys', join(kSourceDir, 'demos', 'space.keys'), '--frames', String(kFrame),
                       '--snap', `${kFrame}:${png}`]);
  const image = PNG.sync.read(readFileSync(png));
  snap = Array.from({length: 640 * 400}, (_, i) => image.data[4 * i] > 0x80);
});
after(async () => {
  await chromium.close();
  rmSync(folder, {recursive: true, force: true});
});

// The screenshot `png` (device pixels) box-filtered back to 640 x 400 game
// pixels, each device pixel weighed by how much of it lies in the game
// pixel's box, and thresholded at half brightness: lit or not, row by row.
function boxedBack(image) {
  // The device pixels a game pixel's box covers, along one side, with weights.
  const spans = (count, size) => Array.from({length: count}, (_, i) => {
    const from = (i * size) / count;
    const to = ((i + 1) * size) / count;
    const parts = [];
    for (let d = Math.floor(from); d < Math.min(size, Math.ceil(to)); ++d) {
      parts.push([d, Math.min(to, d + 1) - Math.max(from, d)]);
    }
    return parts;
  });
  const columns = spans(640, image.width);
  const rows = spans(400, image.height);
  const lit = [];
  for (const row of rows) {
    for (const column of columns) {
      let sum = 0;
      let weight = 0;
      for (const [v, wv] of row) {
        for (const [u, wu] of column) {
          sum += wv * wu * image.data[4 * (v * image.width + u)];
          weight += wv * wu;
        }
      }
      lit.push(sum / weight > 127.5);
    }
  }
  return lit;
}

// The device pixels the picture at CSS box `view` covers, from a screenshot
// of the whole page.
async function pictureShot(page, view, ratio) {
  const page_ = PNG.sync.read(await page.screenshot());
  const left = Math.round(view.left * ratio);
  const top = Math.round(view.top * ratio);
  const picture = new PNG({width: Math.round(view.width * ratio), height: Math.round(view.height * ratio)});
  PNG.bitblt(page_, picture, left, top, picture.width, picture.height, 0, 0);
  return picture;
}

const kButtons = ['space', 'return', 'esc', 'up', 'down', 'kp1', 'kp2'];

// What the page shows now: the picture's box, the room it had, the buttons'.
const measure = (page) => page.evaluate((keys) => {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
  };
  const stage = document.getElementById('stage');
  return {
    view: box(document.getElementById('view')),
    room: {width: stage.clientWidth, height: stage.clientHeight},
    viewport: {width: window.innerWidth, height: window.innerHeight},
    padShown: !document.getElementById('pad').hidden,
    buttons: Object.fromEntries(keys.map((key) => [key, box(document.querySelector(`#pad button[data-key=${key}]`))])),
  };
}, kButtons);

async function checkPicture(game, {width, ratio, touch}) {
  const m = await measure(game.page);
  const fill = Math.max(m.view.width / m.room.width, m.view.height / m.room.height);
  assert.ok(fill >= 0.9, `the picture fills ${(fill * 100).toFixed(1)} % of its room`);
  assert.ok(m.view.width <= m.room.width && m.view.height <= m.room.height,
            `the picture (${m.view.width} x ${m.view.height}) within its room (${m.room.width} x ${m.room.height})`);
  assert.ok(Math.abs(m.view.width / m.view.height - 1.6) < 0.01, 'the picture keeps its shape');
  assert.equal(m.padShown, touch, 'the touch buttons show on a touch screen only');
  if (touch) {
    const portrait = m.viewport.height > m.viewport.width;
    for (const [key, b] of Object.entries(m.buttons)) {
      assert.ok(b.width >= 48 && b.height >= 48, `${key} is ${b.width} x ${b.height}`);
      assert.ok(b.left >= 0 && b.top >= 0 && b.right <= m.viewport.width && b.bottom <= m.viewport.height,
                `${key} is on screen without scrolling`);
      const over = b.left < m.view.right && b.right > m.view.left && b.top < m.view.bottom && b.bottom > m.view.top;
      assert.ok(!over, `${key} is not over the picture`);
      if (portrait) assert.ok(b.top >= m.view.bottom, `${key} is below the picture`);
    }
    const {kp1, kp2, space, esc} = m.buttons;
    assert.ok(kp1.right <= kp2.left, 'keypad 1 left of keypad 2');
    if (!portrait) {
      assert.ok(kp1.right <= m.view.left && kp2.left >= m.view.right, 'keypad 1 and 2 beside the picture');
    }
    assert.ok(space.width * space.height >= 1.5 * esc.width * esc.height, 'Space is big, ESC small');
    for (const key of ['kp1', 'kp2', 'space']) {
      const b = m.buttons[key];
      const gapX = Math.max(0, esc.left - b.right, b.left - esc.right);
      const gapY = Math.max(0, esc.top - b.bottom, b.top - esc.bottom);
      assert.ok(Math.hypot(gapX, gapY) >= 48 || key === 'space', `ESC is away from ${key}`);
    }
  }
  if (width * ratio < 700) return;
  const shown = boxedBack(await pictureShot(game.page, m.view, ratio));
  const differ = shown.filter((lit, i) => lit !== snap[i]).length;
  assert.ok(differ <= 150, `${differ} of 640 x 400 pixels differ from the headless snap`);
}

const kScreens = [
  [390, 844, 3, true], [412, 915, 2.625, true], [844, 390, 3, true], [320, 568, 2, true], [280, 600, 2, true],
  [1280, 800, 1, false], [1920, 1080, 1, false], [2560, 1440, 2, false],
];

describe('the picture', {concurrency: kPagesAtOnce}, () => {
  for (const [width, height, ratio, touch] of kScreens) {
    test(`at ${width}x${height} @${ratio}${touch ? ' touch' : ''} fills its room, sharp`, {timeout: 120_000},
         async () => {
           const game = await openGame(chromium.browser, chromium.site, `?keys=demos/space.keys&frames=${kFrame}`,
                                       {viewport: {width, height}, deviceScaleFactor: ratio, hasTouch: touch,
                                        isMobile: touch});
           await game.ended;
           await checkPicture(game, {width, ratio, touch});
           assert.deepEqual(game.errors, []);
           await game.close();
         });
  }

  // Each frame draws only the rows that changed: after the charge and the
  // flight (the track scrolling under the ball), the picture is still the
  // frame's whole, with nothing left over from the frames before.
  test('drawn a changed band at a time through play, the picture is the frame reached', {timeout: 120_000},
       async () => {
         const frame = 1100;
         const png = join(folder, 'flight.png');
         await run(kRenda98, ['--headless', '--keys', join(kSourceDir, 'demos', 'space.keys'), '--frames',
                              String(frame), '--snap', `${frame}:${png}`]);
         const image = PNG.sync.read(readFileSync(png));
         const want = Array.from({length: 640 * 400}, (_, i) => image.data[4 * i] > 0x80);
         const game = await openGame(chromium.browser, chromium.site, `?keys=demos/space.keys&frames=${frame}`,
                                     {viewport: {width: 1280, height: 800}});
         await game.ended;
         const m = await measure(game.page);
         const shown = boxedBack(await pictureShot(game.page, m.view, 1));
         const differ = shown.filter((lit, i) => lit !== want[i]).length;
         assert.ok(differ <= 150, `${differ} of 640 x 400 pixels differ from the headless snap of frame ${frame}`);
         // To the device pixel, what a drawing of the whole gives: the page
         // made smaller and back draws the whole again.
         const viewPixels = () => game.page.evaluate(() => {
           const view = document.getElementById('view');
           return view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
         }).then((data) => Object.values(data));
         const banded = await viewPixels();
         for (const size of [{width: 1000, height: 800}, {width: 1280, height: 800}]) {
           const before = await game.page.evaluate(() => document.getElementById('view').style.width);
           await game.page.setViewportSize(size);
           await game.page.waitForFunction((was) => document.getElementById('view').style.width !== was, before);
         }
         const whole = await viewPixels();
         assert.equal(banded.length, whole.length);
         const stale = banded.findIndex((v, i) => Math.abs(v - whole[i]) > 2);
         assert.equal(stale, -1, `device pixel ${Math.floor(stale / 4)} differs from a drawing of the whole`);
         await game.close();
       });

  test('after a rotation, portrait to landscape and back', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, `?keys=demos/space.keys&frames=${kFrame}`,
                                {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true,
                                 isMobile: true});
    await game.ended;
    for (const [width, height] of [[844, 390], [390, 844]]) {
      const before = await game.page.evaluate(() => document.getElementById('view').style.width);
      await game.page.setViewportSize({width, height});
      await game.page.waitForFunction((was) => document.getElementById('view').style.width !== was, before);
      await checkPicture(game, {width, ratio: 3, touch: true});
    }
    await game.close();
  });

  test('scale=N too big for the page is shown at the largest that fits, saying so', async () => {
    const game = await openGame(chromium.browser, chromium.site, '?scale=4&frames=2',
                                {viewport: {width: 1280, height: 800}});
    await game.ended;
    const m = await measure(game.page);
    assert.ok(m.view.width <= m.room.width && m.view.height <= m.room.height);
    assert.match(await game.page.textContent('#status'), /scale=4 does not fit here/);
    await game.close();
  });
});
