// What the browser tests share: Debian's Chromium (found on PATH) driven by
// playwright-core, the site served on a port of the system's choosing, and
// the game's page as a player opens it, its console lines collected.
import {AsyncLocalStorage} from 'node:async_hooks';
import {execFile} from 'node:child_process';
import {accessSync, constants} from 'node:fs';
import {availableParallelism} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {test as nodeTest} from 'node:test';
import {promisify} from 'node:util';
import {chromium} from 'playwright-core';

import {serveSite} from './site_server.mjs';

export const kSourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const kSiteDir = process.env.RENDA98_SITE || join(kSourceDir, 'build-web');
export const kRenda98 = process.env.RENDA98 || join(kSourceDir, 'build', 'renda98');

export const run = promisify(execFile);

export function onPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    try {
      accessSync(join(dir, name), constants.X_OK);
      return join(dir, name);
    } catch {
      // not in this one
    }
  }
  throw new Error(`${name} is not on PATH (make deps installs it)`);
}

// Pages a test file drives at once: each is a Chromium drawing in software,
// so half as many as the cores this runs on (as the Makefile's JOBS counts
// them), at least one, at most two.
export const kPagesAtOnce = Math.max(1, Math.min(2, Math.floor(availableParallelism() / 2)));

// This machine's network is closed: Chromium is kept from reaching out.
export const kChromiumArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                       '--no-first-run', '--disable-quic'];

// A browser and the site; close() ends both.
export async function startBrowser() {
  const site = await serveSite(kSiteDir, join(kSourceDir, 'demos'));
  const browser = await chromium.launch({executablePath: onPath('chromium'), args: kChromiumArgs});
  return {
    browser,
    site,
    close: async () => {
      await browser.close();
      await site.close();
    },
  };
}

// Each test's waits give up a little before the test's own limit, so that
// a test that fails says what it waited for and what it saw, rather than
// being cancelled: node:test's test, its limit (options.timeout) known to
// the games it opens; a test with none gives its waits two minutes. A test
// stuck in a call to the browser that never answers (an evaluation, a
// close) gives up just before its limit too, with the last lines of each of
// its games. Every game a test opened is closed as the test ends, passed or
// failed, so that none goes on running into the tests after it.
const kReportMargin = 8_000;  // milliseconds left to say why
const kDefaultLimit = 120_000;
const kCloseLimit = 3_000;  // milliseconds a game's close is waited for at the end
const testLimits = new AsyncLocalStorage();
export function test(name, options, fn) {
  if (typeof options === 'function') [options, fn] = [{}, options];
  const limit = options.timeout ?? kDefaultLimit;
  return nodeTest(name, options, (t) => {
    const store = {giveUpAt: Date.now() + limit - kReportMargin, games: [], contexts: []};
    const closeGames = async () => {
      let timer;
      const waited = new Promise((resolve) => (timer = setTimeout(resolve, kCloseLimit)));
      await Promise.race([Promise.allSettled(store.contexts.map((context) => context.close())), waited]);
      clearTimeout(timer);
    };
    // A wait of the driver's that gave up (a locator, an event) says what
    // it waited for; the last lines of each game are added.
    const withLines = (error) => {
      if (error?.name !== 'TimeoutError' || store.games.length === 0) throw error;
      throw new Error(`${error.message}; ${store.games.map((seen) => seen()).join('; ')}`, {cause: error});
    };
    return testLimits.run(store, () => {
      if (options.timeout === undefined) return Promise.resolve().then(() => fn(t)).catch(withLines).finally(closeGames);
      let timer;
      const stuck = new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error('gave up at the test\'s limit in a call to the browser that never ' +
                                                  `answered; ${store.games.map((seen) => seen()).join('; ')}`)),
                           limit - kReportMargin / 2);
      });
      return Promise.race([fn(t), stuck]).catch(withLines).finally(() => {
        clearTimeout(timer);
        return closeGames();
      });
    });
  });
}

// The trace lines a wait that gives up shows.
const kLinesShown = 16;

