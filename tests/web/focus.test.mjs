// A key held down while the page loses the keyboard (another page comes to
// the front) is let go of: the game never sees it stuck down.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {openGame, startBrowser} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

test('losing the focus lets go of a key held down', {timeout: 120_000}, async () => {
  const game = await openGame(chromium.browser, chromium.site, '?trace=1');
  const {page} = game;
  // The page's focus follows the browser's own, as a player's would (the
  // driver otherwise tells every page it has the focus).
  const cdp = await game.context.newCDPSession(page);
  await cdp.send('Emulation.setFocusEmulationEnabled', {enabled: false});
  await game.lineWhere((line) => line === 'initgraph');
  await page.keyboard.press('Enter');  // space mode
  await game.lineWhere((line) => line.startsWith('getch 13'));
  await page.keyboard.press('Space');
  await page.keyboard.press('Space');
  await game.lineWhere((line) => line === 'pc98key 3 0 0');
  await page.keyboard.down('Space');
  await game.lineWhere((line) => line === 'pc98key 4 6 16');
  // Another page comes to the front and takes the keyboard.
  const other = await game.context.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => !document.hasFocus());
  // The samples from the first one that finds Space up: it stays up,
  // although the key was never let go of.
  const since = game.lines.length;
  await game.lineWhere((line, i) => i >= since && line === 'pc98key 4 6 0');
  const up = game.lines.indexOf('pc98key 4 6 0', since);
  await game.flips(5);
  await game.lineWhere((line, i) => i > up + 200);
  const samples = game.lines.slice(up).filter((line) => line.startsWith('pc98key 4 6 '));
  assert.deepEqual([...new Set(samples)], ['pc98key 4 6 0']);
  await page.keyboard.up('Space');
  await other.close();
  await game.close();
});
