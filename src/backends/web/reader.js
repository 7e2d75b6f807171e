// What a screen reader says of the game: the picture named by the screen
// it shows, and each challenge's score as it ends, said once, politely,
// through a live region (the scores' table below the picture has them all).
(() => {
  'use strict';
  const renda = Module.renda;
  const texts = Module.texts;
  const view = document.getElementById('view');
  const said = document.getElementById('said');

  function name() {
    view.setAttribute('aria-label', texts.text(`screen_${renda.kScreens[renda.scene.screen] || 'none'}`));
  }
  renda.hooks.scene.push(name);
  texts.onChange(name);
  name();

  // The game's row of a challenge (the summary's columns): its number, its
  // hits, its hits a second at the page's pace and its score.
  const challenge = renda.challenge;
  renda.challenge = (row, mode, score) => {
    challenge(row, mode, score);
    const f = row.split('\t');
    said.textContent = texts.text('said', f[0].trim(), score.toFixed(2), Number(f[3]), Number(f[6]).toFixed(1));
  };
  renda.hooks.start.push(() => (said.textContent = ''));
})();