// The game's page at `query` (e.g. '?trace=1'), in a context of its own
// (`contextOptions`: touch and the like; `prepare(context)` runs before the
// page opens: routes, init scripts); the browser's language is English
// unless `contextOptions` says otherwise, whatever the machine's locale.
// `lines` collects the page's console.log lines in order. Every wait on them
// gives up at the limit of the test that opened the page, saying what it
// waited for and the last lines seen.
export async function openGame(browser, site, query, contextOptions = {}, prepare = async () => {}) {
  const store = testLimits.getStore();
  const giveUpAt = store ? store.giveUpAt : Date.now() + kDefaultLimit - kReportMargin;
  const left = () => Math.max(1, giveUpAt - Date.now());
  const context = await browser.newContext({locale: 'en-US', ...contextOptions});
  if (store) store.contexts.push(context);
  // A loaded machine may take long; each wait of the driver ends on its
  // event, bounded by the test's limit: what is left of it as the wait
  // begins, kept up to date every second.
  context.setDefaultTimeout(left());
  const timeouts = setInterval(() => context.setDefaultTimeout(left()), 1000);
  timeouts.unref();
  context.on('close', () => clearInterval(timeouts));
  await prepare(context);
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  const waiters = [];
  page.on('console', (message) => {
    if (message.type() !== 'log') {
      if (message.type() === 'error') errors.push(message.text());
      return;
    }
    // The page sends its trace a display frame's lines at a time.
    for (const line of message.text().split('\n')) lines.push(line);
    for (const waiter of waiters.slice()) waiter();
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(site.url + query);
  // What a wait that gives up says: what it waited for, the last lines
  // seen, and the last of them that read the keys.
  const keyCalls = /^(kbhit|getch|pc98key) /;
  const seen = () => {
    const last = lines.slice(-kLinesShown);
    const keys = [];
    for (let i = lines.length - 1; i >= 0 && keys.length < kLinesShown / 2; --i) {
      if (keyCalls.test(lines[i])) keys.unshift(`${i}: ${lines[i]}`);
    }
    return `the last of ${lines.length} lines seen:\n  ${last.join('\n  ')}\nthe last that read the keys:\n  ` +
           `${keys.join('\n  ') || '(none)'}`;
  };
  if (store) store.games.push(seen);
  const gaveUp = (what) => new Error(`gave up waiting for ${what} at the test's limit; ${seen()}`);
  // Resolves with the index of the first line from `from` on that
  // satisfies `test(line, index)`, each line looked at once: those collected
  // so far now, each later one as it comes (a trace is tens of thousands of
  // lines). `what` says what it waits for when it gives up.
  const indexWhere = (test, what = String(test), from = 0) => new Promise((resolve, reject) => {
    let next = from;  // the first line not looked at yet
    const done = () => {
      waiters.splice(waiters.indexOf(check), 1);
      clearTimeout(timer);
    };
    const check = () => {
      for (; next < lines.length; ++next) {
        if (!test(lines[next], next)) continue;
        done();
        resolve(next);
        return;
      }
    };
    const timer = setTimeout(() => {
      done();
      reject(gaveUp(what));
    }, left());
    waiters.push(check);
    check();
  });
  const matcher = (answer) => (typeof answer === 'function' ? answer : (line) => line === answer);
  // Resolves with the first line collected that satisfies `test(line, index)`.
  const lineWhere = async (test, what = String(test)) => lines[await indexWhere(test, what)];
  // A key held until the game has taken it in: `down()`, then the game's
  // own answer `taken` awaited (the line, or the test of the line, of the
  // sample or the character that shows the key down), then `up()` and, when
  // given, `released` awaited, the game's answer to the key let go of. Each
  // answer is looked for after the last: a line written before the key came
  // is never taken for it. Resolves with the index of the last answer.
  const hold = async (down, up, taken, released = null) => {
    const from = lines.length;
    await down();
    const at = await indexWhere(matcher(taken), `${taken} once the key is down`, from);
    await up();
    if (released === null) return at;
    return indexWhere(matcher(released), `${released} once the key is let go of`, at + 1);
  };
  // Resolves with the index of the `n`-th line from `from` on that starts
  // with `call` (the game's `n`-th call of it: its samples of a key group).
  const calls = (call, n, from) => {
    let seen = 0;
    return indexWhere((line) => line.startsWith(call) && ++seen === n, `${n} more lines '${call}…' after line ${from}`,
                      from);
  };
  // Resolves once the page's own `pageFunction(arg)` is true, given up at
  // the test's limit saying `what` (and the last lines seen).
  const until = async (what, pageFunction, arg) => {
    try {
      await page.waitForFunction(pageFunction, arg, {timeout: left()});
    } catch (error) {
      if (error.name === 'TimeoutError') throw gaveUp(what);
      throw error;
    }
  };
  // Resolves once the page has shown `n` frames more than now.
  const frames = async (n) => {
    const now = await page.evaluate(() => Module.renda.stats.frames);
    await until(`${n} frames shown after frame ${now}`, (target) => Module.renda.stats.frames >= target, now + n);
  };
  return {
    context, page, lines, errors, indexWhere, lineWhere, hold, calls, until, frames,
    // Settles on the line '# end'.
    get ended() { return indexWhere((line) => line === '# end', 'the line \'# end\''); },
    close: () => context.close(),
  };
}

// An init script giving the page one gamepad, as the Gamepad API gives it
// (navigator.getGamepads stands in for the browser's): the test plugs it in
// and out, and holds and lets go of its buttons, through window.testPad.
export function testPad() {
  const buttons = Array.from({length: 17}, () => ({pressed: false, value: 0}));
  const gamepad = {index: 0, id: 'test pad', connected: false, mapping: 'standard', buttons, axes: [0, 0, 0, 0]};
  window.testPad = {
    plug(connected) {
      gamepad.connected = connected;
      const event = new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected');
      event.gamepad = gamepad;
      window.dispatchEvent(event);
    },
    set(button, pressed) {
      buttons[button] = {pressed, value: pressed ? 1 : 0};
    },
  };
  navigator.getGamepads = () => [gamepad.connected ? gamepad : null, null, null, null];
}
