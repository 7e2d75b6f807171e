// The player's own keys, kept by the page in localStorage as map= values
// (HOST=KEY, the window's --map syntax): a key chosen by pressing it for each
// PC-98 key the game uses, and the "no keypad" keys (Z and X as keypad 1 and
// 2) in one click. They count from the next run (play again, or a reload);
// the page's address can still add its own map= after them.
(() => {
  'use strict';
  const renda = Module.renda;
  const texts = Module.texts;
  const kSaved = 'renda98.map';
  const kNoKeypad = ['KeyZ=kp1', 'KeyX=kp2'];
  const kKeys = ['space', 'return', 'esc', 'up', 'down', 'kp1', 'kp2'];

  const saved = () => {
    try {
      return JSON.parse(localStorage.getItem(kSaved) || '[]');
    } catch {
      return [];
    }
  };
  const save = (maps) => localStorage.setItem(kSaved, JSON.stringify(maps));

  renda.hooks.settings.push((settings) => {
    const panel = document.createElement('fieldset');
    panel.dataset.action = 'keys';
    const legend = document.createElement('legend');
    legend.textContent = texts.text('keys');
    panel.append(legend);

    const noKeypad = document.createElement('button');
    noKeypad.type = 'button';
    noKeypad.dataset.action = 'no-keypad';
    noKeypad.textContent = texts.text('noKeypad');
    const shown = document.createElement('output');
    const show = () => (shown.textContent = saved().join(' ') || '—');
    noKeypad.addEventListener('click', () => {
      save([...saved().filter((map) => !kNoKeypad.includes(map)), ...kNoKeypad]);
      show();
      noKeypad.blur();
    });
    panel.append(noKeypad);

    for (const key of kKeys) {
      const bind = document.createElement('button');
      bind.type = 'button';
      bind.dataset.bind = key;
      bind.textContent = key;
      bind.addEventListener('click', () => {
        bind.textContent = texts.text('bindPrompt', key);
        // The next key pressed, by the browser's name, before the game sees it.
        window.addEventListener('keydown', (event) => {
          event.preventDefault();
          event.stopImmediatePropagation();
          save([...saved().filter((map) => !map.startsWith(`${event.code}=`)), `${event.code}=${key}`]);
          bind.textContent = key;
          bind.blur();
          show();
        }, {capture: true, once: true});
      });
      panel.append(bind);
    }

    const reset = document.createElement('button');
    reset.type = 'button';
    reset.dataset.action = 'default-keys';
    reset.textContent = texts.text('reset');
    reset.addEventListener('click', () => {
      save([]);
      show();
      reset.blur();
    });
    panel.append(reset, ' ', shown);
    show();
    settings.append(panel);
  });
})();
