// The page as a new player meets it: how to play in the browser's language,
// fullscreen, play again, a replay from a file or dropped on the page, a
// gamepad, and the page again with the network off.
import assert from 'node:assert/strict';
import {appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe} from 'node:test';

import {kRenda98, kSiteDir, kSourceDir, openGame, run, startBrowser, test, testPad} from './harness.mjs';
import {serveSite} from './site_server.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

// Resolves once the page's service worker has the page in hand: what it
// keeps is what the next visit has without the network.
const serviceWorkerInControl = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller) {
    await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
  }
});
const state = (game) => game.page.evaluate(() => document.body.dataset.state);
const initgraphs = (game) => game.lines.filter((line) => line === 'initgraph').length;

// The trace of `--headless --keys FILE --trace -` for the first `frames` flips.
async function headlessTrace(file, frames) {
  const {stdout} = await run(kRenda98, ['--headless', '--keys', file, '--frames', String(frames), '--trace', '-'],
                             {maxBuffer: 64 << 20});
  return stdout.split('\n').slice(0, -1);
}

// The lines of the last run the page traced: after the last '# end' but one.
function lastRun(lines) {
  const ends = lines.flatMap((line, i) => (line === '# end' ? [i] : []));
  return lines.slice(ends.length > 1 ? ends.at(-2) + 1 : 0, ends.at(-1));
}

function assertSameTrace(traced, kept) {
  const first = kept.findIndex((line, i) => traced[i] !== line);
  assert.equal(first, -1, `line ${first + 1}: headless '${kept[first]}', page '${traced[first]}'`);
  assert.equal(traced.length, kept.length);
}

