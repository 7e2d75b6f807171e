// The page's settings are the program's options: each at its bounds, map=
// with the window's and the browser's names, and the player's keys kept by
// the page's settings panel, playing the alternating mode without a keypad;
// the "no keypad" keys offered in the page's bar where that mode needs them.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, openGame, startBrowser, test, testPad} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

const kScore = 'あなたのポイントは';
const state = (game) => game.page.evaluate(() => document.body.dataset.state);

// Holding down or letting go of a key by its KeyboardEvent.code, or of the
// test's gamepad's button by its number.
const keyboardHold = (page, key, down) => (down ? page.keyboard.down(key) : page.keyboard.up(key));
const padHold = (page, button, down) => page.evaluate(([b, d]) => window.testPad.set(b, d), [button, down]);

// A run of the alternating mode: `hits` keys (or buttons, by `hold`) pressed
// in turn on the charge screen, standing for keypad 1 and 2 in turn, each
// held until the charge screen has seen it down, and let go of until it has
// seen it up; then Return; the score it gives.
async function alternating(game, hits, hold = keyboardHold) {
  const {page} = game;
  await game.lineWhere((line) => line === 'initgraph');
  await page.keyboard.press('ArrowDown');  // the marker to the alternating mode
  await page.keyboard.press('Enter');
  await game.lineWhere((line) => line.startsWith('getch 13'));
  await page.keyboard.press('Space');
  await page.keyboard.press('Space');
  await game.lineWhere((line) => line === 'pc98key 3 0 0');
  return charge(game, hits, hold);
}

// On the charge screen: `hits` keys (or buttons, by `hold`) pressed in turn,
// then Return; the score it gives.
async function charge(game, hits, hold = keyboardHold) {
  const {page} = game;
  for (const [i, key] of hits.entries()) {
    await game.hold(() => hold(page, key, true), () => hold(page, key, false), `pc98key 4 9 ${i % 2 === 0 ? 4 : 8}`,
                    'pc98key 4 9 0');
  }
  await game.hold(() => page.keyboard.down('Enter'), () => page.keyboard.up('Enter'), 'pc98key 4 3 16');
  const line = await game.lineWhere((l) => l.includes(`# ${kScore}`));
  return Number(line.split(kScore)[1].replace('だ！', ''));
}

const zx = Array.from({length: 16}, (_, i) => (i % 2 === 0 ? 'KeyZ' : 'KeyX'));

// The alternating mode's score with Return alone, played once for the tests
// that beat it.
let returnAlone = null;
function scoreOfReturnAlone() {
  returnAlone ??= (async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1');
    const score = await alternating(game, []);
    await game.close();
    return score;
  })();
  return returnAlone;
}

