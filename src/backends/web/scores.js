// The page's scores, beside the picture: the run's challenges as the game
// counted them (hits, hits a second, score), the summary of a run once it is
// over, today's best and the best ever of each mode, the hits a second live
// while the ball is charged when asked, and, only when the player ticks
// "Keep my scores", the challenges and the key scripts of their sessions kept
// in the browser's storage for this page, each session offered as a download.
// The game's side calls Module.renda.challenge, .charging and .summary.
(() => {
  'use strict';

  const renda = Module.renda;
  const kKeepKey = 'renda98.keep';
  const kScoresKey = 'renda98.scores';
  const kModes = ['space', 'alternating'];
  const kRows = 10;         // challenges in the table
  const kSessionsKept = 12;  // sessions kept beyond those of the bests

  const style = document.createElement('style');
  style.textContent = `
    #scores { display: flex; flex-direction: column; gap: 6px; font-size: 0.85em; }
    #scores label { display: block; }
    #scores table { border-collapse: collapse; font-variant-numeric: tabular-nums; }
    #scores caption { text-align: left; font-weight: bold; }
    #scores th, #scores td { padding: 1px 4px; text-align: right; white-space: nowrap; }
    #scores th:first-child, #scores td:first-child { text-align: left; }
    #scores pre { font-size: 0.9em; overflow-x: auto; max-width: 40em; }
    #rate { margin: 0; font-size: 1.2em; }`;
  document.head.append(style);
  const panel = document.createElement('section');
  panel.id = 'scores';
  // Each element's words are the page's text named by its data-text (its
  // title by data-title), in the page's language.
  panel.innerHTML = `
    <label><input type="checkbox" data-action="keep-scores"><span data-text="keepScores"></span></label>
    <button type="button" data-action="forget-scores" data-text="forgetScores" hidden></button>
    <label><input type="checkbox" data-action="show-rate"><span data-text="showRate"></span></label>
    <p id="rate" role="status" hidden></p>
    <table id="bests"><caption data-text="bests"></caption>
      <thead><tr><th data-text="mode"></th><th data-text="today"></th><th data-text="ever"></th></tr></thead>
      <tbody></tbody></table>
    <table id="challenges"><caption data-text="lastChallenges"></caption>
      <thead><tr><th>#</th><th data-text="mode"></th><th data-text="hits"></th>
        <th data-title="pc98Rate">/s 56.42</th><th class="fps" data-title="pageRate"></th><th data-text="score"></th>
        <th data-text="keysColumn"></th></tr></thead><tbody></tbody></table>
    <details id="summary" hidden><summary data-text="summary"></summary><pre tabindex="0"></pre></details>`;
  const texts = Module.texts;
  function label() {
    panel.setAttribute('aria-label', texts.text('scores'));
    for (const node of panel.querySelectorAll('[data-text]')) node.textContent = texts.text(node.dataset.text);
    for (const node of panel.querySelectorAll('[data-title]')) node.title = texts.text(node.dataset.title, fps);
  }
  (document.getElementById('side') || document.body).append(panel);
  const keepBox = panel.querySelector('[data-action=keep-scores]');
  const rateBox = panel.querySelector('[data-action=show-rate]');
  const forgetButton = panel.querySelector('[data-action=forget-scores]');
  const rateLine = panel.querySelector('#rate');
  const fps = typeof renda.settings === 'object' ? renda.settings.fps : 60;
  const fpsHeader = panel.querySelector('th.fps');
  fpsHeader.textContent = `/s ${fps}`;
  label();
  // A box ticked with the mouse gives Space and Return back to the game.
  for (const box of [keepBox, rateBox]) box.addEventListener('change', () => renda.letGo(box));

  function pad(n) { return String(n).padStart(2, '0'); }
  function localDate(d) { return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`; }
  function localTime(d) { return `${localDate(d)}T${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`; }
  // Each run is a session of its own, named by when it started.
  function nameOfSession(started) {
    return `${localDate(started)}-${pad(started.getHours())}${pad(started.getMinutes())}` +
           `${pad(started.getSeconds())}.keys`;
  }
  let sessionName = nameOfSession(new Date());

  // ---- What is kept: nothing, unless the box is ticked ------------------

  // A challenge as keep() writes it, whole enough to be shown and compared.
  const isChallenge = (c) => c !== null && typeof c === 'object' && typeof c.date === 'string' &&
    (c.mode === 0 || c.mode === 1) && Number.isFinite(c.score) && typeof c.shown === 'string' &&
    typeof c.row === 'string' && c.row.split('\t').length >= 9 && typeof c.session === 'string';

  // What was kept, as much of it as reads: a record partly damaged (by hand,
  // another version, a full storage) keeps its whole challenges and its
  // sessions' key scripts, so the next challenge kept loses none of them.
  function readKept() {
    let record = null;
    try {
      record = JSON.parse(localStorage.getItem(kScoresKey));
    } catch {
      // not a record at all: nothing reads
    }
    const kept = {challenges: [], sessions: {}};
    if (record === null || typeof record !== 'object') return kept;
    if (Array.isArray(record.challenges)) kept.challenges = record.challenges.filter(isChallenge);
    if (record.sessions !== null && typeof record.sessions === 'object' && !Array.isArray(record.sessions)) {
      for (const name of Object.keys(record.sessions)) {
        if (typeof record.sessions[name] === 'string') kept.sessions[name] = record.sessions[name];
      }
    }
    return kept;
  }
  let keeping = false;
  try {
    keeping = localStorage.getItem(kKeepKey) === 'yes';
  } catch {
    // storage refused: nothing is kept
  }
  keepBox.checked = keeping;
  let kept = keeping ? readKept() : {challenges: [], sessions: {}};
  // Unticked, nothing more is kept; what was kept stays until forgotten.
  keepBox.addEventListener('change', () => {
    keeping = keepBox.checked;
    try {
      if (keeping) {
        localStorage.setItem(kKeepKey, 'yes');
        kept = readKept();
        for (const c of played) keep(c);
      } else {
        localStorage.removeItem(kKeepKey);
      }
    } catch (error) {
      console.error(`renda98: scores not kept: ${error.message}`);
    }
    show();
  });
  forgetButton.addEventListener('click', () => {
    try {
      localStorage.removeItem(kScoresKey);
    } catch {
      // nothing was kept
    }
    kept = {challenges: [], sessions: {}};
    renda.letGo(forgetButton);
    show();
  });

  // The session's key script, as the page's Download keys gives it.
  const script = [];
  const record = renda.record;
  renda.record = (line) => {
    record(line);
    script.push(line);
  };
  // Play again, or a replay loaded: a new session, its own key script.
  renda.hooks.start.push(() => {
    let name = nameOfSession(new Date());
    // Two runs begun within one second still get a name each.
    for (let n = 2; name === sessionName || kept.sessions[name] !== undefined; ++n)
      name = nameOfSession(new Date()).replace(/\.keys$/, `-${n}.keys`);
    sessionName = name;
    script.length = 0;
  });

  // The sessions the table and the bests name stay; the oldest others go.
  function prune() {
    const needed = new Set(kept.challenges.slice(-kRows).map((c) => c.session));
    for (const best of bestsOf(kept.challenges)) {
      for (const c of [best.today, best.ever]) if (c) needed.add(c.session);
    }
    const others = Object.keys(kept.sessions).filter((name) => !needed.has(name)).sort();
    for (const name of others.slice(0, Math.max(0, others.length - kSessionsKept))) delete kept.sessions[name];
  }

  function keep(challenge) {
    if (!kept.challenges.some((c) => c.session === challenge.session && c.row === challenge.row)) {
      kept.challenges.push(challenge);
    }
    kept.sessions[sessionName] = script.join('\n') + '\n';
    prune();
    localStorage.setItem(kScoresKey, JSON.stringify(kept));
  }

  // ---- The challenges and the bests ------------------------------------

  const played = [];  // this run's, kept or not

  function bestsOf(challenges) {
    const today = localDate(new Date());
    const bests = [];
    for (let mode = 0; mode < 2; ++mode) {
      let ever = null, todays = null;
      for (const c of challenges) {
        if (c.mode !== mode) continue;
        if (!ever || c.score > ever.score) ever = c;
        if (c.date.startsWith(today) && (!todays || c.score > todays.score)) todays = c;
      }
      bests.push({mode, today: todays, ever});
    }
    return bests;
  }

  // The summary's name of a mode, in the page's language.
  const modeName = (mode) => (kModes.includes(mode) ? texts.text(`mode_${mode}`) : mode);

  function all() { return keeping ? kept.challenges : played; }

  function cell(row, text) {
    const td = document.createElement('td');
    td.textContent = text;
    row.append(td);
    return td;
  }

  function download(name) {
    const text = keeping ? kept.sessions[name] : script.join('\n') + '\n';
    const url = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = `renda98-${name}`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }

  function show() {
    forgetButton.hidden = !keeping || kept.challenges.length === 0;
    const bestRows = panel.querySelector('#bests tbody');
    bestRows.replaceChildren();
    for (const best of bestsOf(all())) {
      const row = document.createElement('tr');
      row.dataset.mode = kModes[best.mode];
      cell(row, texts.text(`mode_${kModes[best.mode]}`));
      cell(row, best.today ? best.today.shown : texts.text('none')).className = 'today';
      cell(row, best.ever ? best.ever.shown : texts.text('none')).className = 'ever';
      bestRows.append(row);
    }
    const rows = panel.querySelector('#challenges tbody');
    rows.replaceChildren();
    for (const c of all().slice(-kRows).reverse()) {
      const f = c.row.split('\t');
      const row = document.createElement('tr');
      for (const i of [0, 1, 3, 5, 6, 8]) cell(row, i === 1 ? modeName(f[i].trim()) : f[i].trim());
      const action = cell(row, '');
      const here = c.session === sessionName;
      if (here || (keeping && kept.sessions[c.session] !== undefined)) {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.action = 'download-session';
        button.textContent = texts.text('downloadSession');
        button.title = texts.text('downloadSessionTitle');
        button.addEventListener('click', () => {
          download(c.session);
          renda.letGo(button);
        });
        action.append(button);
      }
      rows.append(row);
    }
  }

  // A challenge of another's session watched (renda.watched) is shown by
  // the game and its summary, never among the player's own.
  renda.challenge = (row, mode, score) => {
    if (renda.watched) return;
    const f = row.split('\t');
    const challenge = {date: localTime(new Date()), mode, score, shown: f[8].trim(), row, session: sessionName};
    played.push(challenge);
    if (keeping) {
      try {
        keep(challenge);
      } catch (error) {
        console.error(`renda98: scores not kept: ${error.message}`);
      }
    }
    show();
  };

  // The hits a second of the charge under way, at the page's pace, beside
  // the picture and never on it.
  renda.charging = (hits, frames) => {
    rateLine.hidden = !rateBox.checked || hits === 0;
    if (hits > 0) rateLine.textContent = texts.text('rate', (hits * fps / frames).toFixed(1));
  };
  // The choice stays for the next visit, as the player's own setting.
  const kRateKey = 'renda98.rate';
  try {
    rateBox.checked = localStorage.getItem(kRateKey) === 'yes';
  } catch {
    // storage refused: the box starts unticked
  }
  rateBox.addEventListener('change', () => {
    if (!rateBox.checked) rateLine.hidden = true;
    try {
      if (rateBox.checked)
        localStorage.setItem(kRateKey, 'yes');
      else
        localStorage.removeItem(kRateKey);
    } catch {
      // not kept for the next visit
    }
  });

  renda.summary = (text) => {
    const summary = panel.querySelector('#summary');
    summary.querySelector('pre').textContent = text;
    summary.hidden = false;
  };

  texts.onChange(() => {
    label();
    show();
  });
  show();
})();
