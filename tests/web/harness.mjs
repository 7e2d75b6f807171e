// What the browser tests share: Debian's Chromium (found on PATH) driven by
// playwright-core, the site served on a port of the system's choosing, and
// the game's page as a player opens it, its console lines collected.
import {execFile} from 'node:child_process';
import {accessSync, constants} from 'node:fs';
import {availableParallelism} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';
import {chromium} from 'playwright-core';

import {serveSite} from './site_server.mjs';

export const kSourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const kSiteDir = process.env.RENDA98_SITE || join(kSourceDir, 'build-web');
export const kRenda98 = process.env.RENDA98 || join(kSourceDir, 'build', 'renda98');

export const run = promisify(execFile);

function onPath(name) {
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
const kChromiumArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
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

// The game's page at `query` (e.g. '?trace=1'), in a context of its own
// (`contextOptions`: touch and the like; `prepare(context)` runs before the
// page opens: routes, init scripts); the browser's language is English
// unless `contextOptions` says otherwise, whatever the machine's locale.
// `lines` collects the page's console.log lines in order; `ended` settles on
// the line '# end'.
export async function openGame(browser, site, query, contextOptions = {}, prepare = async () => {}) {
  const context = await browser.newContext({locale: 'en-US', ...contextOptions});
  // A loaded machine may take long; each wait ends on its event, bounded by this.
  context.setDefaultTimeout(120_000);
  await prepare(context);
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  const waiters = [];
  let endSeen;
  const ended = new Promise((resolve) => (endSeen = resolve));
  page.on('console', (message) => {
    if (message.type() !== 'log') {
      if (message.type() === 'error') errors.push(message.text());
      return;
    }
    // The page sends its trace a display frame's lines at a time.
    for (const line of message.text().split('\n')) {
      lines.push(line);
      if (line === '# end') endSeen();
    }
    for (const waiter of waiters.slice()) waiter();
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(site.url + query);
  // Resolves once a collected line satisfies `test(line, index)`, each
  // line looked at once: those collected so far now, each later one as it
  // comes (a trace is tens of thousands of lines).
  const lineWhere = (test) => new Promise((resolve) => {
    let next = 0;  // the first line not looked at yet
    const check = () => {
      for (; next < lines.length; ++next) {
        if (!test(lines[next], next)) continue;
        waiters.splice(waiters.indexOf(check), 1);
        resolve(lines[next]);
        return;
      }
    };
    waiters.push(check);
    check();
  });
  // With trace=1: resolves once the trace has `n` page flips more than now,
  // counted from the lines as they come, without asking the page (whose
  // every trace line is a console message, on a busy machine slow to answer).
  const flips = (n) => {
    const from = lines.length;
    let seen = 0;
    return lineWhere((line, i) => i >= from && line.startsWith('setvisualpage ') && ++seen === n);
  };
  // Resolves once the page has shown `n` frames more than now.
  const frames = async (n) => {
    const now = await page.evaluate(() => Module.renda.stats.frames);
    await page.waitForFunction((target) => Module.renda.stats.frames >= target, now + n, {polling: 'raf'});
  };
  return {context, page, lines, errors, ended, lineWhere, flips, frames, close: () => context.close()};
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
