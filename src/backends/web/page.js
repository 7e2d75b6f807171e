// The page's side of the browser build, run before the game's module starts:
// the settings from the URL, the key script they name, the canvas, the keys
// of the keyboard and of the touch buttons, the recording of the keys played,
// the end of a run and the start of the next. The game's side calls into
// Module.renda; the page's other scripts (scores.js and layout.js, built into
// the module's script after this one, and those of later.js: about.js,
// gamepad.js, replay.js and the rest) hook into it.
Module.renda = (() => {
  'use strict';

  const screen = document.getElementById('screen');
  const status = document.getElementById('status');
  const pad = document.getElementById('pad');
  const download = document.getElementById('download');
  const again = document.querySelector('button[data-action=again]');
  const text = Module.texts.text;

  // What the status says: the state's words, then the lines the page's
  // scripts add after them, by who adds them. Each is a string, or a
  // function that gives it in the page's language, said again in the new
  // language when the player switches.
  let stateWords = '';
  const notes = new Map();
  const inWords = (words) => (typeof words === 'function' ? words() : words);
  function showStatus() {
    status.textContent = [stateWords, ...notes.values()].map(inWords).filter((part) => part).join(' ');
    status.title = status.textContent;
  }
  function setState(state, words) {
    document.body.dataset.state = state;
    stateWords = words;
    showStatus();
  }
  Module.texts.onChange(showStatus);

  // ---- Settings: the program's options, as URL parameters -------------

  // The program's own options the page takes, handed to its option parser
  // as --NAME=VALUE (their ranges and messages are the program's; the
  // program's option table in the page holds these alone, kPageOptions in
  // program/options.cpp); trace is the page's own: 1 writes the trace on the
  // console.
  const kOptions = ['keys', 'frames', 'fps', 'scale', 'aspect', 'map', 'run-ahead'];
  const kMaxScriptBytes = 64 << 20;
  const kSavedMaps = 'renda98.map';

  // The player's own keys kept by the page (settings.js), as map= values.
  function savedMaps() {
    try {
      const maps = JSON.parse(localStorage.getItem(kSavedMaps) || '[]');
      return Array.isArray(maps) ? maps.filter((map) => typeof map === 'string') : [];
    } catch {
      return [];
    }
  }

  // The run-ahead chosen in the settings panel (settings.js): 1 to 4, or
  // none; the page's address can still give its own.
  function savedRunAhead() {
    const ahead = localStorage.getItem('renda98.run-ahead');
    return /^[1-4]$/.test(ahead ?? '') ? ahead : '';
  }

  function readSettings(search) {
    const settings = {trace: 0, keys: '', fps: 60, scale: 0, aspect43: false, options: [], query: search.slice(1)};
    for (const map of savedMaps()) settings.options.push(`--map=${map}`);
    if (savedRunAhead()) settings.options.push(`--run-ahead=${savedRunAhead()}`);
    for (const pair of new URLSearchParams(search)) {
      const name = pair[0];
      const value = pair[1];
      if (name === 'trace') {
        if (value !== '0' && value !== '1') return text('badTrace', value);
        settings.trace = Number(value);
      } else if (kOptions.includes(name)) {
        settings.options.push(`--${name}=${value}`);
        // What the layout and the scores need before the program has read them.
        if (name === 'keys') settings.keys = value;
        if (name === 'scale' && /^[0-9]+$/.test(value)) settings.scale = Number(value);
        if (name === 'aspect') settings.aspect43 = value === '4:3';
        if (name === 'fps' && Number(value) > 0) settings.fps = Number(value);  // for the page's figures
      } else {
        return text('unknownSetting', name, [...kOptions, 'trace'].join(', '));
      }
    }
    return settings;
  }

  // A key script comes from this page's own site, relative to the page, and
  // is only ever read as a key script, and never more than 64 MiB of it: a
  // longer one is refused by its length when the server gives it, else when
  // the reading reaches the limit.
  async function fetchScript(file) {
    const url = new URL(file, document.baseURI);
    if (url.origin !== location.origin) throw new Error(text('keysOffSite', file));
    let response;
    try {
      response = await fetch(url, {mode: 'same-origin', credentials: 'same-origin', redirect: 'manual'});
    } catch (error) {
      throw new Error(text('keysUnread', file, error.message));
    }
    if (response.type === 'opaqueredirect') {
      throw new Error(text('keysMoved', file));
    }
    if (!response.ok) throw new Error(text('keysUnread', file, `${response.status} ${response.statusText}`));
    if (/^text\/html\b/.test(response.headers.get('Content-Type') || '')) {
      throw new Error(text('keysWebPage', file));
    }
    const tooLong = new Error(text('keysTooLong', file));
    const length = Number(response.headers.get('Content-Length'));
    if (!response.headers.get('Content-Encoding') && length > kMaxScriptBytes) {
      response.body.cancel();
      throw tooLong;
    }
    return readLimited(response.body, kMaxScriptBytes, tooLong);
  }

  // The bytes of `body`, or `tooLong` thrown once there are more than `limit`.
  async function readLimited(body, limit, tooLong) {
    const reader = body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        reader.cancel();
        throw tooLong;
      }
      chunks.push(value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // ---- A replay link: the key script in the address's fragment ----------

  // #replay= and the key script's bytes, compressed with raw DEFLATE and
  // written in base64url without padding: a link to the page that replays a
  // session, made by the page (share.js) and by the window's --share. Read
  // with the same limit as keys=; what does not decompress is refused, and
  // what does is parsed as any key script is.
  const kReplayLink = '#replay=';
  async function linkScript(fragment) {
    const written = fragment.slice(kReplayLink.length);
    const damaged = new Error(text('badLink'));
    if (!/^[A-Za-z0-9_-]+$/.test(written) || written.length % 4 === 1) throw damaged;
    const base64 = written.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (written.length % 4)) % 4);
    const compressed = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const stream = new Blob([compressed]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    try {
      return await readLimited(stream, kMaxScriptBytes, new Error(text('longLink')));
    } catch (error) {
      throw error.message === text('longLink') ? error : damaged;
    }
  }

  // Bytes as a replay link's fragment (#replay=...).
  async function replayFragment(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const compressed = new Uint8Array(await new Response(stream).arrayBuffer());
    let binary = '';
    for (let i = 0; i < compressed.length; i += 0x8000) {
      binary += String.fromCharCode(...compressed.subarray(i, i + 0x8000));
    }
    return kReplayLink + btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  let settings = readSettings(location.search);
  // The page opened on a replay (keys=, a replay link), not on a game to play.
  const linked = location.hash.startsWith(kReplayLink);
  const replayAsked = typeof settings !== 'string' && (Boolean(settings.keys) || linked);

  // ---- Keys ------------------------------------------------------------

  // What the game's side takes in, three numbers a key: the kind (as the
  // backend's WebKey), the key, the character the layout types; the queue
  // keeps a fourth, when the key came (the event's own time, never later
  // than its handling), for the game's frame whose period it came in.
  const kHostPress = 0, kHostRepeat = 1, kHostRelease = 2, kTouchPress = 3, kTouchRelease = 4, kReleaseAll = 5,
        kKeyDown = 6, kKeyUp = 7;
  const queue = [];
  let takenUntil = -Infinity;  // the last frame's deadline keys were taken by
  // A key that came in the period of a frame already run (the browser
  // handed it over late, a busy machine's) goes to the next frame, and
  // counts in the figures.
  function enqueue(kind, key, char, event = null) {
    const at = Math.min(event ? event.timeStamp : Infinity, performance.now());
    if (at <= takenUntil) stats.keysLate += 1;
    queue.push(kind, key, char, at);
  }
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
    enqueue(kind, usages.has(event.code) ? usages.get(event.code) : 0, kind === kHostRelease ? -1 : layoutChar(event),
            event);
  }

  // A key is the game's only where the player's focus is on no control of
  // the page: a focused button, box, menu or file picker keeps its keys, and
  // the browser keeps its shortcuts (Ctrl, Alt or Meta held) and Tab. A key
  // whose press went elsewhere is let go of elsewhere too; one pressed for
  // the game is let go of in the game wherever the focus has gone since.
  const pressedForGame = new Set();  // KeyboardEvent.code
  function forTheGame(event) {
    const focused = event.target;
    const onControl = focused instanceof Element && focused !== document.body && focused !== document.documentElement;
    return !onControl && !event.ctrlKey && !event.altKey && !event.metaKey && event.key !== 'Tab';
  }
  window.addEventListener('keydown', (event) => {
    if (event.code === 'Pause' && !event.repeat && forTheGame(event)) {
      event.preventDefault();
      setPaused(!paused);
      return;
    }
    if (paused || (event.repeat ? !pressedForGame.has(event.code) : !forTheGame(event))) return;
    pressedForGame.add(event.code);
    hostKey(event.repeat ? kHostRepeat : kHostPress, event);
  });
  window.addEventListener('keyup', (event) => {
    if (pressedForGame.delete(event.code)) hostKey(kHostRelease, event);
  });
  // A control the mouse or a finger used gives the keys back to the game;
  // one the keyboard used keeps the focus, as the player is moving through
  // the page's controls.
  function letGo(control) {
    if (!control.matches(':focus-visible')) control.blur();
  }
  // No key stays down while the page has no keyboard.
  const releaseAll = (event) => {
    pressedForGame.clear();
    enqueue(kReleaseAll, 0, -1, event);
    for (const button of pad.querySelectorAll('button[data-key]')) {
      button.held.clear();
      button.classList.remove('held');
    }
  };
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => document.hidden && releaseAll());

  // ---- Pause: the pause button or key, or the page hidden ----------------

  // While paused the game runs no frame and takes no key, so a run with
  // pauses is the run without them; the keys held as it pauses are let go
  // of. A page hidden pauses and stays paused until the player goes on.
  let paused = false;
  const pauseButton = document.querySelector('button[data-action=pause]');
  function setPaused(on) {
    if (on === paused) return;
    paused = on;
    if (on) releaseAll();
    pauseButton.setAttribute('aria-pressed', String(on));
    renda.showNote(on ? () => text('paused') : '', 'pause');
  }
  pauseButton.addEventListener('click', () => {
    setPaused(!paused);
    letGo(pauseButton);
  });
  document.addEventListener('visibilitychange', () => document.hidden && running && setPaused(true));

  // Touch buttons: each is held while any finger (or pointer) is on it.
  function bindPad() {
    for (const button of pad.querySelectorAll('button[data-key]')) {
      button.held = new Set();
      const index = () => touchKeys.get(button.dataset.key);
      const press = (event) => {
        event.preventDefault();
        button.setPointerCapture(event.pointerId);
        if (button.held.size === 0 && index() !== undefined) enqueue(kTouchPress, index(), -1, event);
        button.held.add(event.pointerId);
        button.classList.add('held');
      };
      const release = (event) => {
        if (!button.held.delete(event.pointerId) || button.held.size > 0) return;
        button.classList.remove('held');
        if (index() !== undefined) enqueue(kTouchRelease, index(), -1, event);
      };
      button.addEventListener('pointerdown', press);
      button.addEventListener('pointerup', release);
      button.addEventListener('pointercancel', release);
      button.addEventListener('lostpointercapture', release);
      button.addEventListener('contextmenu', (event) => event.preventDefault());
    }
  }

  // ---- The recording ----------------------------------------------------

  let recording = [];
  download.addEventListener('click', () => {
    const url = URL.createObjectURL(new Blob([recording.join('\n') + '\n'], {type: 'text/plain'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = 'renda98.keys';
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 0);
    letGo(download);
  });

  // ---- The game's standard output: the trace, with trace=1 ----------------

  // Its lines go to the console as a display frame's worth at a time, one
  // console.log for all of them: a message a line is thousands a second,
  // more than the console and whoever reads it keep up with.
  const printed = [];
  function printLines() {
    if (printed.length === 0) return;
    console.log(printed.join('\n'));
    printed.length = 0;
  }
  Module.print = (line) => {
    if (printed.length === 0) queueMicrotask(printLines);
    printed.push(line);
  };

  // ---- Measured figures, for the page's own performance checks -----------

  const stats = {firstFrameAt: 0, frames: 0, presents: 0, firstShown: 0, lastShown: 0, workTotal: 0, workMax: 0,
                 drawTotal: 0, keysLate: 0};

  // ---- What waits for the first frame ------------------------------------

  // The page's own panels are made once the game's first frame is on the
  // screen (or the page has failed without one), so that their layout does
  // not hold it back: after the next paint, each in a task of its own.
  let firstFrameOut = false;
  const afterFirstFrame = [];
  function firstFrameDone() {
    firstFrameOut = true;
    const waiting = afterFirstFrame.splice(0);
    if (waiting.length === 0) return;
    requestAnimationFrame(() => {
      for (const run of waiting) setTimeout(run, 0);
    });
  }

  // The words of the bar and the touch buttons are laid out once the first
  // frame is on the screen, or once loading has taken long enough to say
  // so: a quick load shows no flash of "Loading…", and the page's first
  // text layout (its fonts found and read) stays out of the first frame's
  // way.
  const kSayLoadingAfter = 250;  // milliseconds
  const showControls = () => document.body.classList.add('controls-shown');
  const sayLoading = setTimeout(showControls, kSayLoadingAfter);
  afterFirstFrame.push(() => {
    clearTimeout(sayLoading);
    showControls();
  });
  // The rest of the page's scripts (its help and settings, gamepads,
  // replays from a file, the screen reader's words, sharing, the offline
  // copy), all in later.js, are asked for once the first frame is on the
  // screen: before it, they would share the network and the main thread
  // with what it needs.
  afterFirstFrame.push(() => {
    const later = document.createElement('script');
    later.src = 'later.js';
    document.body.append(later);
  });

  // ---- Start -------------------------------------------------------------

  bindPad();
  // Every abort of the module (a .wasm missing or refused, memory run out)
  // is shown, not left at "Loading…".
  Module.onAbort = (what) => renda.fail(text('stopped', String(what)));
  // A page left while its module is on its way has that load cut short by
  // the browser: no failure of the game's, and nothing to say on the way out.
  let leaving = false;
  window.addEventListener('pagehide', () => (leaving = true));
  window.addEventListener('pageshow', () => (leaving = false));
  const loadFailed = (error) => {
    if (!leaving) renda.fail(text('stopped', String(error && error.message || error)));
  };
  // The module, compiled as it came in (index.html), instantiated here.
  Module.instantiateWasm = (imports, receive) => {
    window.rendaModule.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receive(instance), loadFailed);
    return {};
  };
  // The module's fetch failing outright (no network, refused) aborts nothing.
  window.addEventListener('unhandledrejection', (event) => {
    if (!ready) loadFailed(event.reason);
  });
  if (typeof settings === 'string') {
    Module.noInitialRun = true;
    setState('error', settings);
    console.error(`renda98: ${settings}`);
    firstFrameDone();
  } else {
    setState('loading', () => text('loading'));
    // A replay link plays in place of keys=.
    if (replayAsked) {
      Module.preRun = [() => {
        addRunDependency('keys');
        (linked ? linkScript(location.hash) : fetchScript(settings.keys)).then((bytes) => {
          renda.script = bytes;
          scriptWords = linked ? () => text('linkName') : settings.keys;
          renda.scriptName = inWords(scriptWords);
          removeRunDependency('keys');
        }, (error) => renda.fail(error.message));
      }];
    }
  }

  let context = null;
  let image = null;
  let canvasAt = 0;
  let canvasBytes = 0;
  let lastDrawn = 0;  // the page's drawing of the frame shown last, in milliseconds
  let running = false;
  let ready = false;  // the module is loaded and its runtime up
  Module.onRuntimeInitialized = () => (ready = true);
  // The program's messages in the page's language, from the next one said
  // (a replay refused while a run is on, too); its main takes the language
  // the page shows as it starts.
  Module.texts.onChange(() => ready && Module._renda98_language_changed());
  let nextRun = null;  // what starts once the run on now has ended
  let keysChanged = false;  // the player's keys saved anew while a run is on

  let scriptWords = '';  // the replay's name, as renda.scriptName but in the page's language
  // The run on replays another's session, a replay link or a file watched:
  // its challenges are the game's to show, not the player's own to keep
  // (keys=, the site's own script, is kept as --keys is with --scores).
  let watched = linked;

  // A new run from the title, as a fresh start of the program: with `script`
  // (bytes, named `name`, a string or a function of the page's language) a
  // replay of it, another's session when `others`, else played live.
  function startRun(script, name, others = false) {
    settings.options = readSettings(location.search).options;  // the player's keys as saved now
    Object.assign(renda.scene, {title: false, mode: 0, played: 0, screen: 0});
    renda.script = script;
    watched = others;
    scriptWords = name;
    renda.scriptName = inWords(name);
    renda.stopAsked = false;
    recording = [];
    keysChanged = false;
    setPaused(false);
    download.hidden = true;
    again.hidden = true;
    Object.assign(stats, {firstFrameAt: 0, frames: 0, presents: 0, firstShown: 0, lastShown: 0, workTotal: 0,
                          workMax: 0, drawTotal: 0, keysLate: 0});
    lastDrawn = 0;
    setState('loading', () => text('loading'));
    running = true;
    for (const hook of renda.hooks.start) hook();
    callMain();
  }

  again.addEventListener('click', () => {
    letGo(again);
    startRun(null, '');
  });

  // A replay link opened in a page already open (its fragment changed, no
  // reload) replays as a link freshly opened does; one that holds no key
  // script is refused beside the state, and the run on goes on.
  window.addEventListener('hashchange', async () => {
    if (!location.hash.startsWith(kReplayLink)) return;
    // A page that can start no run (it refused the link it was opened
    // with) opens afresh on the new one.
    if (!renda.canStart()) {
      location.reload();
      return;
    }
    let script;
    try {
      script = await linkScript(location.hash);
    } catch (error) {
      refuse(error.message);
      return;
    }
    const reason = renda.checkKeys(script);
    if (reason) {
      refuse(() => text('keysRefused', text('linkName'), reason));
      return;
    }
    renda.showNote('', 'replay');
    startNext(script, () => text('linkName'), true);
  });
  // A replay asked for and refused: the reason (a string or a function of
  // the page's language) beside the state, the run on or over left as it was.
  function refuse(reason) {
    renda.showNote(reason, 'replay');
    console.error(`renda98: ${inWords(reason)}`);
  }

  // A new run from the title: at once when no run is on, else once the run
  // on now has ended, at its next poll of the keys.
  function startNext(script, name, others = false) {
    if (ready && !running) {
      startRun(script, name, others);
    } else {
      nextRun = {script, name, others};
      renda.stopAsked = true;
    }
  }

  const renda = {
    settings,
    replayAsked,
    savedMaps,
    savedRunAhead,
    script: null,
    scriptName: '',
    stats,
    stopAsked: false,
    get paused() { return paused; },
    get watched() { return watched; },
    // What the page's other scripts run at each frame shown (given the rows
    // that changed, as present's), at each end, as each new run starts after
    // the first, to add their settings to the page's (given the settings'
    // element), and as the game's scene changes (renda.scene).
    hooks: {present: [], end: [], start: [], settings: [], scene: []},
    // Where the game is, as its side tells (web_scores.cpp): the title on
    // or not, the mode (0 Space, 1 keypad 1 and 2 in turn), the challenges
    // finished in this run and the screen on (an index of kScreens).
    scene: {title: false, mode: 0, played: 0, screen: 0},
    kScreens: ['none', 'title', 'level', 'charge', 'flight', 'retry'],
    sceneChanged(title, mode, played, screen) {
      Object.assign(renda.scene, {title, mode, played, screen});
      for (const hook of renda.hooks.scene) hook();
    },
    openCanvas(rgba, bytes) {
      context = screen.getContext('2d', {alpha: false});
      if (!context) return false;
      running = true;
      canvasAt = rgba;
      canvasBytes = bytes;
      image = null;
      return true;
    },
    bindCode(code, usage) { usages.set(code, usage); },
    bindTouchKey(name, index) { touchKeys.set(name, index); },
    // What a pad's button (by its number in the standard gamepad) stands for:
    // the PC-98 key of scan code `scan` typing `code`; none for kNoScan.
    padKeys: new Map(),
    bindPadButton(button, scan, code) { renda.padKeys.set(button, scan < 0 ? null : {scan, code}); },
    // The page of page flip `flip` (the game's frames so far) is in the
    // ImageData, changed since the last in rows `first` to `end` - 1 (none
    // where `end` is not past `first`): those go to the canvas.
    present(frameStart, work, flip, first, end) {
      // The game writes its pixels straight into the ImageData's memory; a
      // grown memory is a new buffer, and the ImageData is made anew over it.
      if (!image || image.data.buffer !== HEAPU8.buffer) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, canvasAt, canvasBytes), 640, 400);
      }
      const drawing = performance.now();
      if (end > first) context.putImageData(image, 0, 0, 0, first, 640, end - first);
      for (const hook of renda.hooks.present) hook(first, end);
      const drawn = performance.now() - drawing;
      stats.drawTotal += drawn;
      if (stats.frames === 0) {
        stats.firstFrameAt = performance.now();
        firstFrameDone();
        stats.firstShown = frameStart;
        setState('running', renda.scriptName ? () => text('replaying', inWords(scriptWords)) : '');
      }
      stats.frames = flip;
      stats.presents += 1;
      stats.lastShown = frameStart;
      // `work`, the last display frame's time, holds its drawing here: the
      // game's own time is the rest.
      const own = Math.max(0, work - lastDrawn);
      lastDrawn = drawn;
      stats.workTotal += own;
      stats.workMax = Math.max(stats.workMax, own);
    },
    // Up to `max` of the keys queued that came by `until`, in the order
    // they came, three numbers each at `out`; how many.
    takeKeys(out, max, until) {
      let n = 0;
      for (; n < max && 4 * n < queue.length && queue[4 * n + 3] <= until; ++n) {
        for (let i = 0; i < 3; ++i) HEAP32[(out >> 2) + 3 * n + i] = queue[4 * n + i];
      }
      queue.splice(0, 4 * n);
      takenUntil = Math.max(takenUntil, until);
      return n;
    },
    // A PC-98 key ({scan, code}) going down or up, from a source other than
    // the keyboard and the touch buttons (a gamepad).
    pressKey(key, down) { enqueue(down ? kKeyDown : kKeyUp, key.scan, key.code); },
    // The key script of the run so far, as Download keys gives it.
    recorded() { return recording.join('\n') + '\n'; },
    // A link to this page that replays `script` (a string or bytes).
    async replayLink(script) {
      const bytes = typeof script === 'string' ? new TextEncoder().encode(script) : script;
      return new URL(location.pathname + await replayFragment(bytes), location.origin).href;
    },
    record(line) {
      recording.push(line);
      // A key played, not the comments above them nor the run's end below.
      if (!line.startsWith('#') && !/^\d+ end$/.test(line)) download.hidden = false;
    },
    fail(message) {
      firstFrameDone();
      printLines();
      running = false;
      again.hidden = true;
      setState('error', message);
      console.error(`renda98: ${message}`);
    },
    end() {
      running = false;
      printLines();
      console.log('# end');
      for (const hook of renda.hooks.end) hook();
      if (nextRun) {
        const run = nextRun;
        nextRun = null;
        // The next run starts outside the one ending, once it has returned.
        setTimeout(() => startRun(run.script, run.name, run.others), 0);
        return;
      }
      again.hidden = false;
      setState('over', () => text('over'));
    },
    // A replay of `script`, a file another played, from the title.
    replay(script, name) { startNext(script, name, true); },
    // The player's keys as saved now, from the next key taken in: every key
    // held is let go of first, as it was pressed with the keys before.
    useSavedKeys() {
      settings.options = readSettings(location.search).options;
      releaseAll();
      keysChanged = true;
    },
    takeKeysChanged() {
      const changed = keysChanged;
      keysChanged = false;
      return changed;
    },
    // Why the bytes `script` do not parse as a key script, as a run would
    // read them; '' when they do, or before the module is up to say.
    checkKeys(script) {
      if (!ready) return '';
      renda.checking = script;
      Module._renda98_check_keys();
      renda.checking = null;
      return renda.checked;
    },
    // A new run played live from the title, with the player's keys as saved
    // now (settings.js, once new keys are chosen at the first title).
    restart() { startNext(null, ''); },
    // Runs `run` once the first frame is out, or the page has failed
    // without one: at once (in a task of its own) when that has happened.
    afterFirstFrame(run) {
      if (firstFrameOut) setTimeout(run, 0);
      else afterFirstFrame.push(run);
    },
    // Whether a run can still start here: not once the page's settings or
    // the module itself have failed.
    canStart() { return ready || document.body.dataset.state === 'loading'; },
    // The line a script adds after the state's own (a string, or a function
    // that gives it in the page's language), in place of the one it added
    // last: the layout's (a scale too big), unless `from` names another.
    showNote(line, from = 'layout') {
      notes.set(from, line);
      showStatus();
    },
    letGo,
    refuse,
    text,
  };
  return renda;
})();
