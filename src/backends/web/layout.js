// The picture as large as the room beside or above the buttons allows, and
// always sharp: a whole number of device pixels a game pixel where that
// fills at least 90 % of the room, else a whole-factor copy scaled smoothly
// (sharp bilinear), so no row or column of the game vanishes or doubles
// unevenly. Also the touch buttons' showing and the fullscreen button.
(() => {
  'use strict';
  const renda = Module.renda;
  const game = document.getElementById('game');
  const stage = document.getElementById('stage');
  const screen = document.getElementById('screen');
  const view = document.getElementById('view');
  const pad = document.getElementById('pad');
  const kWholeEnough = 0.9;

  // The view's canvas is the game's canvas copied at a whole factor without
  // smoothing, the first at or above the picture's size across and down;
  // the browser's compositor draws it at the picture's size, smoothly where
  // that is not the copy's own: each device pixel takes its game pixel's
  // colour, blending with the next only within a device pixel of their
  // edge (sharp bilinear; at a whole factor, exactly the game's pixels).
  // Each frame copies again only the rows that changed, and nothing of the
  // page's own scripts scales the picture. The copy is drawn where it is
  // shown (desynchronized): a frame hands the compositor no copy of the
  // whole canvas, only what it drew.
  const picture = (() => {
    const context = view.getContext('2d', {alpha: false, desynchronized: true});
    let down = 1;  // the copy's pixels a game pixel, down
    // Until the game's first frame its canvas is black, as a view just
    // sized is: nothing to draw.
    let framed = false;
    return {
      // The copy for a picture of `width` x `height` device pixels.
      resize(width, height) {
        const across = Math.max(1, Math.ceil(width / 640));
        down = Math.max(1, Math.ceil(height / 400));  // the game's 400 rows, at 4:3 too
        if (view.width !== 640 * across || view.height !== 400 * down) {
          view.width = 640 * across;
          view.height = 400 * down;
        }
        // A canvas's size set anew resets its drawing state.
        context.imageSmoothingEnabled = false;
        view.style.imageRendering = view.width === width && view.height === height ? 'pixelated' : 'auto';
        if (framed) this.draw(0, 400);
      },
      // Game rows `first` to `end` - 1 drawn again.
      draw(first, end) {
        framed = true;
        context.drawImage(screen, 0, first, 640, end - first, 0, first * down, view.width, (end - first) * down);
      },
    };
  })();

  // The fewest CSS pixels that are whole device pixels (8 at a ratio of
  // 2.625); 1 where that would take more than 8.
  function wholeDeviceStep(ratio) {
    for (let step = 1; step <= 8; ++step) {
      if (Math.abs(step * ratio - Math.round(step * ratio)) < 1e-6) return step;
    }
    return 1;
  }

  // ---- The first visit's how to play (about.js) ------------------------
  // It has a room of its own beside the picture or below it, kept from the
  // page's first layout on, before its words come: nothing on the screen
  // moves as they do, and it never lies over the game's own texts. The
  // picture keeps its size where the room it leaves is enough, and is made
  // smaller only where not (beside or below, whichever leaves it larger).
  // Closed, the picture has the whole room again.
  const kHintSeen = 'renda98.hintSeen';
  const kHintBeside = 240;   // CSS pixels across, beside the picture
  const kHintBelow = 720;    // across below it, at the least where there is room
  const kHintGap = 8;
  const kHintWords = 1400;   // the longer language's words on one line, in CSS pixels
  const kHintLine = 21;      // a line of them, 14.4 px type at 1.4
  const kHintPadding = 50;   // across: the padding and the close button's room
  const kHintFrame = 18;     // down: the padding and the border
  let hintRoom = false;
  try {
    hintRoom = localStorage.getItem(kHintSeen) !== 'yes';
  } catch {
    // storage refused: no hint, rather than one at every visit
  }
  // A replay is watched, not played.
  hintRoom = hintRoom && typeof renda.settings !== 'string' && !renda.replayAsked;

  // The hint's height below the picture, `width` CSS pixels across.
  const hintHeight = (width) => kHintFrame + kHintLine * Math.ceil(kHintWords / Math.max(1, width - kHintPadding));

  // Where the hint goes in the stage's room, `stageX` x `stageY` CSS
  // pixels, beside a picture that alone would be `full` ({width, height});
  // the room it leaves the picture, and its width below it.
  function hintPlace(stageX, stageY, full, size) {
    if (stageX - full.width >= kHintBeside + kHintGap) {
      return {beside: true, roomX: stageX - kHintBeside - kHintGap, roomY: stageY};
    }
    const under = Math.min(stageX, Math.max(full.width, kHintBelow));
    if (stageY - full.height >= hintHeight(under) + kHintGap) {
      return {beside: false, width: under, roomX: stageX, roomY: stageY - hintHeight(under) - kHintGap};
    }
    const beside = {beside: true, roomX: Math.max(1, stageX - kHintBeside - kHintGap), roomY: stageY};
    const width = Math.min(stageX, kHintBelow);
    const below = {beside: false, width, roomX: stageX, roomY: Math.max(1, stageY - hintHeight(width) - kHintGap)};
    return size(beside.roomX, beside.roomY).width > size(below.roomX, below.roomY).width ? beside : below;
  }

  // The hint's box, beside the picture at `left`, `top`, `width` x `height`
  // or below it, within the stage's room.
  function placeHint(place, left, top, width, height, roomX, roomY) {
    const box = place.beside ?
      {left: left + width + kHintGap, top, width: kHintBeside} :
      {left: Math.min(Math.max(0, left + (width - place.width) / 2), roomX - place.width),
       top: top + height + kHintGap, width: place.width};
    stage.style.setProperty('--hint-left', `${box.left}px`);
    stage.style.setProperty('--hint-top', `${box.top}px`);
    stage.style.setProperty('--hint-width', `${box.width}px`);
    stage.style.setProperty('--hint-height', `${Math.max(0, roomY - box.top)}px`);
  }

  // The picture's size in a room of `roomX` x `roomY` CSS pixels, and what
  // the status says of it: {width, height, note}.
  function pictureSize(roomX, roomY, rows, ratio) {
    const fits = Math.min(roomX / 640, roomY / rows);  // CSS pixels a game pixel
    const whole = Math.floor(fits * ratio);  // 0: less than a device pixel a game pixel
    let shown = fits;
    let note = '';
    const asked = renda.settings.scale;
    if (asked) {
      if (asked / ratio <= fits) shown = asked / ratio;
      else note = () => renda.text('scaleTooBig', asked, Math.max(1, whole));
    } else if (whole >= 1 && whole / ratio >= kWholeEnough * fits) {
      shown = whole / ratio;
    }
    // At a whole factor the picture is whole device pixels; else whole CSS
    // pixels, as many device pixels as the device shows for them. Either
    // way at whole CSS pixels, where browsers put an element without
    // resampling it.
    const atWhole = Math.abs(shown * ratio - Math.round(shown * ratio)) < 1e-9;
    const step = wholeDeviceStep(ratio);
    const width = atWhole ? 640 * shown : step * Math.floor((640 * shown) / step);
    return {width, height: atWhole ? rows * shown : Math.round((width * rows) / 640), note};
  }

  function fit() {
    if (typeof renda.settings === 'string') return;
    const rows = renda.settings.aspect43 ? 480 : 400;
    const ratio = window.devicePixelRatio || 1;
    const stageX = Math.max(1, stage.clientWidth);
    const stageY = Math.max(1, stage.clientHeight);
    const size = (x, y) => pictureSize(x, y, rows, ratio);
    const hint = hintRoom ? hintPlace(stageX, stageY, size(stageX, stageY), size) : null;
    const roomX = hint ? hint.roomX : stageX;
    const roomY = hint ? hint.roomY : stageY;
    const {width: cssWidth, height: cssHeight, note} = size(roomX, roomY);
    picture.resize(Math.round(cssWidth * ratio), Math.round(cssHeight * ratio));
    view.style.width = `${cssWidth}px`;
    view.style.height = `${cssHeight}px`;
    // Centred in its room, on the grid of whole device pixels.
    const step = wholeDeviceStep(ratio);
    const room = stage.getBoundingClientRect();
    const onGrid = (from, free) => step * Math.round((from + free / 2) / step) - from;
    view.style.left = `${Math.max(0, onGrid(room.left + window.scrollX, roomX - cssWidth))}px`;
    view.style.top = `${Math.max(0, onGrid(room.top + window.scrollY, roomY - cssHeight))}px`;
    view.classList.add('placed');
    if (hint) {
      placeHint(hint, parseFloat(view.style.left), parseFloat(view.style.top), cssWidth, cssHeight, stageX, stageY);
    }
    renda.showNote(note);
  }

  // Whether the hint's room is kept; closed (`seen`: for good), the room goes.
  renda.hintRoom = () => hintRoom;
  renda.hintClosed = (seen) => {
    hintRoom = false;
    try {
      if (seen) localStorage.setItem(kHintSeen, 'yes');
    } catch {
      // not kept for the next visit
    }
    fit();
  };

  // Each frame shown: the rows of the game's canvas that changed.
  renda.hooks.present.push((first, end) => end > first && picture.draw(first, end));

  // ---- The touch buttons: on a touch screen, or where the player asks ----
  const kShowPad = 'renda98.touchButtons';
  const touchScreen = navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches;
  function showPad(shown) {
    pad.hidden = !shown;
    game.classList.toggle('with-pad', shown);
  }
  renda.padShown = () => !pad.hidden;
  renda.setPadShown = (shown) => {
    localStorage.setItem(kShowPad, shown ? 'yes' : 'no');
    showPad(shown);
  };
  const saved = localStorage.getItem(kShowPad);
  showPad(saved ? saved === 'yes' : touchScreen);

  // The observer's first call, at the page's first layout, fits it: no
  // layout is forced before the game's first frame.
  const resized = new ResizeObserver(fit);
  resized.observe(stage);
  // A change of device pixel ratio (a zoom, a move to another screen).
  const watchRatio = () => {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      fit();
      watchRatio();
    }, {once: true});
  };
  watchRatio();

  // ---- Fullscreen: the game's screen alone, landscape where allowed ------
  const fullscreen = document.querySelector('button[data-action=fullscreen]');
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener('click', async () => {
    renda.letGo(fullscreen);
    if (document.fullscreenElement) {
      await document.exitFullscreen();
      return;
    }
    // A browser may refuse (no fullscreen for this frame): the page stays as it is.
    const shown = await game.requestFullscreen({navigationUI: 'hide'}).then(() => true, () => false);
    if (!shown) return;
    const orientation = window.screen.orientation;
    if (orientation && orientation.lock) orientation.lock('landscape').catch(() => {});
  });
  document.addEventListener('fullscreenchange', () => {
    fullscreen.setAttribute('aria-pressed', document.fullscreenElement ? 'true' : 'false');
    if (!document.fullscreenElement && window.screen.orientation && window.screen.orientation.unlock) {
      window.screen.orientation.unlock();
    }
  });
})();