describe('settings', {concurrency: kPagesAtOnce}, () => {
  // Each bound of each option the page takes, and one step past it.
  for (const [query, refused] of [
    ['frames=1', null], ['frames=0', /--frames wants a whole number from 1 to 10\^12, not '0'/],
    ['frames=1000000000000', null], ['frames=1000000000001', /--frames wants a whole number from 1 to 10\^12/],
    ['fps=1', null], ['fps=0.999', /--fps wants a number from 1 to 1000, not '0.999'/],
    ['fps=1000', null], ['fps=1000.001', /--fps wants a number from 1 to 1000/], ['fps=1e3', null],
    ['fps=0x10', /--fps wants a number/], ['fps=.5e1', null], ['fps=56.', null], ['fps=1e', /--fps wants a number/],
    ['fps=Infinity', /--fps wants a number/], ['fps=%205', /--fps wants a number/], ['fps=1e999', /--fps wants a number/],
    ['scale=1', null], ['scale=0', /--scale wants a whole number from 1 to 16, not '0'/],
    ['scale=16', null], ['scale=17', /--scale wants a whole number from 1 to 16/],
    ['aspect=4:3', null], ['aspect=1:1', null], ['aspect=4:4', /--aspect wants 4:3 or 1:1, not '4:4'/],
    ['map=Z=kp1', null], ['map=KeyZ=kp1', null], ['map=Keypad%201=none', null], ['map=pad:x=space', null],
    ['map=Z', /--map wants HOST=KEY/], ['map=Nope=kp1', /unknown host key 'Nope'/],
    ['map=KeyZ=nope', /unknown PC-98 key 'nope'/], ['map=pad:zz=kp1', /unknown pad button 'zz'/],
  ]) {
    test(`${query} is ${refused ? 'refused, nothing runs' : 'taken'}`, {timeout: 120_000}, async () => {
      const game = await openGame(chromium.browser, chromium.site, `?${query}`);
      await game.page.waitForFunction(() => ['error', 'running', 'over'].includes(document.body.dataset.state), null,
                                      {timeout: 0});
      if (refused) {
        assert.equal(await state(game), 'error');
        assert.match(await game.page.textContent('#status'), refused);
        assert.equal(await game.page.evaluate(() => Module.renda.stats.frames), 0);
      } else {
        assert.notEqual(await state(game), 'error', await game.page.textContent('#status'));
      }
      await game.close();
    });
  }

  // The pad's west and north buttons stand for nothing by default.
  const xy = Array.from({length: 16}, (_, i) => (i % 2 === 0 ? 2 : 3));
  for (const [what, maps, hits, hold] of [
    ['Z and X', 'map=KeyZ=kp1&map=X=kp2', zx, keyboardHold],
    ['a gamepad\'s X and Y', 'map=pad:x=kp1&map=pad:y=kp2', xy, padHold],
  ]) {
    test(`map= plays the alternating mode on ${what}, to more than Return alone`, {timeout: 120_000}, async () => {
      const base = await scoreOfReturnAlone();
      const game = await openGame(chromium.browser, chromium.site, `?trace=1&${maps}`, {}, async (context) => {
        if (hold !== padHold) return;
        await context.addInitScript(testPad);
        await context.addInitScript(() => window.testPad.plug(true));
      });
      const score = await alternating(game, hits, hold);
      assert.ok(score > base, `${score} with ${what}, ${base} with Return alone`);
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }

  test('the settings panel keeps the no-keypad keys and a key bound by pressing it', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1&frames=2');
    const {page} = game;
    await game.ended;
    await page.click('#settings button[data-action=no-keypad]');
    await page.click('button[data-bind=space]');
    await page.keyboard.press('KeyQ');  // Q now stands for Space
    assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('renda98.map'))),
                     ['KeyZ=kp1', 'KeyX=kp2', 'KeyQ=space']);
    // The next visit plays them: Q for Space on the power gauge, Z and X.
    await page.goto(`${chromium.site.url}?trace=1`);
    await game.lineWhere((line) => line === 'initgraph' && game.lines.filter((l) => l === 'initgraph').length === 2);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await game.lineWhere((line) => line.startsWith('getch 13') && game.lines.lastIndexOf(line) > game.lines.indexOf('# end'));
    await page.keyboard.press('KeyQ');
    await page.keyboard.press('KeyQ');
    await game.lineWhere((line) => line === 'pc98key 3 0 0');
    await page.keyboard.down('KeyZ');
    await game.lineWhere((line) => line === 'pc98key 4 9 4');
    await page.keyboard.up('KeyZ');
    await page.keyboard.down('KeyX');
    await game.lineWhere((line) => line === 'pc98key 4 9 8');
    await page.keyboard.up('KeyX');
    await page.click('button[data-action=default-keys]');
    assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('renda98.map'))), []);
    await game.close();
  });
});

describe('the run-ahead setting', () => {
  test('the settings panel keeps the run-ahead chosen, and forgets it when turned off', {timeout: 60_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1&frames=2');
    const {page} = game;
    await game.ended;
    const choice = '#settings fieldset[data-action=run-ahead] select';
    assert.equal(await page.inputValue(choice), '0');
    await page.selectOption(choice, '2');
    assert.equal(await page.evaluate(() => localStorage.getItem('renda98.run-ahead')), '2');
    assert.ok((await page.evaluate(() => Module.renda.settings.options)).every((o) => !o.startsWith('--run-ahead')),
              'the run under way plays on as it began');
    await page.selectOption(choice, '0');
    assert.equal(await page.evaluate(() => localStorage.getItem('renda98.run-ahead')), null);
    assert.deepEqual(game.errors, []);
    await game.close();
  });
});

const kOffer = '#bar button[data-action=no-keypad]';
const kNoKeypad = ['KeyZ=kp1', 'KeyX=kp2'];
const saveKeys = (maps) => async (context) =>
  context.addInitScript((kept) => localStorage.setItem('renda98.map', kept), JSON.stringify(maps));
