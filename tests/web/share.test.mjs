// A session shared as a link: the page's link to a session played in it is
// its key script, raw DEFLATE in base64url after #replay=, with a score card
// (the flight screen and the score in words below it); Share copies it at a
// desktop; the window's --share prints one for the same script; opened,
// either replays the session to the trace the program gives of the script
// (--headless --keys), summary and all; a link that holds no key script, or
// one over the page's limit, is refused with a message and nothing runs.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe} from 'node:test';
import {deflateRawSync, gunzipSync, inflateRawSync} from 'node:zlib';
import {PNG} from 'pngjs';

import {kPagesAtOnce, kRenda98, kSourceDir, openGame, run, startBrowser, test} from './harness.mjs';

let chromium;
let folder;
before(async () => {
  chromium = await startBrowser();
  folder = mkdtempSync(join(tmpdir(), 'renda98-share-'));
});
after(async () => {
  await chromium.close();
  rmSync(folder, {recursive: true, force: true});
});

const kept = gunzipSync(readFileSync(join(kSourceDir, 'tests', 'demos', 'space.trace.gz'))).toString('utf8')
  .split('\n').slice(0, -1);
const fragment = (bytes) => `#replay=${deflateRawSync(bytes).toString('base64url')}`;

// A challenge played in `game` (with trace=1), Space mode, to its score.
async function playChallenge(game) {
  const {page} = game;
  // Each key held until the charge screen has seen it down (and up).
  const hold = (key, taken, released) =>
    game.hold(() => page.keyboard.down(key), () => page.keyboard.up(key), taken, released);
  await game.lineWhere((line) => line === 'initgraph');
  await page.keyboard.press('Enter');  // Space mode
  await game.lineWhere((line) => line.startsWith('getch 13'));
  await page.keyboard.press('Space');
  await page.keyboard.press('Space');
  await game.lineWhere((line) => line === 'pc98key 3 0 0');
  for (let i = 0; i < 6; ++i) await hold('Space', 'pc98key 4 6 16', 'pc98key 4 6 0');
  await hold('Enter', 'pc98key 4 3 16');
  await game.lineWhere((line) => line.includes('# あなたのポイントは'));
}

// The Web Share API of a phone, as the page calls it: what it was given is
// kept as window.shared.
function phoneShare() {
  window.shared = null;
  navigator.canShare = (data) => Boolean(data);
  navigator.share = async ({title, text, url, files = []}) => {
    window.shared = {title, text, url, files: files.map((file) => ({name: file.name, type: file.type, size: file.size}))};
  };
}

