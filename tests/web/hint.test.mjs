// The first visit's how to play: in a room of its own beside or below the
// picture, never over it (nor over the game's texts drawn in it), on screen
// whole on phones and laptops in either language; closed, the picture takes
// the whole room again and the hint stays closed for good.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

const kScreens = [
  {what: 'a laptop, 1366x768', locale: 'ja-JP', viewport: {width: 1366, height: 768}},
  {what: 'a laptop, 1280x800', locale: 'en-US', viewport: {width: 1280, height: 800}},
  {what: 'a desktop, 1920x1080', locale: 'ja-JP', viewport: {width: 1920, height: 1080}},
  {what: 'a phone, portrait', locale: 'en-US', viewport: {width: 390, height: 844}, deviceScaleFactor: 3,
   hasTouch: true, isMobile: true},
  {what: 'a phone, landscape', locale: 'ja-JP', viewport: {width: 844, height: 390}, deviceScaleFactor: 3,
   hasTouch: true, isMobile: true},
  {what: 'a small phone', locale: 'en-US', viewport: {width: 320, height: 568}, deviceScaleFactor: 2, hasTouch: true,
   isMobile: true},
];

// The boxes of the hint, the picture, the stage, the bar and the touch
// buttons shown, and whether the hint's words all show.
const measure = (page) => page.evaluate(() => {
  const box = (element) => element.getBoundingClientRect().toJSON();
  const hint = document.getElementById('hint');
  return {
    hint: hint && box(hint), whole: hint && hint.scrollHeight <= hint.clientHeight,
    view: box(document.getElementById('view')), stage: box(document.getElementById('stage')),
    others: [...document.querySelectorAll('#bar, #pad:not([hidden]) button')].map(box),
    viewport: {width: window.innerWidth, height: window.innerHeight},
  };
});
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

describe('the first visit\'s how to play', {concurrency: kPagesAtOnce}, () => {
  for (const {what, ...screen} of kScreens) {
    test(`on ${what}, it lies clear of the picture, whole on the screen; closed, the picture fills its room`,
         async () => {
           const game = await openGame(chromium.browser, chromium.site, '', screen);
           const {page} = game;
           await page.locator('#hint').waitFor();
           assert.match(await page.textContent('#hint'), screen.locale === 'ja-JP' ? /^遊び方: / : /^How to play: /);
           const m = await measure(page);
           const at = (b) => `${b.width} x ${b.height} at ${b.left}, ${b.top}`;
           assert.ok(!overlap(m.hint, m.view), `the hint (${at(m.hint)}) clear of the picture (${at(m.view)})`);
           assert.ok(m.hint.left >= 0 && m.hint.top >= 0 && m.hint.right <= m.viewport.width &&
                     m.hint.bottom <= m.viewport.height, `the hint (${at(m.hint)}) on the screen`);
           assert.ok(m.whole, 'the hint\'s words all show');
           for (const other of m.others) assert.ok(!overlap(m.hint, other), `the hint clear of ${at(other)}`);
           await page.click('button[data-action=close-hint]');
           assert.equal(await page.locator('#hint').count(), 0);
           const closed = await measure(page);
           const fill = Math.max(closed.view.width / closed.stage.width, closed.view.height / closed.stage.height);
           assert.ok(fill >= 0.9, `the picture fills ${(fill * 100).toFixed(1)} % of its room`);
           await game.close();
         });
  }

  test('closed, it stays closed', async () => {
    const game = await openGame(chromium.browser, chromium.site, '', {locale: 'en-US'});
    const {page} = game;
    await page.locator('#hint').waitFor();
    assert.match(await page.getAttribute('button[data-action=close-hint]', 'aria-label'), /Close/);
    await page.click('button[data-action=close-hint]');
    assert.equal(await page.locator('#hint').count(), 0);
    await page.reload();
    await page.locator('#settings').waitFor({state: 'attached'});
    assert.equal(await page.locator('#hint').count(), 0, 'not shown again');
    await game.close();
  });
});