// The page once its run (traced) has opened graphics, the game has told it
// the title is on, and the page's bar is shown.
const shownAtTitle = (game) => game.until('the title told to the page, the bar shown', () =>
  document.body.dataset.state === 'running' && Module.renda.scene.title &&
  document.body.classList.contains('controls-shown'));
const atTitle = async (game, runs = 1) => {
  await game.lineWhere(() => game.lines.filter((line) => line === 'initgraph').length === runs,
                       `run ${runs}'s initgraph`);
  await shownAtTitle(game);
};
const box = (game, selector) => game.page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;

// One page at a time: each waits on the game's own lines and frames.
describe('the no-keypad offer', () => {
  test('shown at the title on a desktop page, in its language, beside the status; not once saved, nor with touch ' +
       'buttons', {timeout: 120_000}, async () => {
    const views = [];
    for (const {name, options, prepare, offered} of [
      {name: 'desktop', options: {}, prepare: async () => {}, offered: 'No keypad? Z and X as 1 and 2'},
      {name: 'Japanese', options: {locale: 'ja-JP'}, prepare: async () => {}, offered: 'テンキーなし？ Z と X を１と２に'},
      {name: 'saved', options: {}, prepare: saveKeys(['KeyQ=space', ...kNoKeypad]), offered: null},
      {name: 'touch buttons', options: {},
       prepare: (context) => context.addInitScript(() => localStorage.setItem('renda98.touchButtons', 'yes')),
       offered: null},
    ]) {
      // No trace: the page's driver is not kept busy reading it.
      const game = await openGame(chromium.browser, chromium.site, '', options, prepare);
      await shownAtTitle(game);
      const shown = await game.page.isVisible(kOffer);
      assert.equal(shown, offered !== null, name);
      if (offered) {
        assert.equal(await game.page.textContent(kOffer), offered, name);
        const offer = await box(game, kOffer);
        const bar = await box(game, '#bar');
        assert.ok(offer.top >= bar.top && offer.bottom <= bar.bottom && offer.right <= bar.right, name);
        assert.ok(apart(offer, await box(game, '#view')), `${name}: the offer covers the picture`);
      }
      if (name !== 'touch buttons') views.push(await box(game, '#view'));
      assert.deepEqual(game.errors, [], name);
      await game.close();
    }
    // Shown or not, the picture is where it is.
    for (const view of views) assert.deepEqual(view, views[0]);
  });

  test('chosen at the title, Z and X play the alternating mode from the next key, to more than Return alone',
       {timeout: 240_000}, async () => {
    const base = await scoreOfReturnAlone();
    const game = await openGame(chromium.browser, chromium.site, '?trace=1');
    const {page} = game;
    await atTitle(game);
    await page.click(kOffer);
    assert.ok(await page.evaluate(() => document.activeElement === document.body), 'the focus is back on the game');
    assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('renda98.map'))), kNoKeypad);
    assert.equal(await page.isVisible(kOffer), false, 'offered once saved');
    const score = await alternating(game, zx);
    assert.ok(!game.lines.includes('# end'), 'the same run');
    assert.ok(score > base, `${score} with Z and X, ${base} with Return alone`);
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('offered when the main-row 1 is pressed in the alternating mode; Z and X then hit in the same charge',
       {timeout: 240_000}, async () => {
    const base = await scoreOfReturnAlone();
    const game = await openGame(chromium.browser, chromium.site, '?trace=1');
    const {page} = game;
    await game.lineWhere((line) => line === 'initgraph');
    await page.keyboard.press('ArrowDown');  // the alternating mode
    await page.keyboard.press('Enter');
    await game.lineWhere((line) => line.startsWith('getch 13'));
    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    await game.lineWhere((line) => line === 'pc98key 3 0 0');
    assert.equal(await page.isVisible(kOffer), false, 'offered on the charge screen before a main-row key');
    await page.keyboard.press('Digit1');
    await page.waitForSelector(kOffer, {state: 'visible'});
    await page.click(kOffer);
    assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('renda98.map'))), kNoKeypad);
    assert.match(await page.textContent('#status'), /Z and X play keypad 1 and 2 now/);
    assert.equal(await page.isVisible(kOffer), false, 'offered once saved');
    const score = await charge(game, zx);  // the same charge
    assert.ok(!game.lines.includes('# end'), 'the challenge under way went on');
    assert.ok(score > base, `${score} with Z and X, ${base} with Return alone`);
    assert.deepEqual(game.errors, []);
    await game.close();
  });
});
