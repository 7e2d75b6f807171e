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
  let note = '';

  // The view's canvas has one pixel for each device pixel of the picture,
  // drawn by a shader from the game's 640 x 400 pixels: each output pixel
  // takes its game pixel's colour, blending with the next only within one
  // device pixel of their edge (sharp bilinear; at a whole factor, exactly
  // the game's pixels). Without WebGL, the game's canvas is copied at the
  // next whole factor up without smoothing and that drawn smoothly.
  const picture = makeShaderPicture(view) || makeCopyPicture(view);

  function makeShaderPicture(canvas) {
    // Desynchronized: the picture goes to the screen without waiting on the
    // page's compositing (a software GL keeps 60 frames a second so).
    const gl = canvas.getContext('webgl', {alpha: false, antialias: false, preserveDrawingBuffer: false,
                                           desynchronized: true});
    if (!gl) return null;
    const shader = (type, source) => {
      const made = gl.createShader(type);
      gl.shaderSource(made, source);
      gl.compileShader(made);
      return made;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER, `
      attribute vec2 corner;
      varying vec2 at;
      void main() {
        at = vec2(corner.x, 1.0 - corner.y) * vec2(640.0, 400.0);
        gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
      }`));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER, `
      precision highp float;
      uniform sampler2D game;
      uniform vec2 scale;  // device pixels a game pixel, across and down
      varying vec2 at;     // where in the game's pixels
      void main() {
        vec2 inside = fract(at) - 0.5;
        vec2 plateau = max(0.5 - 0.5 / scale, 0.0);
        vec2 texel = floor(at) + 0.5 + (inside - clamp(inside, -plateau, plateau)) * scale;
        gl_FragColor = texture2D(game, texel / vec2(640.0, 400.0));
      }`));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 0, 1, 1, 1]), gl.STATIC_DRAW);
    const corner = gl.getAttribLocation(program, 'corner');
    gl.enableVertexAttribArray(corner);
    gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    for (const [name, value] of [[gl.TEXTURE_MIN_FILTER, gl.LINEAR], [gl.TEXTURE_MAG_FILTER, gl.LINEAR],
                                 [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]]) {
      gl.texParameteri(gl.TEXTURE_2D, name, value);
    }
    const scale = gl.getUniformLocation(program, 'scale');
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 640, 400, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    // The frame last sent, a pixel a word: only the rows that changed since
    // are sent again, and nothing is drawn when none did.
    const sent = new Uint32Array(640 * 400);
    let drawn = false;
    let pixels = null;  // the game's frame, a pixel a word (made anew only when its memory moves)
    let pixelsAt = 0;
    const changedRows = () => {
      let first = -1;
      let last = -1;
      for (let row = 0; row < 400; ++row) {
        for (let i = row * 640, end = i + 640; i < end; ++i) {
          if (pixels[i] !== sent[i]) {
            if (first < 0) first = row;
            last = row;
            break;
          }
        }
      }
      return [first, last];
    };
    return {
      resize(width, height) {
        gl.viewport(0, 0, width, height);
        gl.uniform2f(scale, width / 640, height / 400);
        drawn = false;
      },
      draw(source) {
        if (!(source instanceof ImageData)) {  // the game's canvas, at a change of size
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
          sent.fill(0);
          gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
          drawn = false;
          return;
        }
        if (!pixels || pixels.buffer !== source.data.buffer || pixelsAt !== source.data.byteOffset) {
          pixels = new Uint32Array(source.data.buffer, source.data.byteOffset, 640 * 400);
          pixelsAt = source.data.byteOffset;
        }
        const [first, last] = changedRows();
        if (first >= 0) {
          const bytes = new Uint8Array(source.data.buffer, source.data.byteOffset + first * 640 * 4,
                                       (last - first + 1) * 640 * 4);
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, first, 640, last - first + 1, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
          sent.set(pixels.subarray(first * 640, (last + 1) * 640), first * 640);
        }
        if (first >= 0 || !drawn) gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
        drawn = true;
      },
    };
  }

  function makeCopyPicture(canvas) {
    const context = canvas.getContext('2d', {alpha: false});
    const copy = document.createElement('canvas');
    const copyContext = copy.getContext('2d', {alpha: false});
    return {
      resize(width) {
        const factor = Math.ceil(width / 640);
        copy.width = 640 * factor;
        copy.height = 400 * factor;
      },
      draw(source) {
        copyContext.imageSmoothingEnabled = false;
        copyContext.drawImage(source, 0, 0, copy.width, copy.height);
        context.imageSmoothingEnabled = copy.width !== canvas.width;
        context.drawImage(copy, 0, 0, canvas.width, canvas.height);
      },
    };
  }

  // The fewest CSS pixels that are whole device pixels (8 at a ratio of
  // 2.625); 1 where that would take more than 8.
  function wholeDeviceStep(ratio) {
    for (let step = 1; step <= 8; ++step) {
      if (Math.abs(step * ratio - Math.round(step * ratio)) < 1e-6) return step;
    }
    return 1;
  }

  function fit() {
    if (typeof renda.settings === 'string') return;
    const rows = renda.settings.aspect43 ? 480 : 400;
    const ratio = window.devicePixelRatio || 1;
    const roomX = Math.max(1, stage.clientWidth);
    const roomY = Math.max(1, stage.clientHeight);
    const fits = Math.min(roomX / 640, roomY / rows);  // CSS pixels a game pixel
    const whole = Math.floor(fits * ratio);  // 0: less than a device pixel a game pixel
    let shown = fits;
    note = '';
    const asked = renda.settings.scale;
    if (asked) {
      if (asked / ratio <= fits) shown = asked / ratio;
      else note = renda.text('scaleTooBig', asked, Math.max(1, whole));
    } else if (whole >= 1 && whole / ratio >= kWholeEnough * fits) {
      shown = whole / ratio;
    }
    // At a whole factor the picture is whole device pixels; else whole CSS
    // pixels, the view's canvas as many pixels as the device shows for them.
    // Either way at whole CSS pixels, centred in its room, where browsers
    // put an element without resampling it.
    const atWhole = Math.abs(shown * ratio - Math.round(shown * ratio)) < 1e-9;
    const step = wholeDeviceStep(ratio);
    const cssWidth = atWhole ? 640 * shown : step * Math.floor((640 * shown) / step);
    const cssHeight = atWhole ? rows * shown : Math.round((cssWidth * rows) / 640);
    const deviceWidth = Math.round(cssWidth * ratio);
    const deviceHeight = Math.round(cssHeight * ratio);
    if (view.width !== deviceWidth || view.height !== deviceHeight) {
      view.width = deviceWidth;
      view.height = deviceHeight;
    }
    picture.resize(deviceWidth, deviceHeight);
    view.style.width = `${cssWidth}px`;
    view.style.height = `${cssHeight}px`;
    const room = stage.getBoundingClientRect();
    const onGrid = (from, free) => step * Math.round((from + free / 2) / step) - from;
    view.style.left = `${Math.max(0, onGrid(room.left + window.scrollX, roomX - cssWidth))}px`;
    view.style.top = `${Math.max(0, onGrid(room.top + window.scrollY, roomY - cssHeight))}px`;
    draw();
    renda.showNote(note);
  }

  // Each frame shown, from its ImageData (no read back from the game's
  // canvas); a change of size, from the canvas.
  const draw = () => picture.draw(screen);
  renda.hooks.present.push((image) => picture.draw(image));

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
