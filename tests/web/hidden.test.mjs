// A page hidden pauses the game, as a player's is hidden: another tab of its
// window brought to the front. No frame runs while it is hidden, nor once it
// is shown again until the player goes on (the Pause key), and the replay
// ends at its kept trace with the recording of a run never hidden.
//
// Chromium is driven here through its DevTools pipe, not playwright: every
// page playwright drives is kept focused, and a focused page is never
// hidden.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe} from 'node:test';
import {gunzipSync} from 'node:zlib';

import {kChromiumArgs, kSiteDir, kSourceDir, onPath, test} from './harness.mjs';
import {serveSite} from './site_server.mjs';

const kLimit = 240_000;  // the test's, in milliseconds
const kSaysWhy = 10_000;  // what a wait that gives up leaves the test to say why

// Chromium on its DevTools pipe (fds 3 and 4, each message ended by a NUL).
function startChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'renda98-hidden-'));
  const chrome = spawn(onPath('chromium'),
                       ['--headless', '--no-sandbox', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
                        '--lang=en-US', ...kChromiumArgs, 'about:blank'],
                       {stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe']});
  const toChrome = chrome.stdio[3];
  const fromChrome = chrome.stdio[4];
  let lastId = 0;
  const answers = new Map();
  const listeners = [];
  let read = '';
  fromChrome.setEncoding('utf8');  // a character split between two reads stays whole
  fromChrome.on('data', (data) => {
    read += data;
    for (let end = read.indexOf('\0'); end >= 0; end = read.indexOf('\0')) {
      const message = JSON.parse(read.slice(0, end));
      read = read.slice(end + 1);
      if (message.id !== undefined && answers.has(message.id)) {
        const {resolve, reject, method} = answers.get(message.id);
        answers.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else {
        for (const listener of listeners) listener(message);
      }
    }
  });
  // A browser gone answers nothing more: what was asked of it fails, saying so.
  const exited = new Promise((resolve) => chrome.on('exit', resolve));
  exited.then((code) => {
    for (const {reject, method} of answers.values()) reject(new Error(`${method}: Chromium exited (${code})`));
    answers.clear();
  });
  for (const pipe of [toChrome, fromChrome]) pipe.on('error', () => {});
  return {
    send(method, params = {}, sessionId = undefined) {
      return new Promise((resolve, reject) => {
        answers.set(++lastId, {resolve, reject, method});
        toChrome.write(`${JSON.stringify({id: lastId, method, params, sessionId})}\0`);
      });
    },
    on(listener) { listeners.push(listener); },
    // Closed as a player closes it, its helper processes with it; what
    // they still write into the profile as they go is waited out.
    async close() {
      await Promise.race([this.send('Browser.close'), exited]).catch(() => chrome.kill());
      await exited;
      rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
    },
  };
}

let chrome;
let site;
before(async () => {
  site = await serveSite(kSiteDir, join(kSourceDir, 'demos'));
  chrome = startChromium();
});
after(async () => {
  try {
    await chrome.close();
  } finally {
    await site.close();
  }
});

const kept = gunzipSync(readFileSync(join(kSourceDir, 'tests', 'demos', 'space.trace.gz'))).toString('utf8')
  .split('\n').slice(0, -1);

// A tab of the browser's window, at `url`, its console lines collected.
async function openTab(url, giveUpAt) {
  const {targetId} = await chrome.send('Target.createTarget', {url: 'about:blank', newWindow: false});
  const {sessionId} = await chrome.send('Target.attachToTarget', {targetId, flatten: true});
  const lines = [];
  let lineCame = () => {};
  chrome.on((message) => {
    if (message.sessionId !== sessionId || message.method !== 'Runtime.consoleAPICalled') return;
    if (message.params.type !== 'log') return;
    for (const line of String(message.params.args[0].value).split('\n')) lines.push(line);
    lineCame();
  });
  await chrome.send('Runtime.enable', {}, sessionId);
  await chrome.send('Page.enable', {}, sessionId);
  // What is asked of the page waits for its own document.
  const loaded = new Promise((resolve) => chrome.on((message) => {
    if (message.sessionId === sessionId && message.method === 'Page.loadEventFired') resolve();
  }));
  await chrome.send('Page.navigate', {url}, sessionId);
  await loaded;
  const evaluate = async (expression) => {
    const {result, exceptionDetails} = await chrome.send('Runtime.evaluate',
                                                         {expression, awaitPromise: true, returnByValue: true},
                                                         sessionId);
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description}`);
    return result.value;
  };
  // Resolves once the page's own `condition` (an expression) holds, looked
  // at each display frame, or each visibility change where `hidden` is
  // what is waited for; gives up at the test's limit saying `what`.
  const giveUp = (what, holds) => {
    let timer;
    const gaveUp = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`gave up waiting for ${what}; the last of ${lines.length} lines ` +
                                                `seen:\n  ${lines.slice(-12).join('\n  ')}`)),
                         Math.max(1, giveUpAt - Date.now()));
    });
    return Promise.race([holds, gaveUp]).finally(() => clearTimeout(timer));
  };
  // Resolves with the index of the first line collected that is `line`.
  const lineAt = (line) => giveUp(`the line '${line}'`, new Promise((resolve) => {
    lineCame = () => lines.includes(line) && resolve(lines.indexOf(line));
    lineCame();
  }));
  const until = (what, condition) => giveUp(what, evaluate(`new Promise((resolve) => {
      const check = () => {
        if (${condition}) {
          resolve(true);
          return;
        }
        if (document.hidden) document.addEventListener('visibilitychange', check, {once: true});
        else requestAnimationFrame(check);
      };
      check();
    })`));
  return {targetId, sessionId, lines, evaluate, until, lineAt};
}

// The key script recorded, but its comments (the date recorded among them).
const keysOf = (recorded) => recorded.split('\n').filter((line) => !line.startsWith('#'));

describe('a page hidden', () => {
  test('pauses: no frame runs, hidden or shown again until the player goes on; trace and recording unchanged',
       {timeout: kLimit}, async () => {
         const giveUpAt = Date.now() + kLimit - kSaysWhy;
         const url = `${site.url}?keys=demos/space.keys&trace=1&fps=1000`;
         // A run never hidden, for its recording.
         const plain = await openTab(url, giveUpAt);
         await plain.until('the run never hidden to end', 'window.Module && document.body.dataset.state === "over"');
         const recordedPlain = await plain.evaluate('Module.renda.recorded()');
         assert.ok(keysOf(recordedPlain).some((line) => / down space$/.test(line)), recordedPlain);
         await chrome.send('Target.closeTarget', {targetId: plain.targetId});

         const game = await openTab(url, giveUpAt);
         await game.until('frame 100', 'window.Module && Module.renda.stats.frames >= 100');
         // Another tab to the front: the game's tab is hidden.
         const other = await chrome.send('Target.createTarget', {url: 'about:blank', newWindow: false});
         await chrome.send('Target.activateTarget', {targetId: other.targetId});
         await game.until('the page hidden', 'document.hidden');
         assert.equal(await game.evaluate('Module.renda.paused'), true, 'paused as it was hidden');
         const frames = await game.evaluate('Module.renda.stats.frames');
         const traced = game.lines.length;
         // The game's tab to the front again: still paused, for as long as
         // the player leaves it, here 30 display frames.
         await chrome.send('Target.activateTarget', {targetId: game.targetId});
         await game.until('the page shown again', '!document.hidden');
         await game.evaluate(`new Promise((resolve) => {
           let seen = 0;
           const tick = () => (++seen === 30 ? resolve() : requestAnimationFrame(tick));
           requestAnimationFrame(tick);
         })`);
         assert.equal(await game.evaluate('Module.renda.stats.frames'), frames, 'no frame hidden or after');
         assert.equal(await game.evaluate('Module.renda.paused'), true);
         assert.match(await game.evaluate('document.getElementById("status").textContent'), /Paused/);
         // The Pause key goes on.
         for (const type of ['keyDown', 'keyUp']) {
           await chrome.send('Input.dispatchKeyEvent', {type, key: 'Pause', code: 'Pause', windowsVirtualKeyCode: 19},
                             game.sessionId);
         }
         const trace = game.lines.slice(0, await game.lineAt('# end'));
         assert.ok(trace.length >= traced, 'nothing of the trace lost');
         const first = kept.findIndex((line, i) => trace[i] !== line);
         assert.equal(first, -1, `line ${first + 1}: kept '${kept[first]}', page '${trace[first]}'`);
         assert.equal(trace.length, kept.length);
         assert.deepEqual(keysOf(await game.evaluate('Module.renda.recorded()')), keysOf(recordedPlain));
       });
});
