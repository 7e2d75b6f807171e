// A session shared as a link: once a challenge of a run played here has
// ended, the page offers a link to itself whose fragment is the session's
// key script (page.js reads and writes it), so whoever opens it sees the
// session replayed and its summary worked out by their own browser. Share
// hands it to the phone's share sheet where there is one, else copies it;
// the link itself is there too, to open or to copy by hand.
(() => {
  'use strict';
  const renda = Module.renda;
  const texts = Module.texts;

  const box = document.createElement('p');
  box.id = 'share';
  box.hidden = true;
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.action = 'share';
  const link = document.createElement('a');
  link.dataset.action = 'replay-link';
  box.append(button, ' ', link);
  document.getElementById('bests').before(box);
  const label = () => {
    button.textContent = texts.text('share');
    button.title = texts.text('shareTitle');
    link.textContent = texts.text('replayLink');
  };
  label();
  texts.onChange(label);

  let score = '';
  let made = 0;  // links asked for: only the last one asked is shown
  async function makeLink() {
    if (renda.scriptName) return;  // a replay is someone's session, shared already
    const asked = ++made;
    const href = await renda.replayLink(renda.recorded());
    if (asked !== made) return;
    link.href = href;
    box.hidden = false;
  }

  const challenge = renda.challenge;
  renda.challenge = (row, mode, points) => {
    challenge(row, mode, points);
    score = points.toFixed(2);
    makeLink();
  };
  renda.hooks.end.push(() => {
    if (score) makeLink();
  });
  renda.hooks.start.push(() => {
    ++made;
    score = '';
    box.hidden = true;
    renda.showNote('', 'share');
  });

  button.addEventListener('click', async () => {
    renda.letGo(button);
    const url = link.href;
    if (window.matchMedia('(pointer: coarse)').matches && navigator.share) {
      // Closed without sharing is the player's choice: nothing to say.
      await navigator.share({title: document.title, text: texts.text('shareText', score), url}).catch(() => {});
      return;
    }
    try {
      await navigator.clipboard.writeText(url);
      renda.showNote(texts.text('linkCopied'), 'share');
    } catch (error) {
      console.warn(`renda98: the link was not copied: ${error.message}`);
    }
  });
})();
