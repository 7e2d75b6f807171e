// The page as a screen reader has it: axe-core finds nothing wrong at the
// title, in the help, in the settings while a key is being bound, during a
// challenge, at the flight screen with the scores panel filled, and at game
// over, on a phone and on a laptop; the picture is named by the screen it
// shows, and each challenge's score is said politely as it ends.
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, openGame, startBrowser, test} from './harness.mjs';

const kAxe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

// axe-core's violations on the page as it is, each with the elements it names.
async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({path: kAxe});
  return page.evaluate(async () => (await window.axe.run(document)).violations.map(
    (v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`));
}

const label = (page) => page.getAttribute('#view', 'aria-label');

const kScreens = [
  {what: 'a phone', viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true},
  {what: 'a laptop', viewport: {width: 1280, height: 800}},
];

describe('the page for a screen reader', {concurrency: kPagesAtOnce}, () => {
  for (const {what, ...screen} of kScreens) {
    test(`on ${what}: no violation from the title to game over`, {timeout: 240_000}, async () => {
      const game = await openGame(chromium.browser, chromium.site, '?trace=1', {locale: 'en-US', ...screen});
      const {page} = game;
      const found = {};
      await game.lineWhere((line) => line === 'initgraph');
      await page.locator('#settings').waitFor({state: 'attached'});
      assert.match(await label(page), /title/);
      found.title = await violations(page);

      await page.click('button[data-action=help]');
      found.help = await violations(page);

      await page.click('button[data-bind=space]');
      await page.locator('button[data-bind=space]', {hasText: 'Press the key'}).waitFor();
      found.binding = await violations(page);
      await page.keyboard.press('KeyQ');  // Q stands for Space from the next run

      // The picture clicked, the game's keys: Space mode, the power, the charge.
      await page.click('#view', {position: {x: 5, y: 5}});
      await page.keyboard.press('Enter');
      await game.lineWhere((line) => line.startsWith('getch 13'));
      await page.keyboard.press('Space');
      await page.keyboard.press('Space');
      await game.lineWhere((line) => line === 'pc98key 3 0 0');
      // Each key held until the charge screen has seen it down (and up), as
      // it looks at the keys held.
      const hold = (key, taken, released) =>
        game.hold(() => page.keyboard.down(key), () => page.keyboard.up(key), taken, released);
      for (let i = 0; i < 5; ++i) await hold('Space', 'pc98key 4 6 16', 'pc98key 4 6 0');
      assert.match(await label(page), /charge/);
      found.challenge = await violations(page);

      // Let go: the flight, its score said and in the panel.
      await hold('Enter', 'pc98key 4 3 16');
      await game.lineWhere((line) => line.includes('# あなたのポイントは'));
      await page.locator('#challenges tbody tr').waitFor();
      assert.match(await label(page), /flight/);
      assert.match(await page.textContent('#said'), /^Challenge 1: score \d+\.\d\d, \d+ hits?, \d+\.\d a second$/);
      assert.equal(await page.getAttribute('#said', 'aria-live'), 'polite');
      found.flight = await violations(page);
      await page.locator('#scores').scrollIntoViewIfNeeded();
      found.scores = await violations(page);

      // The retry's ESC: game over, the summary shown and reachable.
      await page.click('#view', {position: {x: 5, y: 5}});
      const since = game.lines.length;
      await page.keyboard.press('Enter');
      await game.lineWhere((line, i) => i >= since && line.startsWith('getch 13'));
      await page.keyboard.press('Escape');
      await game.ended;
      await page.waitForFunction(() => document.body.dataset.state === 'over');
      await page.click('#summary summary');
      await page.focus('#summary pre');
      assert.equal(await page.evaluate(() => document.activeElement.tagName), 'PRE');
      found.over = await violations(page);

      assert.deepEqual(found, {title: [], help: [], binding: [], challenge: [], flight: [], scores: [], over: []});
      await game.close();
    });
  }
});
