// A key or a pad's button held down while the page loses the keyboard
// (another page comes to the front) is let go of: the game never sees it
// stuck down. A pad's button still held counts again once the page is back.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {openGame, startBrowser, test, testPad} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

// Each holds Space down on the charge screen and lets go of it.
const kHolders = [
  {what: 'a key', hold: (page) => page.keyboard.down('Space'), release: (page) => page.keyboard.up('Space')},
  {what: 'a gamepad\'s button', pad: true,
   hold: (page) => page.evaluate(() => window.testPad.set(0, true)),  // south: Space
   release: (page) => page.evaluate(() => window.testPad.set(0, false))},
];

// The focus moves between the pages of this browser: one test at a time.
describe('the focus', {concurrency: 1}, () => {
  for (const {what, pad, hold, release} of kHolders) {
    test(`losing the focus lets go of ${what} held down`, {timeout: 120_000}, async () => {
      const game = await openGame(chromium.browser, chromium.site, '?trace=1', {},
                                  (context) => (pad ? context.addInitScript(testPad) : undefined));
      const {page} = game;
      // The page's focus follows the browser's own, as a player's would (the
      // driver otherwise tells every page it has the focus).
      const cdp = await game.context.newCDPSession(page);
      await cdp.send('Emulation.setFocusEmulationEnabled', {enabled: false});
      await game.lineWhere((line) => line === 'initgraph');
      if (pad) await page.evaluate(() => window.testPad.plug(true));
      await page.keyboard.press('Enter');  // space mode
      await game.lineWhere((line) => line.startsWith('getch 13'));
      await page.keyboard.press('Space');
      await page.keyboard.press('Space');
      await game.lineWhere((line) => line === 'pc98key 3 0 0');
      // Space seen up on the charge screen, then held.
      const charging = game.lines.indexOf('pc98key 3 0 0');
      await game.lineWhere((line, i) => i > charging && line === 'pc98key 4 6 0');
      const held = game.lines.length;
      await hold(page);
      await game.lineWhere((line, i) => i >= held && line === 'pc98key 4 6 16');
      // Another page comes to the front and takes the keyboard.
      const other = await game.context.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => !document.hasFocus());
      // The samples from the first one that finds Space up: it stays up,
      // although the key was never let go of.
      const since = game.lines.length;
      const up = await game.indexWhere((line) => line === 'pc98key 4 6 0', 'Space seen up', since);
      await game.calls('pc98key 4 6 ', 5, up + 1);
      const samples = game.lines.slice(up).filter((line) => line.startsWith('pc98key 4 6 '));
      assert.deepEqual([...new Set(samples)], ['pc98key 4 6 0']);
      if (pad) {
        // Back at the front, the button still held is down again.
        await page.bringToFront();
        await page.waitForFunction(() => document.hasFocus());
        const back = game.lines.length;
        await game.lineWhere((line, i) => i >= back && line === 'pc98key 4 6 16');
      }
      await release(page);
      await other.close();
      await game.close();
    });
  }
});
