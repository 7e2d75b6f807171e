// The page played as a player plays it: real key events from the title to
// the end of the game, and the touch buttons with several fingers.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

const kScore = 'あなたのポイントは';
const kRetry = 'もう一回';
// The charge screen senses the keypad group as `pc98key 4 9 BITS`: 4 is
// keypad 1, 8 keypad 2; Return in group 3 as `pc98key 4 3 16`.

// From the title into the keypad mode's charge, each touch button pressed
// by `press(name, taken, released)` until the game's line `taken` shows it
// taken in (and, when given, `released` shows it let go of), and ten hits
// on keypad 1 and 2 in turn, each seen by the charge screen.
async function chargeInKeypadMode(game, press) {
  await game.lineWhere((line) => line === 'initgraph');
  await press('down', 'getch 10');  // the marker to the keypad mode
  await press('return', 'getch 13');
  await press('space', 'getch 32');  // the power level
  await press('space', 'getch 32');
  await game.lineWhere((line) => line === 'pc98key 3 0 0');  // the charge screen
  for (let hit = 0; hit < 10; ++hit) {
    const [key, bits] = hit % 2 === 0 ? ['kp1', 4] : ['kp2', 8];
    await press(key, `pc98key 4 9 ${bits}`, 'pc98key 4 9 0');
  }
}

describe('playing', () => {
  test('a whole challenge with the keyboard, keypad mode, from the title to the end', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1');
    const {page} = game;
    await game.lineWhere((line) => line === 'initgraph');
    await page.keyboard.press('Space');  // the marker to the keypad mode
    await page.keyboard.press('Enter');
    await game.lineWhere((line) => line.startsWith('getch 13'));
    await page.keyboard.press('Space');  // the power level
    await page.keyboard.press('Space');
    await game.lineWhere((line) => line === 'pc98key 3 0 0');  // the charge screen
    for (let hit = 0; hit < 12; ++hit) {
      const [key, bits] = hit % 2 === 0 ? ['Numpad1', 4] : ['Numpad2', 8];
      await game.hold(() => page.keyboard.down(key), () => page.keyboard.up(key), `pc98key 4 9 ${bits}`,
                      'pc98key 4 9 0');
    }
    await game.hold(() => page.keyboard.down('Enter'), () => page.keyboard.up('Enter'), 'pc98key 4 3 16');
    const score = await game.lineWhere((line) => line.includes(`# ${kScore}`));
    assert.ok(Number(score.split(kScore)[1].replace('だ！', '')) > 0, score);
    await page.keyboard.press('Enter');
    await game.lineWhere((line) => line.includes(`# ${kRetry}`));
    await page.keyboard.press('Escape');
    await game.ended;
    assert.equal(game.lines.at(-2), 'closegraph');
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'over');
    // The keys played download as a recording that names them.
    const download = page.waitForEvent('download');
    await page.click('#download');
    const recording = await (await download).createReadStream();
    let text = '';
    for await (const chunk of recording) text += chunk;
    for (const key of ['down space', 'down return', 'down kp1', 'up kp2', 'down esc']) {
      assert.match(text, new RegExp(`^[0-9.]+ ${key}$`, 'm'), key);
    }
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('the keypad mode with the touch buttons, two fingers at once', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1', {hasTouch: true});
    const {page} = game;
    assert.equal(await page.isVisible('#pad'), true, 'a touch screen shows the buttons');
    const cdp = await game.context.newCDPSession(page);
    // Each button's centre, asked once.
    const at = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#pad button[data-key]')]
      .map((button) => {
        const box = button.getBoundingClientRect();
        return [button.dataset.key, {x: box.x + box.width / 2, y: box.y + box.height / 2}];
      })));
    // Fingers on the screen now, by id; each touch event lists all of them.
    const fingers = new Map();
    const touch = async (type, id, key) => {
      if (type === 'touchEnd') fingers.delete(id);
      else fingers.set(id, {...at[key], id});
      await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: [...fingers.values()]});
    };
    const tap = (key, taken, released) =>
      game.hold(() => touch('touchStart', 1, key), () => touch('touchEnd', 1, key), taken, released);
    await chargeInKeypadMode(game, tap);
    // Two thumbs: keypad 1 held while keypad 2 goes down, both held together.
    const from = game.lines.length;
    await touch('touchStart', 1, 'kp1');
    await game.indexWhere((line) => line === 'pc98key 4 9 4', 'keypad 1 held', from);
    await touch('touchStart', 2, 'kp2');
    await game.lineWhere((line) => line === 'pc98key 4 9 12');
    await touch('touchEnd', 1, 'kp1');
    await touch('touchEnd', 2, 'kp2');
    await tap('return', 'pc98key 4 3 16');
    await game.lineWhere((line) => line.includes(`# ${kScore}`));
    await tap('return', 'getch 13');
    await game.lineWhere((line) => line.includes(`# ${kRetry}`));
    // ESC ends the run: no frame follows it to wait for.
    await touch('touchStart', 1, 'esc');
    await touch('touchEnd', 1, 'esc');
    await game.ended;
    assert.equal(game.lines.at(-2), 'closegraph');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('the touch buttons shown on a desktop by the page\'s own control play with the mouse', {timeout: 120_000},
       async () => {
    const viewport = {width: 1280, height: 800};
    const game = await openGame(chromium.browser, chromium.site, '?trace=1', {viewport});
    const {page} = game;
    assert.equal(await page.isVisible('#pad'), false, 'no touch screen, no buttons at first');
    await page.check('input[data-action=touch-buttons]');
    assert.equal(await page.isVisible('#pad'), true);
    // Back up from the settings to the game, as the player scrolls.
    await page.evaluate(() => window.scrollTo(0, 0));
    // Every button on the screen, none over the picture.
    // The boxes asked at once: the page is busy sending its trace.
    const {view, boxes} = await page.evaluate(() => {
      const box = (element) => {
        const r = element.getBoundingClientRect();
        return {x: r.x, y: r.y, width: r.width, height: r.height};
      };
      return {view: box(document.getElementById('view')),
              boxes: Object.fromEntries([...document.querySelectorAll('#pad button[data-key]')]
                .map((button) => [button.dataset.key, box(button)]))};
    });
    const at = {};
    for (const key of ['space', 'return', 'esc', 'up', 'down', 'kp1', 'kp2']) {
      const box = boxes[key];
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height,
                `${key} at ${JSON.stringify(box)}`);
      const apart = box.x + box.width <= view.x || view.x + view.width <= box.x || box.y + box.height <= view.y ||
                    view.y + view.height <= box.y;
      assert.ok(apart, `${key} at ${JSON.stringify(box)}, the picture at ${JSON.stringify(view)}`);
      at[key] = {x: box.x + box.width / 2, y: box.y + box.height / 2};
    }
    const click = async (key, taken, released) => {
      await page.mouse.move(at[key].x, at[key].y);
      await game.hold(() => page.mouse.down(), () => page.mouse.up(), taken, released);
    };
    await chargeInKeypadMode(game, click);
    await click('return', 'pc98key 4 3 16');
    const score = await game.lineWhere((line) => line.includes(`# ${kScore}`));
    assert.ok(Number(score.split(kScore)[1].replace('だ！', '')) > 0, score);
    assert.deepEqual(game.errors, []);
    // The choice stays for the next visit.
    await page.reload();
    assert.equal(await page.isVisible('#pad'), true);
    await game.close();
  });
});
