// Gamepads through the Gamepad API, polled at every display frame, with the
// window's buttons (south Space, east and Start Return, Back ESC, the d-pad's
// up and down the cursor keys, the shoulders keypad 1 and 2; map=pad:BUTTON=KEY
// as in the window), which the game's side gives. A pad plugged in
// before or during play counts; its buttons are let go of when it is pulled
// out or the page loses the keyboard.
(() => {
  'use strict';
  const renda = Module.renda;
  if (!navigator.getGamepads) return;

  // What each button stands for comes from the game's side (the window's
  // defaults and map=pad:BUTTON=KEY), as renda.padKeys.
  const held = new Map();     // pad index -> Set of buttons held
  const holders = new Map();  // PC-98 key -> buttons holding it, over all pads

  function change(button, down) {
    const key = renda.padKeys.get(button);
    if (!key) return;
    const name = `${key.scan} ${key.code}`;
    const count = (holders.get(name) || 0) + (down ? 1 : -1);
    holders.set(name, count);
    if (down && count === 1) renda.pressKey(key, true);
    if (!down && count === 0) renda.pressKey(key, false);
  }

  function releasePad(index) {
    for (const button of held.get(index) || []) change(button, false);
    held.delete(index);
  }

  function poll() {
    if (document.hasFocus()) {
      for (const pad of navigator.getGamepads()) {
        if (!pad || !pad.connected) continue;
        if (!held.has(pad.index)) held.set(pad.index, new Set());
        const down = held.get(pad.index);
        for (const button of renda.padKeys.keys()) {
          const pressed = Boolean(pad.buttons[button] && pad.buttons[button].pressed);
          if (pressed === down.has(button)) continue;
          if (pressed) down.add(button);
          else down.delete(button);
          change(button, pressed);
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
