// The page's scores: the summary of a replay is the program's own, the bests
// and the last challenges after two games and after a reload when the player
// keeps them (and nothing kept when not), a kept session's download replays
// to its score, another's session watched never among them, and the hits a
// second beside the picture.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, kRenda98, kSiteDir, openGame, run, startBrowser, test} from './harness.mjs';
import {serveSite} from './site_server.mjs';

// Space mode at power 16 (the scores are worked out from the game's rules
// in tests/summary_test.cpp): one hit, 373.868571; no hit, 320.665714.
const kOneHit = '0 char 13\n49 char 32\n50 char 32\n52 down space\n54 down return\n54 up space\n55 up return\n' +
                '400 char 13\n401 char 27\n';
const kNoHit = '0 char 13\n49 char 32\n50 char 32\n51 down return\n52 up return\n300 char 13\n301 char 27\n';
// kOneHit's recording stopped in the frame its ball stops in, 299.
const kStoppedAsTheBallStops = `${kOneHit.split('\n').slice(0, 7).join('\n')}\n299 end\n`;
// Both challenges in one run, then ESC.
const kTwoChallenges = '0 char 13\n49 char 32\n50 char 32\n52 down space\n54 down return\n54 up space\n' +
                       '55 up return\n301 char 13\n302 char 32\n303 char 13\n351 char 32\n352 char 32\n' +
                       '353 down return\n354 up return\n593 char 13\n594 char 27\n';
// The alternating mode, keypad 1 and 2 in turn one a frame for 40 frames.
function fastestAlternation() {
  let script = '0 char 32\n0 char 13\n50 char 32\n51 char 32\n';
  for (let j = 1; j <= 40; ++j) {
    const at = 51 + j;
    script += j % 2 === 1 ? `${j > 1 ? `${at} up kp2\n` : ''}${at} down kp1\n` : `${at} up kp1\n${at} down kp2\n`;
  }
  return script + '91 down return\n92 up kp2\n92 up return\n700 char 13\n701 char 27\n';
}

let chromium, site, scripts;
before(async () => {
  chromium = await startBrowser();
  scripts = mkdtempSync(join(tmpdir(), 'renda98-scores-'));
  writeFileSync(join(scripts, 'one.keys'), kOneHit);
  writeFileSync(join(scripts, 'none.keys'), kNoHit);
  writeFileSync(join(scripts, 'two.keys'), kTwoChallenges);
  writeFileSync(join(scripts, 'stopped.keys'), kStoppedAsTheBallStops);
  writeFileSync(join(scripts, 'alternation.keys'), fastestAlternation());
  site = await serveSite(kSiteDir, scripts);
});
after(async () => {
  await site.close();
  await chromium.close();
  rmSync(scripts, {recursive: true, force: true});
});

