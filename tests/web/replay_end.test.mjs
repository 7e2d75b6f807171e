// A recording the program made of a run stopped before the game ended ends
// with `N end`, its last frame: replayed in the page, by keys= or picked
// under "Watch a replay", it stops at that frame, as the window and the
// headless replay stop, with the trace written as it was played and the
// page over as at any other end. The page's own recording (Download keys)
// ends so too.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, kRenda98, kSourceDir, openGame, run, startBrowser, test} from './harness.mjs';

// The space demo's run stopped as its ball rolls, long before its ESC.
const kLastFrame = 900;

let chromium;
let folder;
let recording;  // the key script the program recorded, its end line last
let played;  // the trace written as that run was played, line by line
before(async () => {
  chromium = await startBrowser();
  folder = mkdtempSync(join(tmpdir(), 'renda98-replay-end-'));
  const keys = join(folder, 'stopped.keys');
  const trace = join(folder, 'played.trace');
  await run(kRenda98, ['--headless', '--keys', join(kSourceDir, 'demos', 'space.keys'), '--frames',
                       String(kLastFrame), '--record', keys, '--trace', trace]);
  recording = readFileSync(keys);
  played = readFileSync(trace, 'utf8').split('\n').slice(0, -1);
});
after(async () => {
  await chromium.close();
  rmSync(folder, {recursive: true, force: true});
});

// The replay's trace from line `from` on, up to its '# end': given up on as
// soon as it has more lines than the run played had, the line it went on with
// shown. Then what the page shows: over, the frame it stopped at, Play again.
async function endsWherePlayed(game, from) {
  const at = await game.indexWhere((line, i) => line === '# end' || i - from === played.length,
                                   `'# end' or line ${played.length + 1} of the replay`, from);
  const traced = game.lines.slice(from, at);
  const first = played.findIndex((line, i) => traced[i] !== line);
  assert.equal(first, -1, `line ${first + 1}: played '${played[first]}', page '${traced[first]}'`);
  assert.equal(game.lines[at], '# end', `the replay went on past the run's end with '${game.lines[at]}'`);
  assert.equal(traced.length, played.length);
  const {page} = game;
  assert.equal(await page.evaluate(() => Module.renda.stats.frames), kLastFrame);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'over');
  assert.match(await page.textContent('#status'), /Game over/);
  assert.equal(await page.isHidden('button[data-action=again]'), false, 'Play again offered');
  assert.deepEqual(game.errors, []);
}

describe('the end of a recording', {concurrency: kPagesAtOnce}, () => {
  test('keys= plays a recording to its end line and stops there', {timeout: 120_000}, async () => {
    assert.match(recording.toString(), new RegExp(`\\n${kLastFrame} end\\n$`));
    const game = await openGame(chromium.browser, chromium.site, '?keys=stopped.keys&trace=1', {},
                                (context) => context.route('**/stopped.keys', (route) => route.fulfill(
                                    {status: 200, contentType: 'text/plain', body: recording})));
    await endsWherePlayed(game, 0);
    await game.close();
  });

  test('a recording watched from the picker plays to its end line and stops there', {timeout: 120_000},
       async () => {
         const game = await openGame(chromium.browser, chromium.site, '?trace=1');
         await game.lineWhere((line) => line === 'initgraph');
         await game.page.setInputFiles('input[type=file][data-action=replay]',
                                       {name: 'stopped.keys', mimeType: 'text/plain', buffer: recording});
         // The live run ends for it; the replay begins as the next line.
         const live = await game.ended;
         await endsWherePlayed(game, live + 1);
         await game.close();
       });

  test('the page\'s own recording of a run stopped by frames= ends there, and replays no further',
       {timeout: 120_000}, async () => {
         const game = await openGame(chromium.browser, chromium.site, '?trace=1&frames=300');
         const {page} = game;
         await game.lineWhere((line) => line === 'initgraph');
         await game.hold(() => page.keyboard.down('Space'), () => page.keyboard.up('Space'), 'getch 32');
         const end = await game.ended;
         const recorded = await page.evaluate(() => Module.renda.recorded());
         assert.match(recorded, /\n300 end\n$/);
         const file = join(folder, 'downloaded.keys');
         writeFileSync(file, recorded);
         const replayed = await run(kRenda98, ['--headless', '--keys', file, '--trace', '-']);
         const traced = game.lines.slice(0, end);
         const lines = replayed.stdout.split('\n').slice(0, -1);
         const first = traced.findIndex((line, i) => lines[i] !== line);
         assert.equal(first, -1, `line ${first + 1}: page '${traced[first]}', replay '${lines[first]}'`);
         assert.equal(lines.length, traced.length);
         assert.deepEqual(game.errors, []);
         await game.close();
       });
});
