// What the game is and how to play, in the page's language, with the page's
// own settings: the language, the touch buttons, the player's keys. Not
// needed for the first frame: loaded after the game's module.
(() => {
  'use strict';
  const renda = Module.renda;
  const texts = Module.texts;
  const about = document.getElementById('about');
  texts.add({
    en: {
      about: `
<h1 id="about-title">renda98: hammer a key, fling the ball</h1>
<p>A small key-hammering game from the PC-9801, brought back frame for frame. Hammer a key as fast as you can
to pull the ball back, let it fly, and beat the best distance. The game itself says it has no purpose at all:
play as long as you like.</p>
<h2>How to play</h2>
<ul>
<li><b>Title:</b> <kbd>Space</kbd> or <kbd>↑</kbd> <kbd>↓</kbd> picks the mode, <kbd>Return</kbd> goes on.
 <i>Space mode</i> counts every fresh press of Space; the <i>alternating mode</i> counts keypad
 <kbd>1</kbd> and <kbd>2</kbd> pressed in turn, keypad 1 first.</li>
<li><b>Power gauge:</b> <kbd>Space</kbd> fixes your power (higher is stronger), <kbd>Space</kbd> again starts.</li>
<li><b>Charge:</b> every hit pulls the ball back; <kbd>Return</kbd> lets it go.</li>
<li><b>Flight:</b> once the ball has stopped, <kbd>Return</kbd> shows the retry prompt:
 <kbd>Space</kbd> plays again, <kbd>ESC</kbd> quits.</li>
</ul>
<h2>Keyboard, touch and gamepad</h2>
<ul>
<li><b>Keyboard:</b> the keys as named above. The main-row 1 and 2 are not the keypad's: on a laptop without a
 keypad, Z and X can play keypad 1 and 2. Click "No keypad? Z and X as 1 and 2" above the picture (it is offered
 at the title, and when you press the main-row 1 or 2 in the alternating mode; it counts from your next key), or
 choose the "No keypad" keys below, or add
 <code>?map=KeyZ=kp1&amp;map=KeyX=kp2</code> to the page's address.</li>
<li><b>Touch:</b> the buttons beside or below the picture; keypad 1 is under the left thumb, keypad 2 under the
 right.</li>
<li><b>Gamepad:</b> south button (A) is Space, east (B) and Start are Return, Back (Select) is ESC, the d-pad's up and
 down are the cursor keys, the shoulders are keypad 1 and 2. Plug it in at any time.</li>
<li><b>Replays:</b> "Download keys" saves what you played as a key script; "Watch a replay" (or dropping a key
 script on the page) plays one back exactly.</li>
</ul>
<h2>Not bugs</h2>
<ul>
<li>A screen of the track is 640 pixels wide but adds 600 to the score.</li>
<li>Holding Space as the charge screen starts counts as one hit, and with Space held, the other keys of its group
 count too: the game compares the whole key group.</li>
<li>There is no clock in the game: every speed is per frame, so the page sets the pace (60 frames a second).</li>
<li>Between two scenes one blank frame is shown; the retry question comes to rest 5.5 pixels below the floor it
 bounced on; the challenger count stops at 32767.</li>
</ul>`,
    },
    ja: {
      about: `
<h1 id="about-title">renda98: 連打して、ボールを飛ばせ</h1>
<p>PC-9801 の小さな連打ゲームを、一コマ違わず復活させました。キーをできるだけ速く連打してボールを引き、
飛ばして、最高記録を超えましょう。ゲーム自身が言うとおり、目的は全く無いです。思う存分に遊んで行って下さい。</p>
<h2>遊び方</h2>
<ul>
<li><b>タイトル画面:</b> <kbd>スペース</kbd>（または <kbd>↑</kbd> <kbd>↓</kbd>）でモードを選んで、
 <kbd>リターン</kbd>で決定。「スペース連打！」はスペースキーを連打、「１と２を交互に連打！」はテンキーの
 <kbd>1</kbd> と <kbd>2</kbd> を交互に（１から）連打。</li>
<li><b>パワー画面:</b> いいタイミングで<kbd>スペース</kbd>を押してパワーを決定、もう一回<kbd>スペース</kbd>でスタート。</li>
<li><b>連打画面:</b> 連打でボールを引いて、<kbd>リターン</kbd>で発射！</li>
<li><b>結果画面:</b> ボールが止まったら<kbd>リターン</kbd>。もう一回なら<kbd>スペース</kbd>、やめるなら <kbd>ESC</kbd>。</li>
</ul>
<h2>キーボード・タッチ・ゲームパッド</h2>
<ul>
<li><b>キーボード:</b> 上のとおり。上の段の 1 と 2 はテンキーではありません。テンキーのないノートパソコンでは、
 Z と X をテンキーの１と２にできます。画面の上の「テンキーなし？ Z と X を１と２に」を押す（タイトル画面と、
 「１と２を交互に連打！」で上の段の 1 か 2 を押したときに出ます。次に押すキーから使えます）か、
 下の「テンキーなし」を選ぶか、ページのアドレスに
 <code>?map=KeyZ=kp1&amp;map=KeyX=kp2</code> を付けてください。</li>
<li><b>タッチ:</b> 画面の横または下のボタン。左の親指の下にテンキーの１、右の親指の下に２。</li>
<li><b>ゲームパッド:</b> A（下のボタン）がスペース、B（右）とスタートがリターン、バック（セレクト）が ESC、
 十字キーの上下がカーソルキー、L と R がテンキーの１と２。いつ差しても使えます。</li>
<li><b>リプレイ:</b>「キーを保存」で遊んだキーをキースクリプトとして保存、「リプレイを見る」（またはページに
 落とす）でそのまま再生します。</li>
</ul>
<h2>バグではありません</h2>
<ul>
<li>コースの一画面は 640 ドットですが、得点には 600 ずつ加わります。</li>
<li>連打画面の始まりにスペースを押したままだと一回に数え、スペースを押したままなら同じグループの他のキーも
 数えます。ゲームはキーグループ全体を比べています。</li>
<li>ゲームに時計はありません。速さはすべて一コマあたりで、ページが速さ（毎秒 60 コマ）を決めます。</li>
<li>場面の間に一コマだけ何もない画面が出ます。もう一回の問いは跳ねた床より 5.5 ドット下で止まります。
 挑戦者の数は 32767 で止まります。</li>
</ul>`,
    },
  });

  // Japanese runs on without spaces: its lines here are joined as they are.
  texts.add({ja: {about: texts.textIn('ja', 'about').replace(/\n ?/g, '')}});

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
    // The page is made again in the new language; the menu made anew keeps
    // the focus, so the arrows go on choosing.
    language.addEventListener('change', () => {
      const focused = document.activeElement === language;
      texts.choose(language.value);
      if (focused) about.querySelector('[data-action=language]').focus();
    });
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
                                   ['button[data-action=pause]', 'pause'], ['button[data-action=help]', 'help']]) {
      const button = document.querySelector(selector);
      if (button.textContent.length > 1) label(button, key);
      else button.setAttribute('aria-label', texts.text(key));
      button.title = texts.text(key);
    }
    // The touch buttons: a word, or a sign with its name said.
    for (const [key, word] of [['return', 'padReturn'], ['space', 'padSpace']]) {
      label(document.querySelector(`#pad [data-key=${key}]`), word);
    }
    for (const [key, name] of [['up', 'cursorUp'], ['down', 'cursorDown'], ['kp1', 'keypad1'], ['kp2', 'keypad2']]) {
      document.querySelector(`#pad [data-key=${key}]`).setAttribute('aria-label', texts.text(name));
    }
  }

  document.querySelector('button[data-action=help]').addEventListener('click', (event) => {
    renda.letGo(event.currentTarget);
    about.scrollIntoView({behavior: 'smooth'});
  });
  // ---- The first visit's how to play, in its room beside or below the
  // picture (layout.js), until closed ------------------------------------
  let hint = null;
  function showHint() {
    if (!renda.hintRoom()) return;
    if (renda.scriptName || !renda.canStart()) {  // a replay is watched, not played
      renda.hintClosed(false);
      return;
    }
    hint = document.createElement('p');
    hint.id = 'hint';
    hint.setAttribute('role', 'note');
    const words = document.createElement('span');
    const close = document.createElement('button');
    close.type = 'button';
    close.dataset.action = 'close-hint';
    close.textContent = '×';
    close.addEventListener('click', () => {
      hint.remove();
      hint = null;
      renda.hintClosed(true);
    });
    hint.append(words, close);
    document.getElementById('stage').append(hint);
    labelHint();
  }
  function labelHint() {
    if (!hint) return;
    hint.querySelector('span').textContent = texts.text('hint');
    hint.querySelector('button').setAttribute('aria-label', texts.text('hintClose'));
    hint.querySelector('button').title = texts.text('hintClose');
  }

  texts.onChange(() => {
    render();
    relabel();
    labelHint();
  });
  // The other scripts add their settings once all are loaded; the text
  // waits for the game's first frame, below which it lies.
  window.addEventListener('DOMContentLoaded', () => renda.afterFirstFrame(() => {
    render();
    relabel();
    showHint();
  }));
})();