const over = (page) => page.waitForFunction(() => document.body.dataset.state === 'over', null, {timeout: 60_000});
const bests = (page) => page.$$eval('#bests tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
const scores = (page) => page.$$eval('#challenges tbody tr', (rows) => rows.map((r) => r.cells[5].textContent));

// The page with Keep my scores ticked and kOneHit replayed to its end.
async function keptAfterOneHit() {
  const game = await openGame(chromium.browser, site, '');
  await game.page.check('[data-action=keep-scores]');
  await game.page.goto(`${site.url}?keys=demos/one.keys`);
  await over(game.page);
  return game;
}

describe('scores in the page', {concurrency: kPagesAtOnce}, () => {
  test('the summary of a replay is the one the program prints', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, site, '?keys=demos/two.keys');
    await over(game.page);
    const native = await run(kRenda98, ['--summary', join(scripts, 'two.keys'), '--summary-format', 'tsv']);
    await game.page.waitForSelector('#summary:not([hidden])', {state: 'attached'});
    assert.equal(await game.page.textContent('#summary pre'), native.stdout);
    assert.deepEqual(await scores(game.page), ['320.665714', '373.868571']);
    assert.deepEqual(await bests(game.page), [['space', '373.868571', '373.868571'], ['alternating', 'none', 'none']]);
    // Not asked to keep them: nothing is kept.
    assert.deepEqual(await game.page.evaluate(() => Object.keys(localStorage)), []);
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('a challenge whose ball stops in the last frame of a replay is in its table and its summary',
       {timeout: 120_000}, async () => {
         const game = await openGame(chromium.browser, site, '?keys=demos/stopped.keys');
         await over(game.page);
         const native = await run(kRenda98, ['--summary', join(scripts, 'stopped.keys'), '--summary-format', 'tsv']);
         await game.page.waitForSelector('#summary:not([hidden])', {state: 'attached'});
         assert.equal(await game.page.textContent('#summary pre'), native.stdout);
         assert.deepEqual(await scores(game.page), ['373.868571']);
         assert.deepEqual(game.errors, []);
         await game.close();
       });

  test('each challenge kept keeps its own score, a best not beaten too', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, site, '');
    await game.page.check('[data-action=keep-scores]');
    await game.page.goto(`${site.url}?keys=demos/two.keys`);
    await over(game.page);
    const kept = await game.page.evaluate(() => JSON.parse(localStorage.getItem('renda98.scores')));
    assert.deepEqual(kept.challenges.map((c) => [c.score.toFixed(6), c.shown]),
                     [['373.868571', '373.868571'], ['320.665714', '320.665714']]);
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('kept bests after two games and after a reload, and a kept session downloaded', {timeout: 180_000},
       async () => {
         const game = await keptAfterOneHit();
         const {page} = game;
         assert.deepEqual(await bests(page), [['space', '373.868571', '373.868571'], ['alternating', 'none', 'none']]);
         await page.goto(`${site.url}?keys=demos/none.keys`);
         await over(page);
         // The second game's 320.665714 does not beat the first's.
         assert.deepEqual(await bests(page), [['space', '373.868571', '373.868571'], ['alternating', 'none', 'none']]);
         assert.deepEqual(await scores(page), ['320.665714', '373.868571']);
         await page.reload();
         await page.waitForFunction(() => document.body.dataset.state === 'running');
         assert.ok(await page.isChecked('[data-action=keep-scores]'));
         assert.deepEqual(await bests(page), [['space', '373.868571', '373.868571'], ['alternating', 'none', 'none']]);
         assert.deepEqual(await scores(page), ['320.665714', '373.868571']);

         // The best's session, downloaded, replays to its score.
         const [download] = await Promise.all([page.waitForEvent('download'),
                                               page.click('#challenges tbody tr:nth-child(2) [data-action=download-session]')]);
         const file = join(scripts, 'downloaded.keys');
         await download.saveAs(file);
         const replayed = await run(kRenda98, ['--summary', file, '--summary-format', 'tsv']);
         assert.equal(replayed.stdout.split('\n')[1].split('\t')[8], '373.868571');
         assert.match(readFileSync(file, 'utf8'), /^# renda98 .* key recording/);
         assert.deepEqual(game.errors, []);
         await game.close();
       });

  // Another's session watched, as each way of watching one starts it: its
  // summary is shown, but its challenges (kOneHit's, better than the
  // player's own kNoHit) enter neither the bests, the table nor what is kept.
  const kWatched = [
    {how: 'a file picked', watch: (page) => page.setInputFiles('input[type=file][data-action=replay]',
                                                                join(scripts, 'one.keys'))},
    {how: 'a replay link opened in the page', watch: async (page) => {
      const link = await page.evaluate((script) => Module.renda.replayLink(script), kOneHit);
      await page.evaluate((hash) => (location.hash = hash), new URL(link).hash);
    }},
    {how: 'a replay link opened afresh', watch: async (page) => {
      const link = await page.evaluate((script) => Module.renda.replayLink(script), kOneHit);
      await page.goto(link);
    }},
  ];
  for (const {how, watch} of kWatched) {
    for (const keeping of [true, false]) {
      test(`a replay watched (${how}) is not the player's own${keeping ? ', kept' : ''}`, {timeout: 180_000},
           async () => {
             const game = await openGame(chromium.browser, site, '');
             const {page} = game;
             if (keeping) await page.check('[data-action=keep-scores]');
             await page.goto(`${site.url}?keys=demos/none.keys`);
             await over(page);
             const own = [['space', '320.665714', '320.665714'], ['alternating', 'none', 'none']];
             assert.deepEqual(await bests(page), own);
             const stored = () => page.evaluate(() => localStorage.getItem('renda98.scores'));
             const before = await stored();
             const native = await run(kRenda98, ['--summary', join(scripts, 'one.keys'), '--summary-format', 'tsv']);
             await watch(page);
             await game.until('the watched replay\'s summary', (text) => {
               const summary = document.querySelector('#summary pre');
               return summary && summary.textContent === text && document.body.dataset.state === 'over';
             }, native.stdout);
             // Opened afresh, the page shows the kept ones alone; else the run before's too.
             const ownShown = keeping || how !== 'a replay link opened afresh';
             assert.deepEqual(await bests(page), ownShown ? own :
               [['space', 'none', 'none'], ['alternating', 'none', 'none']]);
             assert.deepEqual(await scores(page), ownShown ? ['320.665714'] : []);
             assert.equal(await stored(), before, 'nothing more kept');
             assert.deepEqual(game.errors, []);
             await game.close();
           });
    }
  }

  // Kept by hand, another version or a storage gone wrong: each record keeps
  // what reads of it, and the next challenge kept adds to that.
  const kEarlier = {date: '2020-01-02T03:04:05', mode: 0, score: 999, shown: '999.000000', session: 'earlier.keys',
                    row: ['1', 'space', '16', '1', '2.000000', '2.0', '2.0', '5', '999.000000'].join('\t')};
  for (const [what, record, ever, sessions] of [
    ['sessions: null', {challenges: [kEarlier], sessions: null}, '999.000000', []],
    ['a challenge not whole', {challenges: [kEarlier, {mode: 0, score: 'x'}, null], sessions: {'earlier.keys': '0 char 13\n'}},
     '999.000000', ['earlier.keys']],
    ['challenges: a number', {challenges: 7, sessions: {'earlier.keys': '0 char 13\n', 'bad.keys': 3}}, '320.665714',
     ['earlier.keys']],
  ]) {
    test(`kept scores partly damaged (${what}) keep what reads`, {timeout: 120_000}, async () => {
      const game = await openGame(chromium.browser, site, '');
      const {page} = game;
      await page.evaluate((kept) => {
        localStorage.setItem('renda98.keep', 'yes');
        localStorage.setItem('renda98.scores', kept);
      }, JSON.stringify(record));
      await page.goto(`${site.url}?keys=demos/none.keys`);
      await over(page);
      assert.deepEqual(await bests(page), [['space', '320.665714', ever], ['alternating', 'none', 'none']]);
      const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('renda98.scores')));
      assert.deepEqual(kept.challenges.map((c) => c.shown), [...(ever === '999.000000' ? [ever] : []), '320.665714']);
      assert.deepEqual(Object.keys(kept.sessions).filter((name) => name === 'earlier.keys' || name === 'bad.keys'),
                       sessions);
      assert.equal(Object.keys(kept.sessions).length, sessions.length + 1, 'and the new session');
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }

  test('the hits a second beside the picture while the ball is charged', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, site, '');
    const {page} = game;
    await page.check('[data-action=show-rate]');
    await page.goto(`${site.url}?keys=demos/alternation.keys`);
    // One hit a frame at the page's 60 frames a second.
    await page.waitForFunction(() => {
      const rate = document.getElementById('rate');
      return !rate.hidden && rate.textContent === '60.0 hits a second';
    }, null, {timeout: 60_000});
    const rate = await page.$eval('#rate', (e) => e.getBoundingClientRect().toJSON());
    const canvas = await page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
    const apart = rate.left >= canvas.right || rate.right <= canvas.left || rate.top >= canvas.bottom ||
                  rate.bottom <= canvas.top;
    assert.ok(apart, 'the rate is never on the picture');
    assert.deepEqual(await page.evaluate(() => Object.keys(localStorage)), ['renda98.rate']);
    await over(page);
    assert.deepEqual(await scores(page), ['2711.932476']);
    await game.close();
  });
});
