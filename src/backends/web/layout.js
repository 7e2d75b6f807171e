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
  const scores = document.getElementById('scores');
  const context = view.getContext('2d', {alpha: false});
  const kWholeEnough = 0.9;
  let note = '';

  // The size shown, in CSS pixels, and the whole-factor copy behind it.
  function fit() {
    if (typeof renda.settings === 'string') return;
    const rows = renda.settings.aspect43 ? 480 : 400;
    const ratio = window.devicePixelRatio || 1;
    const roomX = Math.max(1, stage.clientWidth - (scores.offsetWidth ? scores.offsetWidth + 8 : 0));
    const roomY = Math.max(1, stage.clientHeight);
    const fits = Math.min(roomX / 640, roomY / rows);  // CSS pixels a game pixel
    let shown = fits;
    let copy = Math.max(1, Math.floor(fits * ratio));
    note = '';
    const asked = renda.settings.scale;
    if (asked) {
      if (asked / ratio <= fits) {
        shown = asked / ratio;
        copy = asked;
      } else {
        note = renda.text('scaleTooBig', asked, copy);
      }
    } else if (copy / ratio >= kWholeEnough * fits) {
      shown = copy / ratio;
    }
    const whole = Math.abs(shown * ratio - copy) < 1e-9 && rows === 400;
    view.classList.toggle('whole', whole);
    if (view.width !== 640 * copy || view.height !== 400 * copy) {
      view.width = 640 * copy;
      view.height = 400 * copy;
    }
    view.style.width = `${640 * shown}px`;
    view.style.height = `${rows * shown}px`;
    context.imageSmoothingEnabled = false;
    draw();
    renda.showNote(note);
  }

  function draw() { context.drawImage(screen, 0, 0, view.width, view.height); }
  renda.hooks.present.push(draw);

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

  new ResizeObserver(fit).observe(stage);
  // A change of device pixel ratio (a zoom, a move to another screen).
  const watchRatio = () => {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      fit();
      watchRatio();
    }, {once: true});
  };
  watchRatio();
  fit();

  // ---- Fullscreen: the game's screen alone, landscape where allowed ------
  const fullscreen = document.querySelector('button[data-action=fullscreen]');
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener('click', async () => {
    fullscreen.blur();  // Space and Return are the game's, not the button's
    if (document.fullscreenElement) {
      await document.exitFullscreen();
      return;
    }
    await game.requestFullscreen({navigationUI: 'hide'});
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
