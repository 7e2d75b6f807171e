// The page's own words, in English and Japanese, chosen by the browser's
// language or by the player, kept in localStorage. Loaded before the game's
// module, which finds them as Module.texts.
var Module = (() => {
  'use strict';
  const kChoice = 'renda98.language';

  const kTexts = {
    en: {
      loading: 'Loading…',
      stopped: (what) => `The game stopped: ${what}. Reload the page to try again.`,
      replaying: (name) => `Replaying ${name}`,
      over: 'Game over.',
      scaleTooBig: (asked, shown) => `scale=${asked} does not fit here; shown at the largest that does (${shown}).`,
      again: 'Play again',
      download: 'Download keys',
      fullscreen: 'Fullscreen',
      help: 'How to play',
      replay: 'Watch a replay…',
      drop: 'Drop a key script to watch it',
      showPad: 'Touch buttons',
      noKeypad: 'No keypad: Z and X as keypad 1 and 2',
      keys: 'Keys',
      bindPrompt: (key) => `Press the key for ${key}…`,
      reset: 'Default keys',
      badMap: (message) => `map: ${message}`,
      language: 'Language',
      about: `
<h1>renda98: hammer a key, fling the ball</h1>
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
 keypad, choose the "No keypad" keys below (Z and X play keypad 1 and 2), or add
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
      loading: '読み込み中…',
      stopped: (what) => `ゲームが止まりました: ${what}。ページを読み込み直してください。`,
      replaying: (name) => `${name} を再生中`,
      over: 'ゲーム終了。',
      scaleTooBig: (asked, shown) => `scale=${asked} はここに収まりません。収まる最大（${shown}）で表示しています。`,
      again: 'もう一回遊ぶ',
      download: 'キーを保存',
      fullscreen: '全画面',
      help: '遊び方',
      replay: 'リプレイを見る…',
      drop: 'キースクリプトをここに落とすと再生します',
      showPad: 'タッチボタン',
      noKeypad: 'テンキーなし: Z と X をテンキーの１と２に',
      keys: 'キー',
      bindPrompt: (key) => `${key} にするキーを押してください…`,
      reset: '標準のキー',
      badMap: (message) => `map: ${message}`,
      language: '言語',
      about: `
<h1>renda98: 連打して、ボールを飛ばせ</h1>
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
 下の「テンキーなし」を選ぶ（Z と X がテンキーの１と２）か、ページのアドレスに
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
  };

  const chosen = () => {
    const saved = localStorage.getItem(kChoice);
    if (saved in kTexts) return saved;
    const wanted = (navigator.languages || [navigator.language || 'en']).map((tag) => tag.slice(0, 2).toLowerCase());
    return wanted.find((lang) => lang in kTexts) || 'en';
  };
  let lang = chosen();
  document.documentElement.lang = lang;
  const listeners = [];

  const texts = {
    languages: Object.keys(kTexts),
    get lang() { return lang; },
    // The page's text `key` in the language chosen, its arguments in place.
    text(key, ...args) {
      const entry = kTexts[lang][key];
      return typeof entry === 'function' ? entry(...args) : entry;
    },
    choose(language) {
      lang = language;
      localStorage.setItem(kChoice, language);
      document.documentElement.lang = language;
      for (const listener of listeners) listener();
    },
    onChange(listener) { listeners.push(listener); },
  };
  return {texts};
})();
