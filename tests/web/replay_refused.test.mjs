// A file picked under "Watch a replay" that is no key script (a picture,
// bytes, text in UTF-16, words) is read and refused before anything stops:
// the run on or over stays as it was, with its recording and its buttons.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

const kPicker = 'input[type=file][data-action=replay]';
const kFiles = [
  {name: 'title.png', mimeType: 'image/png',
   buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52]),
   reason: /stamp '\\x89PNG' is not a number/},
  {name: 'bytes.keys', mimeType: 'application/octet-stream', buffer: Buffer.from([0x30, 0x20, 0x01, 0xfe, 0x00, 0x0a]),
   reason: /binary byte/},
  {name: 'utf16.keys', mimeType: 'text/plain', buffer: Buffer.from('\ufeff0 char 13\n', 'utf16le'),
   reason: /binary byte 0x00/},
  {name: 'words.keys', mimeType: 'text/plain', buffer: Buffer.from('watch this\n'), reason: /stamp 'watch' is not a number/},
];

// What the page shows of its run: its state, its buttons, the keys its
// recording downloads as.
async function shown(game) {
  const {page} = game;
  const state = await page.evaluate(() => ({
    state: document.body.dataset.state,
    download: !document.getElementById('download').hidden,
    again: !document.querySelector('button[data-action=again]').hidden,
  }));
  // The recording the page's Download keys gives.
  const keys = await page.evaluate(() => Module.renda.recorded());
  return {...state, keys: keys.split('\n').filter((line) => !line.startsWith('#'))};
}

// Settles once the recording holds `n` releases of Space: a key let go of is
// recorded by the frame that takes it in, after up() has returned.
const released = (game, n) => game.until(`release ${n} of Space in the recording`,
                                         (count) => Module.renda.recorded().split(' up space\n').length > count, n);

// Each file picked in turn: refused, saying why, and nothing else changed.
async function pickEach(game) {
  const was = await shown(game);
  for (const {name, mimeType, buffer, reason} of kFiles) {
    await game.page.setInputFiles(kPicker, {name, mimeType, buffer});
    await game.until(`the refusal of ${name}`, (file) => document.getElementById('status').textContent.includes(file),
                     name);
    assert.match(await game.page.textContent('#status'), reason, name);
    assert.deepEqual(await shown(game), was, name);
  }
  return was;
}

describe('a replay refused', {concurrency: kPagesAtOnce}, () => {
  test('after a run: the run over, its recording and its buttons stay', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1&frames=300');
    const {page} = game;
    await game.lineWhere((line) => line === 'initgraph');
    await game.hold(() => page.keyboard.down('Space'), () => page.keyboard.up('Space'), 'getch 32');
    await game.ended;
    const was = await pickEach(game);
    assert.deepEqual([was.state, was.download, was.again], ['over', true, true]);
    assert.ok(was.keys.some((line) => / down space$/.test(line)), was.keys.join('\n'));
    await game.close();
  });

  test('during a live game: the game goes on, its recording and its buttons stay', {timeout: 120_000}, async () => {
    const game = await openGame(chromium.browser, chromium.site, '?trace=1');
    const {page} = game;
    await game.lineWhere((line) => line === 'initgraph');
    await game.hold(() => page.keyboard.down('Space'), () => page.keyboard.up('Space'), 'getch 32');
    await released(game, 1);
    const was = await pickEach(game);
    assert.deepEqual([was.state, was.download, was.again], ['running', true, false]);
    // The same run takes the next key, on the same title.
    await game.hold(() => page.keyboard.down('Space'), () => page.keyboard.up('Space'), 'getch 32');
    assert.ok(!game.lines.includes('# end'), 'the run went on');
    await game.close();
  });
});
