// The page's side of the browser build, run before the game's module starts:
// the settings from the URL, the key script they name, the canvas, the keys
// of the keyboard and of the touch buttons, the recording of the keys played
// and the end of the run. The game's side calls into Module.renda.
Module.renda = (() => {
  'use strict';

  const screen = document.getElementById('screen');
  const status = document.getElementById('status');
  const pad = document.getElementById('pad');
  const side = document.getElementById('side');
  const download = document.getElementById('download');

  function setState(state, text) {
    document.body.dataset.state = state;
    status.textContent = text;
  }

  // ---- Settings: the program's options, as URL parameters -------------

  const kMaxScriptBytes = 64 << 20;
  const count = /^[0-9]+$/;
  const real = /^([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/;

  function readSettings(search) {
    // frames 0: no limit; only frames= ends a game the player has not ended.
    const settings = {frames: 0, fps: 60, scale: 0, aspect43: false, trace: 0, keys: '', query: search.slice(1)};
    for (const pair of new URLSearchParams(search)) {
      const name = pair[0];
      const value = pair[1];
      if (name === 'keys') {
        if (value === '') return 'keys wants a file name, not \'\'';
        settings.keys = value;
      } else if (name === 'trace') {
        if (value !== '0' && value !== '1') return `trace wants 1 or 0, not '${value}'`;
        settings.trace = Number(value);
      } else if (name === 'frames') {
        if (!count.test(value) || Number(value) < 1 || Number(value) > 1e12) {
          return `frames wants a whole number from 1 to 10^12, not '${value}'`;
        }
        settings.frames = Number(value);
      } else if (name === 'fps') {
        if (!real.test(value) || Number(value) < 1 || Number(value) > 1000) {
          return `fps wants a number from 1 to 1000, not '${value}'`;
        }
        settings.fps = Number(value);
      } else if (name === 'scale') {
        if (!count.test(value) || Number(value) < 1 || Number(value) > 16) {
          return `scale wants a whole number from 1 to 16, not '${value}'`;
        }
        settings.scale = Number(value);
      } else if (name === 'aspect') {
        if (value !== '4:3' && value !== '1:1') return `aspect wants 4:3 or 1:1, not '${value}'`;
        settings.aspect43 = value === '4:3';
      } else {
        return `unknown setting '${name}' (keys, trace, frames, fps, scale, aspect)`;
      }
    }
    return settings;
  }

  // A key script comes from this page's own site, relative to the page, and
  // is only ever read as a key script.
  async function fetchScript(file) {
    const url = new URL(file, document.baseURI);
    if (url.origin !== location.origin) throw new Error(`keys: '${file}' is not on this page's site`);
    const response = await fetch(url, {mode: 'same-origin', credentials: 'same-origin', redirect: 'error'});
    if (!response.ok) throw new Error(`keys: cannot read '${file}': ${response.status} ${response.statusText}`);
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length > kMaxScriptBytes) throw new Error(`keys: '${file}' is over 64 MiB`);
    return bytes;
  }

  // ---- The picture: sharp whole-factor scaling ------------------------

  let settings = readSettings(location.search);

  function fit() {
    const pictureHeight = settings.aspect43 ? 480 : 400;
    const ratio = window.devicePixelRatio || 1;
    const roomX = document.documentElement.clientWidth - 16;
    const roomY = window.innerHeight - (pad.hidden ? 0 : pad.offsetHeight) - side.offsetHeight - 24;
    const factor = settings.scale ||
        Math.floor(Math.min((roomX * ratio) / 640, (roomY * ratio) / pictureHeight));
    // Too small a window for factor 1: the largest picture of the same shape.
    const size = factor >= 1 ? factor / ratio : Math.max(0.1, Math.min(roomX / 640, roomY / pictureHeight));
    screen.style.width = `${640 * size}px`;
    screen.style.height = `${pictureHeight * size}px`;
  }

  // ---- Keys ------------------------------------------------------------

  // What the game's side takes in, three numbers a key: the kind (as the
  // backend's PageKey), the key, the character the layout types.
  const kHostPress = 0, kHostRepeat = 1, kHostRelease = 2, kTouchPress = 3, kTouchRelease = 4, kReleaseAll = 5;
  const queue = [];
  const usages = new Map();     // KeyboardEvent.code -> USB HID usage
  const touchKeys = new Map();  // key-script name -> index
  // Keys that would scroll the page or move its focus instead of playing.
  const kPageKeys = new Set(['Space', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown',
                             'Home', 'End', 'Backspace']);
  const kNamedChars = {Backspace: 8, Tab: 9, Enter: 13, Escape: 27, Delete: 127};

  // What the layout types: the key's character when it is one of printable
  // ASCII, or the code of Backspace, Tab, Return, ESC and Delete; -1 for none.
  function layoutChar(event) {
    if (event.key.length === 1) {
      const c = event.key.charCodeAt(0);
      return c >= 32 && c < 127 ? c : -1;
    }
    return event.key in kNamedChars ? kNamedChars[event.key] : -1;
  }

  function hostKey(kind, event) {
    if (kPageKeys.has(event.code) && !event.ctrlKey && !event.metaKey) event.preventDefault();
    queue.push(kind, usages.has(event.code) ? usages.get(event.code) : 0, kind === kHostRelease ? -1 : layoutChar(event));
  }

  window.addEventListener('keydown', (event) => hostKey(event.repeat ? kHostRepeat : kHostPress, event));
  window.addEventListener('keyup', (event) => hostKey(kHostRelease, event));
  // No key stays down while the page has no keyboard.
  const releaseAll = () => {
    queue.push(kReleaseAll, 0, -1);
    for (const button of pad.querySelectorAll("button[data-key]")) button.held.clear();
  };
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => document.hidden && releaseAll());

  // Touch buttons: each is held while any finger (or pointer) is on it.
  function bindPad() {
    for (const button of pad.querySelectorAll('button[data-key]')) {
      button.held = new Set();
      const index = () => touchKeys.get(button.dataset.key);
      const press = (event) => {
        event.preventDefault();
        button.setPointerCapture(event.pointerId);
        if (button.held.size === 0 && index() !== undefined) queue.push(kTouchPress, index(), -1);
        button.held.add(event.pointerId);
      };
      const release = (event) => {
        if (!button.held.delete(event.pointerId) || button.held.size > 0) return;
        if (index() !== undefined) queue.push(kTouchRelease, index(), -1);
      };
      button.addEventListener('pointerdown', press);
      button.addEventListener('pointerup', release);
      button.addEventListener('pointercancel', release);
      button.addEventListener('lostpointercapture', release);
      button.addEventListener('contextmenu', (event) => event.preventDefault());
    }
    pad.hidden = !(navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches);
  }

  // ---- The recording ----------------------------------------------------

  const recording = [];
  download.addEventListener('click', () => {
    const url = URL.createObjectURL(new Blob([recording.join('\n') + '\n'], {type: 'text/plain'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = 'renda98.keys';
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 0);
    download.blur();  // Space and Return are the game's, not the button's
  });

  // ---- Measured figures, for the page's own performance checks -----------

  const stats = {firstFrameAt: 0, frames: 0, presents: 0, firstShown: 0, lastShown: 0, workTotal: 0, workMax: 0};

  // ---- Start -------------------------------------------------------------

  bindPad();
  if (typeof settings === 'string') {
    Module.noInitialRun = true;
    setState('error', settings);
    console.error(`renda98: ${settings}`);
  } else {
    setState('loading', 'Loading…');
    fit();
    window.addEventListener('resize', fit);
    if (settings.keys) {
      Module.preRun = [() => {
        addRunDependency('keys');
        fetchScript(settings.keys).then((bytes) => {
          renda.script = bytes;
          removeRunDependency('keys');
        }, (error) => renda.fail(error.message));
      }];
    }
  }

  let context = null;
  let image = null;

  const renda = {
    settings,
    script: null,
    stats,
    openCanvas(rgba, bytes) {
      context = screen.getContext('2d', {alpha: false});
      if (!context) return false;
      // The game writes its pixels straight into the ImageData's memory.
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, bytes), 640, 400);
      return true;
    },
    bindCode(code, usage) { usages.set(code, usage); },
    bindTouchKey(name, index) { touchKeys.set(name, index); },
    // The page of page flip `flip` (the game's frames so far) is on the canvas.
    present(frameStart, work, flip) {
      context.putImageData(image, 0, 0);
      if (stats.frames === 0) {
        stats.firstFrameAt = performance.now();
        stats.firstShown = frameStart;
        setState('running', settings.keys ? `Replaying ${settings.keys}` : '');
      }
      stats.frames = flip;
      stats.presents += 1;
      stats.lastShown = frameStart;
      stats.workTotal += work;
      stats.workMax = Math.max(stats.workMax, work);
    },
    takeKeys(out, max) {
      const n = Math.min(max, queue.length / 3);
      for (let i = 0; i < 3 * n; ++i) HEAP32[(out >> 2) + i] = queue[i];
      queue.splice(0, 3 * n);
      return n;
    },
    record(line) { recording.push(line); },
    fail(message) {
      setState('error', message);
      console.error(`renda98: ${message}`);
    },
    end() {
      console.log('# end');
      setState('over', 'Game over. Reload the page to play again.');
    },
  };
  return renda;
})();