// One page at a time: the traces of play again and the replays, beside each
// other, kept a busy machine's driver too far behind their keys.
describe('the front door', {concurrency: 1}, () => {
  for (const [locale, lang, heading] of [['en-US', 'en', /hammer a key/], ['ja-JP', 'ja', /連打して/]]) {
    test(`how to play, in the browser's language (${locale}), and switched on the page`, async () => {
      const game = await openGame(chromium.browser, chromium.site, '?frames=2', {locale});
      await game.ended;
      const {page} = game;
      assert.equal(await page.getAttribute('html', 'lang'), lang);
      assert.match(await page.textContent('#about h1'), heading);
      for (const section of lang === 'en' ? ['How to play', 'Not bugs', 'Gamepad', 'Touch'] : ['遊び方', 'バグではありません', 'ゲームパッド', 'タッチ']) {
        assert.match(await page.textContent('#about'), new RegExp(section));
      }
      const other = lang === 'en' ? 'ja' : 'en';
      await page.selectOption('select[data-action=language]', other);
      assert.equal(await page.getAttribute('html', 'lang'), other);
      assert.match(await page.textContent('#about h1'), other === 'ja' ? /連打して/ : /hammer a key/);
      assert.match(await page.textContent('button[data-action=again]'), other === 'ja' ? /もう一回/ : /Play again/);
      // The choice stays for the next visit.
      await page.reload();
      assert.equal(await page.getAttribute('html', 'lang'), other);
      await game.close();
    });
  }

  test('the page has the game\'s own icon and a manifest to install it', async () => {
    const game = await openGame(chromium.browser, chromium.site, '?frames=2');
    await game.ended;
    const manifest = await game.page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.name, 'renda98');
    assert.match(manifest.display, /^(fullscreen|standalone)$/);
    assert.equal(manifest.id, './');
    // No lock: a phone keeps the page's own portrait layout.
    assert.equal(manifest.orientation, undefined);
    // Key scripts opened from the system, as replays.
    assert.deepEqual(manifest.file_handlers, [{action: './', accept: {'text/plain': ['.keys']}}]);
    for (const icon of [...manifest.icons, {src: 'icon-32.png', sizes: '32x32'}]) {
      const size = await game.page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      }, icon.src);
      assert.equal(size, icon.sizes);
    }
    await game.close();
  });

  test('play again starts a new run at the title, as a fresh start does', {timeout: 120_000}, async () => {
    // Each run stops at its 600th frame, ten seconds: room enough for the
    // second run to take the key pressed as it starts on a busy machine.
    const game = await openGame(chromium.browser, chromium.site, '?frames=600&trace=1');
    const {page} = game;
    await game.ended;
    assert.equal(await page.isVisible('button[data-action=again]'), true);
    assert.equal(await page.isVisible('#download'), false, 'nothing played, nothing to download');
    const first = game.lines.slice();
    // The new run starts as the button is clicked, and goes on at its pace
    // however far behind the driver reads its lines: Space at once.
    await page.click('button[data-action=again]');
    await page.keyboard.press('Space');
    await game.lineWhere((line) => line === 'initgraph' && initgraphs(game) === 2);
    const secondStart = game.lines.lastIndexOf('initgraph');
    await game.lineWhere((line) => line === 'getch 32' && game.lines.lastIndexOf(line) > secondStart);
    await game.lineWhere((line) => line === '# end' && game.lines.filter((l) => l === '# end').length === 2);
    // The second run is the first again, but for the key the player pressed.
    const second = lastRun(game.lines);
    assert.deepEqual(second.slice(0, 10), first.slice(0, 10));
    assert.equal(await page.isVisible('#download'), true, 'a key played, something to download');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  for (const how of ['picker', 'drop']) {
    test(`a replay by the file ${how} traces as --headless --keys does`, {timeout: 120_000}, async () => {
      const file = join(kSourceDir, 'demos', 'keypad.keys');
      const frames = 500;
      const kept = await headlessTrace(file, frames);
      const game = await openGame(chromium.browser, chromium.site, `?trace=1&frames=${frames}`);
      const {page} = game;
      await game.lineWhere((line) => line === 'initgraph');
      // The picker and the drop are later.js's, which comes after the first frame.
      await page.locator('input[type=file][data-action=replay]').waitFor({state: 'attached'});
      if (how === 'picker') {
        await page.setInputFiles('input[type=file][data-action=replay]', file);
      } else {
        await page.evaluate((text) => {
          const data = new DataTransfer();
          data.items.add(new File([text], 'keypad.keys', {type: 'text/plain'}));
          for (const type of ['dragenter', 'dragover', 'drop']) {
            document.getElementById('game').dispatchEvent(new DragEvent(type, {dataTransfer: data, bubbles: true,
                                                                                cancelable: true}));
          }
        }, readFileSync(file, 'utf8'));
      }
      await game.lineWhere((line) => line === '# end' && game.lines.filter((l) => l === '# end').length === 2);
      assertSameTrace(lastRun(game.lines), kept);
      assert.match(await page.textContent('#status'), /Game over/);
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }

  test('a gamepad plugged in during play plays, and lets go when pulled out', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1', {}, (context) => context.addInitScript(testPad));
    const {page} = game;
    // A button held until the game's line `taken`, then let go of until the
    // game's `released`; with none (the game reads only characters there),
    // until the page has shown a frame since, so the pad's poll, at every
    // display frame, has seen it up.
    const press = async (button, taken, released = null) => {
      await game.hold(() => page.evaluate((b) => window.testPad.set(b, true), button),
                      () => page.evaluate((b) => window.testPad.set(b, false), button), taken, released);
      if (released === null) await game.frames(1);
    };
    await game.lineWhere((line) => line === 'initgraph');
    await page.evaluate(() => window.testPad.plug(true));
    await press(13, 'getch 10');  // d-pad down: the marker to the alternating mode
    await press(1, 'getch 13');   // east: Return
    await press(0, 'getch 32');   // south: Space, the power level
    await press(0, 'getch 32');
    await game.lineWhere((line) => line === 'pc98key 3 0 0');
    for (let hit = 0; hit < 6; ++hit) {  // the shoulders: keypad 1 and 2
      await press(hit % 2 === 0 ? 4 : 5, `pc98key 4 9 ${hit % 2 === 0 ? 4 : 8}`, 'pc98key 4 9 0');
    }
    // Keypad 1 held, then the pad pulled out: it is let go of.
    const held = game.lines.length;
    await page.evaluate(() => window.testPad.set(4, true));
    await game.indexWhere((line) => line === 'pc98key 4 9 4', 'keypad 1 held', held);
    await page.evaluate(() => window.testPad.plug(false));
    const pulled = game.lines.length;
    const up = await game.indexWhere((line) => line === 'pc98key 4 9 0', 'keypad 1 let go of', pulled);
    await game.calls('pc98key 4 9 ', 5, up + 1);
    const after = game.lines.slice(up).filter((l) => l.startsWith('pc98key 4 9'));
    assert.deepEqual([...new Set(after)], ['pc98key 4 9 0']);
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('after one visit the page loads and plays with the network off', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?frames=20&trace=1');
    const {page, context} = game;
    await game.ended;
    await serviceWorkerInControl(page);
    await context.setOffline(true);
    const sent = chromium.site.sent.size;
    await page.reload();
    await game.lineWhere((line) => line === '# end' && game.lines.filter((l) => l === '# end').length === 2);
    assert.equal(await state(game), 'over');
    assert.equal(await page.evaluate(() => Module.renda.stats.frames), 20);
    assert.equal(chromium.site.sent.size, sent);
    await context.setOffline(false);
    await game.close();
  });
  test('a new build on the site is what the next visit plays, and what is kept for offline', {timeout: 120_000},
       async (t) => {
    // A copy of the site, served as a static host does (GitHub Pages keeps
    // files 10 minutes), that the test builds anew.
    const copy = mkdtempSync(join(tmpdir(), 'renda98-site-'));
    t.after(() => rmSync(copy, {recursive: true}));
    cpSync(kSiteDir, copy, {recursive: true});
    const site = await serveSite(copy, join(kSourceDir, 'demos'), {cacheControl: 'max-age=600'});
    t.after(() => site.close());
    const game = await openGame(chromium.browser, site, '?frames=20');
    t.after(() => game.close());
    const {page, context} = game;
    await game.ended;
    await serviceWorkerInControl(page);
    const build = () => page.evaluate(() => [document.documentElement.dataset.build, window.testBuild]);
    assert.deepEqual(await build(), [undefined, undefined]);
    // The new build: the page and one of its scripts changed.
    const html = join(copy, 'index.html');
    writeFileSync(html, readFileSync(html, 'utf8').replace('<html lang="en">', '<html lang="en" data-build="2">'));
    appendFileSync(join(copy, 'later.js'), '\nwindow.testBuild = 2;\n');
    // later.js runs once the first frame is out, not necessarily by the end.
    const newBuild = () => game.until('the new build\'s later.js', () => window.testBuild === 2);
    await page.goto(`${site.url}?frames=20`);
    await game.lineWhere((line) => line === '# end' && game.lines.filter((l) => l === '# end').length === 2);
    await newBuild();
    assert.deepEqual(await build(), ['2', 2]);
    // Kept for the network off.
    await context.setOffline(true);
    await page.reload();
    await game.lineWhere((line) => line === '# end' && game.lines.filter((l) => l === '# end').length === 3);
    await newBuild();
    assert.deepEqual(await build(), ['2', 2]);
    assert.equal(await state(game), 'over');
    assert.deepEqual(game.errors, []);
  });
});

// Fullscreen takes the window, and with it the keyboard of the pages beside:
// on its own.
describe('fullscreen', () => {
  // Where the browser allows it (a phone), fullscreen locks the screen to
  // landscape: screen.orientation stands in for the browser's, recording its
  // calls, and grants or refuses the lock.
  const orientation = (granted) => {
    window.orientationCalls = [];
    ScreenOrientation.prototype.lock = (to) => {
      window.orientationCalls.push(`lock ${to}`);
      return granted ? Promise.resolve() : Promise.reject(new DOMException('not on this device', 'NotSupportedError'));
    };
    ScreenOrientation.prototype.unlock = () => window.orientationCalls.push('unlock');
  };
  for (const [granted, leave] of [[true, 'the browser'], [false, 'its button']]) {
    test(`fullscreen shows the game alone in landscape (${granted ? 'granted' : 'refused'}), and leaving it by ${leave} ` +
         'unlocks and restores the layout', {timeout: 120_000}, async () => {
      const game = await openGame(chromium.browser, chromium.site, '?frames=2', {viewport: {width: 1000, height: 700}},
                                  (context) => context.addInitScript(orientation, granted));
      await game.ended;
      const {page} = game;
      const width = () => page.evaluate(() => document.getElementById('view').getBoundingClientRect().width);
      const calls = () => page.evaluate(() => window.orientationCalls);
      const before = await width();
      // The waits end on the page's events; the test's own limit bounds them.
      const event = {timeout: 0};
      await page.click('button[data-action=fullscreen]');
      await page.waitForFunction(() => document.fullscreenElement === document.getElementById('game'), null, event);
      await page.waitForFunction(() => window.orientationCalls.length > 0, null, event);
      assert.deepEqual(await calls(), ['lock landscape']);
      if (leave === 'the browser') await page.evaluate(() => document.exitFullscreen());  // as Esc does
      else await page.click('button[data-action=fullscreen]');
      await page.waitForFunction(() => !document.fullscreenElement, null, event);
      await page.waitForFunction(() => window.orientationCalls.length > 1, null, event);
      assert.deepEqual(await calls(), ['lock landscape', 'unlock']);
      await page.waitForFunction((was) => document.getElementById('view').getBoundingClientRect().width === was,
                                 before, event);
      assert.equal(await width(), before);
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }
});
