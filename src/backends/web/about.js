// What the game is and how to play, in the page's language, with the page's
// own settings: the language, the touch buttons, the player's keys.
(() => {
  'use strict';
  const renda = Module.renda;
  const texts = Module.texts;
  const about = document.getElementById('about');

  const label = (node, key) => {
    node.textContent = texts.text(key);
    return node;
  };

  function render() {
    about.innerHTML = texts.text('about');
    const settings = document.createElement('div');
    settings.id = 'settings';

    const language = document.createElement('select');
    language.setAttribute('aria-label', texts.text('language'));
    language.dataset.action = 'language';
    for (const lang of texts.languages) {
      const option = document.createElement('option');
      option.value = lang;
      option.textContent = {en: 'English', ja: '日本語'}[lang];
      option.selected = lang === texts.lang;
      language.append(option);
    }
    language.addEventListener('change', () => texts.choose(language.value));
    settings.append(language);

    const padToggle = document.createElement('label');
    padToggle.className = 'button';
    const padBox = document.createElement('input');
    padBox.type = 'checkbox';
    padBox.dataset.action = 'touch-buttons';
    padBox.checked = renda.padShown();
    padBox.addEventListener('change', () => renda.setPadShown(padBox.checked));
    padToggle.append(padBox, ' ', texts.text('showPad'));
    settings.append(padToggle);

    for (const hook of renda.hooks.settings) hook(settings);
    about.insertBefore(settings, about.children[2]);
  }

  function relabel() {
    for (const [selector, key] of [['button[data-action=again]', 'again'], ['#download', 'download'],
                                   ['button[data-action=fullscreen]', 'fullscreen'],
                                   ['button[data-action=help]', 'help']]) {
      const button = document.querySelector(selector);
      if (button.textContent.length > 1) label(button, key);
      button.title = texts.text(key);
    }
  }

  document.querySelector('button[data-action=help]').addEventListener('click', (event) => {
    event.currentTarget.blur();
    about.scrollIntoView({behavior: 'smooth'});
  });
  texts.onChange(() => {
    render();
    relabel();
  });
  // The other scripts add their settings once all are loaded.
  window.addEventListener('DOMContentLoaded', () => {
    render();
    relabel();
  });
})();
