// The page holds still as it comes up: from the navigation to the first
// frame, the bar's words, the panels below and a while of play, nothing on
// the screen moves (Chromium's own layout-shift entries, as the layout
// instability audit counts them), on a phone either way up and on a laptop;
// and it says what it is to a search engine, in its title and description.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

// Every layout shift of the page from its start, by an observer there before
// the page's first byte runs.
function watchShifts() {
  window.layoutShifts = [];
  window.layoutShiftObserver = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.layoutShifts.push({value: entry.value, input: entry.hadRecentInput,
                                moved: entry.sources.map((s) => [s.node ? s.node.outerHTML.slice(0, 40) : '?', JSON.stringify(s.previousRect), JSON.stringify(s.currentRect)])});
    }
  });
  window.layoutShiftObserver.observe({type: 'layout-shift', buffered: true});
}

const kScreens = [
  {what: 'a phone, portrait', viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true},
  {what: 'a phone, landscape', viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true,
   isMobile: true},
  {what: 'a phone with no touch buttons (the audit\'s)', viewport: {width: 412, height: 823}, deviceScaleFactor: 1.75,
   isMobile: true},
  {what: 'a laptop', viewport: {width: 1280, height: 800}},
];

describe('the page holds still', {concurrency: kPagesAtOnce}, () => {
  for (const {what, ...screen} of kScreens) {
    test(`on ${what}, nothing moves as the page comes up`, {timeout: 180_000}, async () => {
      // The module held back until the page has been painted without it,
      // as on a slow network: the first paint is the page's own.
      const context = await chromium.browser.newContext(screen);
      context.setDefaultTimeout(120_000);
      await context.addInitScript(watchShifts);
      let painted;
      const paint = new Promise((resolve) => (painted = resolve));
      await context.route('**/renda98.wasm', async (route) => {
        await paint;
        await route.continue();
      });
      const page = await context.newPage();
      await page.goto(chromium.site.url, {waitUntil: 'commit'});
      await page.waitForFunction(() => performance.getEntriesByName('first-paint').length > 0);
      painted();
      // The first frame, the bar's words, the panels below it, then more frames.
      await page.waitForFunction(() => window.Module && Module.renda && Module.renda.stats.frames > 0 &&
                                       document.body.classList.contains('controls-shown') &&
                                       document.getElementById('settings'));
      const now = await page.evaluate(() => Module.renda.stats.frames);
      await page.waitForFunction((target) => Module.renda.stats.frames >= target, now + 30, {polling: 'raf'});
      const shifts = await page.evaluate(() => {
        for (const entry of window.layoutShiftObserver.takeRecords()) {
          window.layoutShifts.push({value: entry.value, input: entry.hadRecentInput, moved: []});
        }
        return window.layoutShifts;
      });
      assert.deepEqual(shifts.filter((shift) => !shift.input), []);
      await context.close();
    });
  }

  test('its title and description say what it is', async () => {
    const game = await openGame(chromium.browser, chromium.site, '', {locale: 'en-US'});
    const {page} = game;
    assert.match(await page.title(), /^renda98: .*PC-9801/);
    assert.match(await page.getAttribute('meta[name=description]', 'content'), /PC-9801 key-hammering game/);
    await game.close();
  });
});
