// Gamepads through the Gamepad API, polled at every display frame, with the
// window's buttons: south Space, east and Start Return, Back ESC, the d-pad's
// up and down the cursor keys, the shoulders keypad 1 and 2. A pad plugged in
// before or during play counts; its buttons are let go of when it is pulled
// out or the page loses the keyboard.
(() => {
  'use strict';
  const renda = Module.renda;
  if (!navigator.getGamepads) return;

  // The standard mapping's button numbers, by the window's (SDL's) names.
  const kButtons = {a: 0, b: 1, x: 2, y: 3, leftshoulder: 4, rightshoulder: 5, back: 8, start: 9,
                    leftstick: 10, rightstick: 11, dpup: 12, dpdown: 13, dpleft: 14, dpright: 15, guide: 16};
  const keyOf = new Map([[0, 'space'], [1, 'return'], [9, 'return'], [8, 'esc'], [12, 'up'], [13, 'down'],
                         [4, 'kp1'], [5, 'kp2']]);
  for (const [button, key] of renda.padMap || []) keyOf.set(kButtons[button], key === 'none' ? null : key);
  renda.padButtons = kButtons;

  const held = new Map();     // pad index -> Set of buttons held
  const holders = new Map();  // key name -> buttons holding it, over all pads

  function change(key, down) {
    if (!key) return;
    const count = (holders.get(key) || 0) + (down ? 1 : -1);
    holders.set(key, count);
    if (down && count === 1) renda.pressKey(key, true);
    if (!down && count === 0) renda.pressKey(key, false);
  }

  function releasePad(index) {
    for (const button of held.get(index) || []) change(keyOf.get(button), false);
    held.delete(index);
  }

  function poll() {
    if (document.hasFocus()) {
      for (const pad of navigator.getGamepads()) {
        if (!pad || !pad.connected) continue;
        if (!held.has(pad.index)) held.set(pad.index, new Set());
        const down = held.get(pad.index);
        for (const [button, key] of keyOf) {
          const pressed = Boolean(pad.buttons[button] && pad.buttons[button].pressed);
          if (pressed === down.has(button)) continue;
          if (pressed) down.add(button);
          else down.delete(button);
          change(key, pressed);
        }
      }
    } else {
      for (const index of [...held.keys()]) releasePad(index);
    }
    requestAnimationFrame(poll);
  }
  window.addEventListener('gamepaddisconnected', (event) => releasePad(event.gamepad.index));
  window.addEventListener('blur', () => [...held.keys()].forEach(releasePad));
  requestAnimationFrame(poll);
})();
