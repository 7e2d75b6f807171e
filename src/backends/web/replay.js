// Watching a replay: a key script chosen with the file picker, dropped on
// the page or opened with the installed page from the system is played from
// the title, read with the same parser and limits as keys= (as --keys reads
// a file).
(() => {
  'use strict';
  const renda = Module.renda;
  const texts = Module.texts;
  const kMaxScriptBytes = 64 << 20;

  // The file is read and checked before anything stops for it: one refused
  // leaves the run on or over, its recording and its buttons as they were,
  // and says why beside the state.
  const refuse = renda.refuse;
  async function watch(file) {
    if (!file || !renda.canStart()) return;
    if (file.size > kMaxScriptBytes) {
      refuse(() => texts.text('keysTooLong', file.name));
      return;
    }
    let script;
    try {
      script = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      refuse(() => texts.text('keysUnread', file.name, error.message));
      return;
    }
    const reason = renda.checkKeys(script);
    if (reason) {
      refuse(() => texts.text('keysRefused', file.name, reason));
      return;
    }
    renda.showNote('', 'replay');
    renda.replay(script, file.name);
  }

  // The file input's own button speaks the browser's language ("Choose
  // File" on a Japanese page): the page's button, in the page's language,
  // opens it, and the input itself is never shown.
  renda.hooks.settings.push((settings) => {
    const picker = document.createElement('button');
    picker.type = 'button';
    picker.dataset.action = 'pick-replay';
    picker.textContent = texts.text('replay');
    const input = document.createElement('input');
    input.type = 'file';
    input.hidden = true;
    input.dataset.action = 'replay';
    input.accept = '.keys,text/plain';
    picker.addEventListener('click', () => {
      input.click();
      renda.letGo(picker);
    });
    input.addEventListener('change', () => {
      watch(input.files[0]);
      input.value = '';
      renda.letGo(picker);
    });
    picker.hidden = !renda.canStart();
    settings.append(picker, input);
  });

  // A key script opened with the installed page from the system's files.
  if ('launchQueue' in window) {
    window.launchQueue.setConsumer(async (launch) => {
      if (launch.files.length > 0) watch(await launch.files[0].getFile());
    });
  }

  const drop = document.getElementById('drop');
  const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
  let depth = 0;
  document.addEventListener('dragenter', (event) => {
    if (!carriesFiles(event)) return;
    depth += 1;
    drop.textContent = texts.text('drop');
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => {
    depth = Math.max(0, depth - 1);
    if (depth === 0) document.body.classList.remove('dragging');
  });
  document.addEventListener('dragover', (event) => {
    if (carriesFiles(event)) event.preventDefault();
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    depth = 0;
    document.body.classList.remove('dragging');
    watch(event.dataTransfer.files[0]);
  });
})();