describe('a replay link', {concurrency: kPagesAtOnce}, () => {
  test('on a phone, Share hands the link and the score card to the phone\'s share sheet', {timeout: 240_000},
       async () => {
         const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
         const game = await openGame(chromium.browser, chromium.site, '?trace=1', {locale: 'en-US', ...phone},
                                     (context) => context.addInitScript(phoneShare));
         const {page} = game;
         await playChallenge(game);
         await page.locator('a[data-action=score-card][href]').waitFor();
         await page.locator('a[data-action=replay-link][href]').waitFor();
         const href = await page.getAttribute('a[data-action=replay-link]', 'href');
         await page.tap('button[data-action=share]');
         await game.until('the share sheet', () => window.shared !== null);
         const shared = await page.evaluate(() => window.shared);
         assert.equal(shared.url, href);
         assert.match(shared.text, /^renda98: \d+\.\d\d points\. The link replays it\.$/);
         assert.equal(shared.files.length, 1);
         assert.deepEqual([shared.files[0].name, shared.files[0].type], ['renda98-score.png', 'image/png']);
         assert.ok(shared.files[0].size > 1000, `${shared.files[0].size} bytes`);
         await game.close();
       });

  test('made from a session played in the page, it replays to the program\'s own trace', {timeout: 240_000},
       async () => {
         const game = await openGame(chromium.browser, chromium.site, '?trace=1',
                                     {locale: 'en-US', permissions: ['clipboard-read', 'clipboard-write']});
         const {page} = game;
         await playChallenge(game);
         await page.locator('a[data-action=replay-link]').waitFor();
         // The score card: the flight screen, and the score, the mode and the date in words below it.
         await page.locator('a[data-action=score-card][href]').waitFor();
         const png = await page.evaluate(async () => {
           const card = document.querySelector('a[data-action=score-card]');
           return Array.from(new Uint8Array(await (await fetch(card.href)).arrayBuffer()));
         });
         const image = PNG.sync.read(Buffer.from(png));
         assert.equal(image.width, 640);
         assert.ok(image.height > 400, `${image.height} rows`);
         const lit = (from, to) => {
           let n = 0;
           for (let i = from * 640; i < to * 640; ++i) n += image.data[4 * i] > 0x80 ? 1 : 0;
           return n;
         };
         assert.ok(lit(0, 400) > 1000, 'the flight screen');
         assert.ok(lit(400, image.height) > 100, 'the words below it');
         const since = game.lines.length;
         await page.keyboard.press('Enter');  // the retry's question
         await game.lineWhere((line, i) => i >= since && line.startsWith('getch 13'));
         await page.keyboard.press('Escape');
         await game.ended;
         // The link made once the run is over: the whole session.
         await page.waitForFunction(() => Module.renda.recorded().includes(' esc'), null, {polling: 'raf'});
         const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
         const recorded = readFileSync(await download.path());
         // The link shown is the one of the whole session, made as the run ended.
         const whole = await page.evaluate(() => Module.renda.replayLink(Module.renda.recorded()));
         await page.waitForFunction((link) => document.querySelector('a[data-action=replay-link]').href === link, whole);
         const href = whole;
         const url = new URL(href);
         assert.equal(url.origin + url.pathname, chromium.site.url);
         assert.match(url.hash, /^#replay=[A-Za-z0-9_-]+$/);
         assert.deepEqual(inflateRawSync(Buffer.from(url.hash.slice('#replay='.length), 'base64url')), recorded);
         // Share, at a desktop: the link copied.
         await page.click('button[data-action=share]');
         await page.locator('#status', {hasText: 'The link to this replay is copied.'}).waitFor();
         assert.equal(await page.evaluate(() => navigator.clipboard.readText()), href);
         await game.close();

         const keys = join(folder, 'session.keys');
         writeFileSync(keys, recorded);
         const native = (await run(kRenda98, ['--headless', '--keys', keys, '--trace', '-'], {maxBuffer: 1 << 28}))
           .stdout.split('\n').slice(0, -1);
         // The window's --share prints a link to the page named in its settings.
         const settings = join(folder, 'renda98.conf');
         writeFileSync(settings, `page-url = ${chromium.site.url}\n`);
         const shared = new URL((await run(kRenda98, ['--share', keys, '--config', settings])).stdout.trim());
         assert.equal(shared.href, href, 'the page\'s own link');
         assert.deepEqual(inflateRawSync(Buffer.from(shared.hash.slice('#replay='.length), 'base64url')), recorded);
         const summary = await run(kRenda98, ['--summary', keys, '--summary-format', 'tsv']);
         for (const [by, hash] of [['the page', url.hash], ['--share', shared.hash]]) {
           const replay = await openGame(chromium.browser, chromium.site, `?trace=1${hash}`, {locale: 'en-US'});
           await replay.ended;
           const traced = replay.lines.slice(0, -1);
           const first = native.findIndex((line, i) => traced[i] !== line);
           assert.equal(first, -1, `${by}: line ${first + 1}: the program '${native[first]}', the link '${traced[first]}'`);
           assert.equal(traced.length, native.length, by);
           await replay.page.waitForSelector('#summary:not([hidden])', {state: 'attached'});
           assert.equal(await replay.page.textContent('#summary pre'), summary.stdout, by);
           await replay.close();
         }
       });

  test('a link opened in a page already open replays it, as one freshly opened does', {timeout: 240_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1&fps=1000', {locale: 'en-US'});
    const {page} = game;
    await game.lineWhere((line) => line === 'initgraph');
    // A damaged link is refused beside the state, and the run goes on.
    await page.evaluate(() => (location.hash = '#replay=@@@@'));
    await game.until('the damaged link refused', () => /damaged/.test(document.getElementById('status').textContent));
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    const link = fragment(readFileSync(join(kSourceDir, 'demos', 'space.keys')));
    await page.evaluate((hash) => (location.hash = hash), link);
    // The live run ends, and the link's replay runs from the title to its end.
    const ended = await game.ended;
    const last = await game.indexWhere((line) => line === '# end', 'the replay\'s \'# end\'', ended + 1);
    const traced = game.lines.slice(ended + 1, last);
    const first = kept.findIndex((line, i) => traced[i] !== line);
    assert.equal(first, -1, `line ${first + 1}: kept '${kept[first]}', page '${traced[first]}'`);
    assert.equal(traced.length, kept.length);
    await page.waitForSelector('#summary:not([hidden])', {state: 'attached'});
    assert.doesNotMatch(await page.textContent('#status'), /damaged/, 'the refusal said no more');
    await game.close();
  });

  test('a page that refused the link it was opened with replays a good one given to it', {timeout: 240_000},
       async () => {
         const game = await openGame(chromium.browser, chromium.site, '?trace=1&fps=1000#replay=@@@@', {locale: 'en-US'});
         const {page} = game;
         await game.until('the damaged link refused', () => document.body.dataset.state === 'error');
         const link = fragment(readFileSync(join(kSourceDir, 'demos', 'space.keys')));
         await page.evaluate((hash) => (location.hash = hash), link);
         await game.ended;
         const first = kept.findIndex((line, i) => game.lines[i] !== line);
         assert.equal(first, -1, `line ${first + 1}: kept '${kept[first]}', page '${game.lines[first]}'`);
         assert.equal(game.lines.length, kept.length + 1);
         await game.close();
       });

  for (const [what, hash, message] of [
    ['not base64url', '#replay=@@@@', /damaged: it holds no key script/],
    ['not DEFLATE', '#replay=AAAA', /damaged: it holds no key script/],
    ['not a key script', fragment(Buffer.from('hello, world\n')), /^keys: line 1: /],
    ['over 64 MiB', fragment(Buffer.alloc((64 << 20) + 1, '#')), /over 64 MiB/],
  ]) {
    test(`a link ${what} is refused and nothing runs`, {timeout: 120_000}, async () => {
      const game = await openGame(chromium.browser, chromium.site, hash, {locale: 'en-US'});
      await game.page.waitForFunction(() => document.body.dataset.state === 'error');
      assert.match(await game.page.textContent('#status'), message);
      assert.equal(await game.page.evaluate(() => Module.renda.stats.frames), 0);
      await game.close();
    });
  }
});
