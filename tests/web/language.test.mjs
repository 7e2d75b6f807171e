// The page in Japanese, whole: every text of the page has both languages,
// and a Japanese player's page (its help, its settings, its scores after a
// run, the names a screen reader says) shows no English words but names
// (renda98, PC-9801, the keys' own) and no space where a line of the
// Japanese text was broken.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

// The words a Japanese page may show in Latin letters: names, the keys'
// names and the settings' syntax.
const kNames = new Set(['renda', 'PC', 'ESC', 'Z', 'X', 'A', 'B', 'L', 'R', 'map', 'KeyZ', 'KeyX', 'kp', 'summary',
                        'English', 'space', 'return', 'esc', 'up', 'down', 'keys', 'JavaScript', 'WebAssembly', 's']);

// What a Japanese page says of a setting or a key script it refuses: the
// page's own words in Japanese, the file's name and the program's reason,
// in Japanese too, in them.
const kRefusals = [
  {what: 'keys= of a file the site lacks', query: '?keys=demos/none.keys',
   said: /^keys: 'demos\/none\.keys' を読めません: 404/},
  {what: 'keys= of a web page', query: '?keys=index.html', said: /^keys: 'index\.html' はウェブページ/},
  {what: 'keys= of a folder', query: '?keys=demos', said: /^keys: 'demos' はフォルダーか/},
  {what: 'keys= of no file', query: '?keys=', said: /^--keys にはファイル名を指定してください/},
  {what: 'keys= off the page\'s site', query: '?keys=http://127.0.0.2:9/space.keys', said: /はこのページのサイトにありません$/},
  {what: 'trace=yes', query: '?trace=yes', said: /^trace は 1 か 0 です/},
  {what: 'an unknown setting', query: '?colour=green', said: /^'colour' という設定はありません/},
  {what: 'fps=fast', query: '?fps=fast', said: /^--fps には 1 から 1000 までの数を指定してください（'fast' ではなく）$/},
  {what: 'map= of no PC-98 key', query: '?map=KeyZ=nope', said: /^--map: 知らない PC-98 のキー 'nope' です/},
];
const kRefusedFiles = [
  {name: 'words.keys', buffer: Buffer.from('watch this\n'),
   said: /^keys: 'words\.keys' はキースクリプトとして読めません: line 1: スタンプ 'watch' が数ではありません/},
];

