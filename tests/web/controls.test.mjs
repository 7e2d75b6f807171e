// Keys go where the player's focus is: a focused control of the page keeps
// its keys (Space ticks a box, Enter presses a button, the arrows move in a
// menu), and the browser keeps its shortcuts and Tab; none of them reach the
// game or the keys it records.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {after, before, describe} from 'node:test';

import {openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

// The key lines of what the page recorded, as Download keys gives them.
async function recordedKeys(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  return readFileSync(await download.path(), 'utf8').split('\n').filter((line) => line && !line.startsWith('#'));
}

// Each: the control focused (none for the shortcuts, pressed with the focus
// on the page itself), the key pressed, and what it did in the page.
const kCases = [
  {what: 'Space ticks "Keep my scores"', control: '[data-action=keep-scores]', key: 'Space',
   did: (page) => page.isChecked('[data-action=keep-scores]')},
  {what: 'Space ticks "Show hits a second"', control: '[data-action=show-rate]', key: 'Space',
   did: (page) => page.isChecked('[data-action=show-rate]')},
  {what: 'Space ticks "Touch buttons"', control: '[data-action=touch-buttons]', key: 'Space',
   did: (page) => page.isVisible('#pad')},
  {what: 'Space opens the replay\'s file picker', control: '[data-action=pick-replay]', key: 'Space',
   chooser: true, did: async () => true},
  {what: 'the arrows choose in the Language menu', control: '[data-action=language]', key: 'ArrowDown',
   did: (page) => page.evaluate(() => document.documentElement.lang === 'ja' &&
                                     document.activeElement.dataset.action === 'language')},
  {what: 'Alt+Left is the browser\'s (Back)', key: 'Alt+ArrowLeft', browsers: true},
  {what: 'Ctrl+R is the browser\'s', key: 'Control+KeyR', browsers: true},
  {what: 'Tab moves the focus', key: 'Tab', browsers: true,
   did: (page) => page.evaluate(() => document.activeElement !== document.body)},
];

// Each moves the focus within its page, and pages at once in one browser
// take the focus from each other: one test at a time.
describe('keys where the focus is', {concurrency: 1}, () => {
  for (const {what, control, key, chooser, browsers, did} of kCases) {
    test(`${what}, and the game neither sees nor records it`, {timeout: 180_000}, async () => {
      const game = await openGame(chromium.browser, chromium.site, '?trace=1', {locale: 'en-US'});
      const {page} = game;
      await game.lineWhere((line) => line === 'initgraph');
      await page.locator('[data-action=touch-buttons]').waitFor({state: 'attached'});
      // Whether the page kept the key from the browser, as the last listener sees it.
      await page.evaluate(() => {
        window.keptFromBrowser = [];
        window.addEventListener('keydown', (event) => window.keptFromBrowser.push(event.defaultPrevented));
      });
      // Asked for before the focus moves, so that the driver is catching file
      // pickers by the time the key is pressed.
      const picker = chooser ? page.waitForEvent('filechooser') : null;
      if (control) await page.focus(control);
      await page.keyboard.press(key);
      if (picker) await picker;
      if (did) assert.ok(await did(page), `${key} did its work in the page`);
      if (browsers) assert.ok(!(await page.evaluate(() => window.keptFromBrowser.some((kept) => kept))));
      assert.ok(await page.isHidden('#download'), 'nothing recorded yet');
      // The picture clicked, the game's own key: the only one it sees and records.
      await page.click('#view');
      await page.keyboard.press('ArrowDown');
      await game.lineWhere((line) => line === 'getch 10');
      await page.locator('#download').waitFor();
      const keys = await recordedKeys(page);
      assert.equal(keys.length, 2, keys.join('\n'));
      assert.match(keys[0], /^[0-9.]+ down down$/);
      assert.match(keys[1], /^[0-9.]+ up down$/);
      assert.equal(game.lines.filter((line) => line.startsWith('getch ')).length, 1, 'the game read one key');
      await game.close();
    });
  }

  test('Enter on Play again starts the new run at its title', {timeout: 180_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1&frames=120');
    const {page} = game;
    await game.ended;
    await page.focus('button[data-action=again]');
    const from = game.lines.length;
    await page.keyboard.press('Enter');
    // The new run's 120 frames, all at its title: no key read.
    await game.lineWhere((line, i) => i > from && line === '# end');
    const run = game.lines.slice(from);
    assert.ok(run.includes('initgraph'), 'a new run');
    assert.deepEqual(run.filter((line) => line.startsWith('getch ')), []);
    await game.close();
  });
});
