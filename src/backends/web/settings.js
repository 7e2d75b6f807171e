// The player's own keys, kept by the page in localStorage as map= values
// (HOST=KEY, the window's --map syntax): a key chosen by pressing it for each
// PC-98 key the game uses, and the "no keypad" keys (Z and X as keypad 1 and
// 2) in one click. They count from the next key pressed, in the run on as in
// the next (the game sees PC-98 keys either way); the page's address can
// still add its own map= after them. The "no keypad" keys are also offered in
// the page's bar, where the alternating mode needs them: at the title, and
// when the main-row 1 or 2 is pressed in that mode, to a player at a
// keyboard (no touch buttons shown).
(() => {
  'use strict';
  const renda = Module.renda;
  const texts = Module.texts;
  const kSaved = 'renda98.map';
  const kNoKeypad = ['KeyZ=kp1', 'KeyX=kp2'];
  const kKeys = ['space', 'return', 'esc', 'up', 'down', 'kp1', 'kp2'];

  const saved = renda.savedMaps;
  const save = (maps) => {
    localStorage.setItem(kSaved, JSON.stringify(maps));
    renda.useSavedKeys();
  };
  const saveNoKeypad = () => save([...saved().filter((map) => !kNoKeypad.includes(map)), ...kNoKeypad]);
  const noKeypadSaved = () => kNoKeypad.every((map) => saved().includes(map));
  let showSaved = () => {};  // the settings panel's line of the keys saved, once it is made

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
    showSaved = show;
    noKeypad.addEventListener('click', () => {
      saveNoKeypad();
      show();
      offerNoKeypad();
      renda.letGo(noKeypad);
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
          renda.letGo(bind);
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
      offerNoKeypad();
      renda.letGo(reset);
    });
    panel.append(reset, ' ', shown);
    show();
    settings.append(panel);
  });

  // ---- Run-ahead: each frame shown 1 to 4 frames on, kept as the keys are,
  // counting from the next run -------------------------------------------

  const kRunAhead = 'renda98.run-ahead';
  renda.hooks.settings.push((settings) => {
    const panel = document.createElement('fieldset');
    panel.dataset.action = 'run-ahead';
    const legend = document.createElement('legend');
    legend.textContent = texts.text('runAhead');
    const choice = document.createElement('select');
    choice.setAttribute('aria-label', texts.text('runAhead'));
    for (const n of ['0', '1', '2', '3', '4']) {
      const option = document.createElement('option');
      option.value = n;
      option.textContent = n === '0' ? texts.text('runAheadOff') : n;
      choice.append(option);
    }
    choice.value = renda.savedRunAhead() || '0';
    choice.addEventListener('change', () => {
      if (choice.value === '0')
        localStorage.removeItem(kRunAhead);
      else
        localStorage.setItem(kRunAhead, choice.value);
    });
    panel.append(legend, choice);
    settings.append(panel);
  });

  // ---- The offer in the page's bar, beside the status ------------------

  const offer = document.createElement('button');
  offer.type = 'button';
  offer.dataset.action = 'no-keypad';
  offer.hidden = true;
  offer.textContent = texts.text('noKeypadOffer');
  texts.onChange(() => (offer.textContent = texts.text('noKeypadOffer')));
  document.getElementById('status').after(offer);
  // The main-row 1 or 2 pressed in the alternating mode in this run: keys
  // that score nothing, unless the player's map= makes them score.
  let missedKeypad = false;
  const kMainRow = ['Digit1', 'Digit2'];
  const mainRowMapped = () => renda.settings.options.some((option) => /^--map=(Digit)?[12]=/i.test(option));

  function offerNoKeypad() {
    const scene = renda.scene;
    const live = document.body.dataset.state === 'running' && !renda.scriptName;  // a replay plays no one's keys
    offer.hidden = !live || renda.padShown() || noKeypadSaved() || !(scene.title || (scene.mode === 1 && missedKeypad));
  }

  window.addEventListener('keydown', (event) => {
    if (!kMainRow.includes(event.code) || renda.scene.mode !== 1 || renda.scene.title || mainRowMapped()) return;
    missedKeypad = true;
    offerNoKeypad();
  });
  offer.addEventListener('click', () => {
    renda.letGo(offer);
    saveNoKeypad();
    showSaved();
    renda.showNote(() => texts.text('noKeypadNow'), 'keys');
    offerNoKeypad();
  });
  renda.hooks.scene.push(offerNoKeypad);
  renda.hooks.start.push(() => {
    missedKeypad = false;
    renda.showNote('', 'keys');
    offerNoKeypad();
  });
  // The run's state (running, over) and the touch buttons shown or not.
  const watch = new MutationObserver(offerNoKeypad);
  watch.observe(document.body, {attributes: true, attributeFilter: ['data-state']});
  watch.observe(document.getElementById('pad'), {attributes: true, attributeFilter: ['hidden']});
  offerNoKeypad();
})();