describe('the page in Japanese', {concurrency: kPagesAtOnce}, () => {
  for (const {what, query, said} of kRefusals) {
    test(`a Japanese page refuses ${what} in Japanese`, async () => {
      const game = await openGame(chromium.browser, chromium.site, query, {locale: 'ja-JP'});
      await game.until('the page refusing it', () => document.body.dataset.state === 'error');
      assert.match(await game.page.textContent('#status'), said);
      await game.close();
    });
  }

  test('a Japanese page refuses a replay file that is no key script in Japanese', async () => {
    const game = await openGame(chromium.browser, chromium.site, '?frames=100000', {locale: 'ja-JP'});
    const picker = 'input[type=file][data-action=replay]';
    await game.page.locator(picker).waitFor({state: 'attached'});
    for (const {name, buffer, said} of kRefusedFiles) {
      await game.page.setInputFiles(picker, {name, mimeType: 'text/plain', buffer});
      await game.until(`the refusal of ${name}`, (file) => document.getElementById('status').textContent.includes(file),
                       name);
      assert.match(await game.page.textContent('#status'), said);
    }
    await game.close();
  });


  test('the program\'s reason for a file refused follows the language chosen during the run, either way', async () => {
    const game = await openGame(chromium.browser, chromium.site, '?frames=100000', {locale: 'en-US'});
    const {page} = game;
    const picker = 'input[type=file][data-action=replay]';
    await page.locator(picker).waitFor({state: 'attached'});
    for (const [lang, said] of [['ja', /: line 1: スタンプ 'watch' が数ではありません/],
                                ['en', /: line 1: stamp 'watch' is not a number/]]) {
      await page.selectOption('[data-action=language]', lang);
      const name = `words-${lang}.keys`;
      await page.setInputFiles(picker, {name, mimeType: 'text/plain', buffer: Buffer.from('watch this\n')});
      await game.until(`the refusal of ${name}`, (file) => document.getElementById('status').textContent.includes(file),
                       name);
      assert.match(await page.textContent('#status'), said);
    }
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    await game.close();
  });

  // The status as the page is switched to Japanese: its state and the
  // notes after it said again in the new language.
  for (const {what, query, pause, said} of [
    {what: 'a run over, its scale too big', query: '?frames=60&scale=16',
     said: /^ゲーム終了。 scale=16 はここに収まりません。/},
    {what: 'a replay paused', query: '?keys=demos/space.keys', pause: true,
     said: /^demos\/space\.keys を再生中 一時停止中: /},
  ]) {
    test(`switched to Japanese, the status of ${what} is said in Japanese`, async () => {
      const game = await openGame(chromium.browser, chromium.site, query, {locale: 'en-US'});
      const {page} = game;
      await page.locator('[data-action=language]').waitFor({state: 'attached'});
      if (pause) {
        await page.click('button[data-action=pause]');
        await game.until('the pause', () => Module.renda.paused);
      } else {
        await game.until('the run\'s end', () => document.body.dataset.state === 'over');
      }
      await page.selectOption('[data-action=language]', 'ja');
      assert.match(await page.textContent('#status'), said);
      await game.close();
    });
  }

  // The browser's language the other one: the file input's own button
  // would say "Choose File" on the Japanese page, ファイルを選択 on the English.
  for (const {browser, page: lang, said} of [{browser: 'en-US', page: 'ja', said: 'リプレイを見る…'},
                                            {browser: 'ja-JP', page: 'en', said: 'Watch a replay…'}]) {
    test(`the replay picker says the page's ${lang}, not the browser's ${browser}, and opens by the mouse and the keyboard`,
         {timeout: 120_000}, async () => {
           const game = await openGame(chromium.browser, chromium.site, '?trace=1', {locale: browser},
                                       (context) => context.addInitScript((chosen) => {
                                         if (!localStorage.getItem('renda98.language')) {
                                           localStorage.setItem('renda98.language', chosen);
                                         }
                                       }, lang));
           const {page} = game;
           const picker = page.getByRole('button', {name: said, exact: true});
           await picker.waitFor();
           assert.equal(await page.locator('input[type=file]').isVisible(), false, 'the input itself not shown');
           // Each wait for a file chooser is asked for before the steps that
           // open it: the driver's watch for one is set up after it is asked,
           // on its way to the browser ahead of the clicks and the keys.
           // Clicked, the keys go back to the game, a file chosen or not.
           const none = page.waitForEvent('filechooser');
           await game.lineWhere((line) => line === 'initgraph');
           await picker.click();
           await none;
           assert.equal(await page.evaluate(() => document.activeElement === document.body), true,
                        'the focus back on the page');
           // By the keyboard, a file chosen.
           const chosen = page.waitForEvent('filechooser');
           await picker.focus();
           await page.keyboard.press('Enter');
           const chooser = await chosen;
           await chooser.setFiles({name: 'none.keys', mimeType: 'text/plain',
                                   buffer: Buffer.from('0 char 13\n49 char 32\n')});
           await game.until('the file replayed', () => document.body.dataset.state === 'running' &&
                                                       Module.renda.scriptName === 'none.keys');
           await game.close();
         });
  }

  test('every text of the page is there in both languages', async () => {
    const game = await openGame(chromium.browser, chromium.site, '?frames=1');
    await game.page.locator('#settings').waitFor({state: 'attached'});
    const keys = await game.page.evaluate(() => [Module.texts.keys('en').sort(), Module.texts.keys('ja').sort()]);
    assert.deepEqual(keys[1], keys[0]);
    await game.close();
  });

  test('a Japanese player\'s page after a run, its scores and its help, is Japanese', {timeout: 180_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?keys=demos/space.keys&fps=1000', {locale: 'ja-JP'});
    const {page} = game;
    await game.ended;
    await page.locator('#settings').waitFor({state: 'attached'});
    await page.locator('#challenges tbody tr').first().waitFor({state: 'attached'});
    await page.click('#summary summary');
    const shown = await page.evaluate(() => {
      const parts = [document.title, document.querySelector('meta[name=description]').content];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT);
      for (let node = walker.currentNode; node; node = walker.nextNode()) {
        for (const attribute of ['aria-label', 'title']) if (node.getAttribute(attribute)) parts.push(node.getAttribute(attribute));
      }
      // Each text shown, but the program's own (its summary, the settings' syntax).
      const texts = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = texts.nextNode(); node; node = texts.nextNode()) {
        if (!node.parentElement.closest('pre, code, noscript, script, style, [hidden]')) parts.push(node.data);
      }
      return parts.join('\n');
    });
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
    const english = [...new Set(shown.match(/[A-Za-z]+/g))].filter((word) => !kNames.has(word));
    assert.deepEqual(english, [], shown);
    // The help's prose, where its source's lines were broken.
    const about = await page.$$eval('#about :is(h1, h2, p, li)', (nodes) => nodes.map((n) => n.textContent));
    const kJapanese = '[\\u3000-\\u30ff\\u4e00-\\u9fff\\uff00-\\uffef]';
    for (const prose of about) assert.doesNotMatch(prose, new RegExp(`${kJapanese}\\s+${kJapanese}`));
    await game.close();
  });
});
