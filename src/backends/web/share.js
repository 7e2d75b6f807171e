// A session shared as a link: once a challenge of a run played here has
// ended, the page offers a link to itself whose fragment is the session's
// key script (page.js reads and writes it), so whoever opens it sees the
// session replayed and its summary worked out by their own browser. Share
// hands it to the phone's share sheet where there is one, else copies it;
// the link itself is there too, to open or to copy by hand. A score card
// comes with it: the flight screen as the score is shown, and below it the
// score, the mode and the date in the page's language, as a PNG.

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
  const card = document.createElement('a');
  card.dataset.action = 'score-card';
  card.download = 'renda98-score.png';
  // Each link goes on the page once it has somewhere to go.
  box.append(button);
  document.getElementById('bests').before(box);
  const label = () => {
    button.textContent = texts.text('share');
    button.title = texts.text('shareTitle');
    link.textContent = texts.text('replayLink');
    card.textContent = texts.text('scoreCard');
  };
  label();
  texts.onChange(label);

  // ---- The score card ----------------------------------------------------

  const kCardBand = 56;  // CSS pixels of words below the picture
  let cardWanted = null;  // the challenge whose card the next frame shown makes
  let cardFile = null;
  function makeCard({points, mode}) {
    const canvas = document.createElement('canvas');
    canvas.width = 640;
    canvas.height = 400 + kCardBand;
    const context = canvas.getContext('2d', {alpha: false});
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(document.getElementById('screen'), 0, 0);
    context.fillStyle = '#fff';
    context.font = '20px sans-serif';
    context.textBaseline = 'middle';
    const date = new Date().toLocaleDateString(texts.lang === 'ja' ? 'ja-JP' : 'en-GB', {dateStyle: 'long'});
    const words = texts.text('cardLine', points, texts.text(mode === 1 ? 'mode_alternating' : 'mode_space'), date);
    context.fillText(words, 16, 400 + kCardBand / 2, 608);
    canvas.toBlob((png) => {
      if (!png) return;
      cardFile = new File([png], 'renda98-score.png', {type: 'image/png'});
      if (card.href) URL.revokeObjectURL(card.href);
      card.href = URL.createObjectURL(cardFile);
      if (!card.isConnected) box.append(' ', card);
    }, 'image/png');
  }
  // The frame after the challenge's end is on the game's canvas by now.
  renda.hooks.present.push(() => {
    if (!cardWanted) return;
    makeCard(cardWanted);
    cardWanted = null;
  });

  let score = '';
  let made = 0;  // links asked for: only the last one asked is shown
  async function makeLink() {
    if (renda.scriptName) return;  // a replay is someone's session, shared already
    const asked = ++made;
    const href = await renda.replayLink(renda.recorded());
    if (asked !== made) return;
    link.href = href;
    if (!link.isConnected) button.after(' ', link);
    box.hidden = false;
  }

  const challenge = renda.challenge;
  renda.challenge = (row, mode, points) => {
    challenge(row, mode, points);
    score = points.toFixed(2);
    if (!renda.scriptName) cardWanted = {points: score, mode};
    makeLink();
  };
  renda.hooks.end.push(() => {
    if (score) makeLink();
  });
  renda.hooks.start.push(() => {
    ++made;
    score = '';
    box.hidden = true;
    cardWanted = null;
    cardFile = null;
    renda.showNote('', 'share');
  });

  button.addEventListener('click', async () => {
    renda.letGo(button);
    const url = link.href;
    if (window.matchMedia('(pointer: coarse)').matches && navigator.share) {
      // Closed without sharing is the player's choice: nothing to say.
      const shared = {title: document.title, text: texts.text('shareText', score), url};
      if (cardFile && navigator.canShare && navigator.canShare({files: [cardFile]})) shared.files = [cardFile];
      await navigator.share(shared).catch(() => {});
      return;
    }
    try {
      await navigator.clipboard.writeText(url);
      renda.showNote(() => texts.text('linkCopied'), 'share');
    } catch (error) {
      console.warn(`renda98: the link was not copied: ${error.message}`);
    }
  });
})();
