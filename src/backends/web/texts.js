// The page's own words, in English and Japanese, chosen by the browser's
// language or by the player, kept in localStorage. Loaded before the game's
// module, which finds them as Module.texts; the longer texts of the page
// (how to play) come later with about.js (in later.js), through add().
/* exported Module -- the page's other scripts and the game's module read it */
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
      noKeypadOffer: 'No keypad? Z and X as 1 and 2',
      noKeypadNow: 'Z and X play keypad 1 and 2 now.',
      paused: 'Paused: the pause button or the Pause key goes on.',
      badLink: 'This replay link is damaged: it holds no key script.',
      longLink: 'This replay link\'s key script is over 64 MiB.',
      badTrace: (value) => `trace wants 1 or 0, not '${value}'`,
      unknownSetting: (name, names) => `unknown setting '${name}' (${names})`,
      keysOffSite: (file) => `keys: '${file}' is not on this page's site`,
      keysUnread: (file, why) => `keys: cannot read '${file}': ${why}`,
      keysMoved: (file) => `keys: '${file}' is a folder or has moved (the site redirects it), not a key script`,
      keysWebPage: (file) => `keys: '${file}' is a web page (a folder's listing?), not a key script`,
      keysTooLong: (file) => `keys: '${file}' is over 64 MiB`,
      keysRefused: (file, reason) => `keys: '${file}': ${reason}`,
      linkName: 'a shared link',
      share: 'Share',
      shareTitle: 'A link to this page that replays this session',
      replayLink: 'Link to this replay',
      linkCopied: 'The link to this replay is copied.',
      shareText: (score) => `renda98: ${score} points. The link replays it.`,
      scoreCard: 'Score card',
      cardLine: (score, mode, date) => `renda98  ${score} points  ${mode} mode  ${date}`,
      pause: 'Pause',
      hint: 'How to play: Space or the arrows pick the mode, Return starts. Space twice sets the power; then hammer ' +
            'Space (or keypad 1 and 2 in turn) to pull the ball back, and Return lets it fly.',
      hintClose: 'Close the how to play',
      keys: 'Keys',
      bindPrompt: (key) => `Press the key for ${key}…`,
      reset: 'Default keys',
      runAhead: 'Run-ahead (frames shown ahead of the game, from the next run)',
      runAheadOff: 'Off',
      badMap: (message) => `map: ${message}`,
      language: 'Language',
      screen_none: 'The game\'s screen',
      screen_title: 'The game\'s screen: the title, where the mode is picked',
      screen_level: 'The game\'s screen: the power gauge',
      screen_charge: 'The game\'s screen: the charge, hammer to pull the ball back',
      screen_flight: 'The game\'s screen: the ball\'s flight and its score',
      screen_retry: 'The game\'s screen: play again? Space plays, ESC quits',
      said: (n, score, hits, rate) => `Challenge ${n}: score ${score}, ${hits} ${hits === 1 ? 'hit' : 'hits'}, ` +
                                      `${rate} a second`,
      scores: 'Scores',
      keepScores: 'Keep my scores',
      forgetScores: 'Forget my scores',
      showRate: 'Show hits a second',
      rate: (rate) => `${rate} hits a second`,
      bests: 'Bests',
      mode: 'Mode',
      today: 'Today',
      ever: 'Ever',
      none: 'none',
      mode_space: 'space',
      mode_alternating: 'alternating',
      lastChallenges: 'Last challenges',
      hits: 'Hits',
      score: 'Score',
      keysColumn: 'Keys',
      pc98Rate: () => 'hits a second at the PC-98\'s 56.42 frames a second',
      pageRate: (fps) => `hits a second at the page's ${fps} frames a second`,
      summary: 'Summary of the run',
      downloadSession: 'Download',
      downloadSessionTitle: 'The key script of this session, which renda98 --summary replays to these scores',
      title: 'renda98: hammer a key, fling the ball (a PC-9801 game)',
      description: 'A small PC-9801 key-hammering game, brought back frame for frame: hammer Space, or keypad 1 ' +
                   'and 2 in turn, to pull the ball back, let it fly and beat the best distance. Keyboard, touch ' +
                   'or gamepad.',
      screenName: 'The game\'s screen',
      cursorUp: 'Cursor up',
      cursorDown: 'Cursor down',
      keypad1: 'Keypad 1',
      keypad2: 'Keypad 2',
      padReturn: 'Return',
      padSpace: 'Space',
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
      noKeypadOffer: 'テンキーなし？ Z と X を１と２に',
      noKeypadNow: 'これから Z と X がテンキーの１と２になります。',
      paused: '一時停止中: 一時停止ボタンか Pause キーで続けます。',
      badLink: 'このリプレイのリンクは壊れています。キースクリプトがありません。',
      longLink: 'このリプレイのリンクのキースクリプトは 64 MiB を超えています。',
      badTrace: (value) => `trace は 1 か 0 です（'${value}' ではなく）`,
      unknownSetting: (name, names) => `'${name}' という設定はありません（${names}）`,
      keysOffSite: (file) => `keys: '${file}' はこのページのサイトにありません`,
      keysUnread: (file, why) => `keys: '${file}' を読めません: ${why}`,
      keysMoved: (file) => `keys: '${file}' はフォルダーか、移されたもの（サイトが転送します）で、キースクリプトではありません`,
      keysWebPage: (file) => `keys: '${file}' はウェブページ（フォルダーの一覧？）で、キースクリプトではありません`,
      keysTooLong: (file) => `keys: '${file}' は 64 MiB を超えています`,
      keysRefused: (file, reason) => `keys: '${file}' はキースクリプトとして読めません: ${reason}`,
      linkName: '共有されたリンク',
      share: '共有',
      shareTitle: 'この回を再生するこのページへのリンク',
      replayLink: 'このリプレイへのリンク',
      linkCopied: 'このリプレイへのリンクをコピーしました。',
      shareText: (score) => `renda98: ${score} ポイント。リンクで再生できます。`,
      scoreCard: 'スコアカード',
      cardLine: (score, mode, date) => `renda98  ${score} ポイント  ${mode}モード  ${date}`,
      pause: '一時停止',
      hint: '遊び方: スペースか矢印キーでモードを選んで、リターンでスタート。スペース二回でパワーを決めたら、' +
            'スペース（またはテンキーの１と２を交互に）を連打してボールを引き、リターンで飛ばします。',
      hintClose: '遊び方を閉じる',
      keys: 'キー',
      bindPrompt: (key) => `${key} にするキーを押してください…`,
      reset: '標準のキー',
      runAhead: 'ランアヘッド（ゲームより先に見せるフレーム数、次の実行から）',
      runAheadOff: 'なし',
      badMap: (message) => `map: ${message}`,
      language: '言語',
      screen_none: 'ゲーム画面',
      screen_title: 'ゲーム画面: タイトル（モードを選ぶ）',
      screen_level: 'ゲーム画面: パワー',
      screen_charge: 'ゲーム画面: 連打（連打でボールを引く）',
      screen_flight: 'ゲーム画面: ボールが飛んで、ポイント',
      screen_retry: 'ゲーム画面: もう一回？ スペースで遊ぶ、ESC でやめる',
      said: (n, score, hits, rate) => `${n} 回目: ${score} ポイント、${hits} 回、毎秒 ${rate} 回`,
      scores: '得点',
      keepScores: '得点を残す',
      forgetScores: '残した得点を消す',
      showRate: '毎秒の連打数を出す',
      rate: (rate) => `毎秒 ${rate} 回`,
      bests: '最高記録',
      mode: 'モード',
      today: '今日',
      ever: 'これまで',
      none: 'なし',
      mode_space: 'スペース',
      mode_alternating: '１と２交互',
      lastChallenges: '最近の挑戦',
      hits: '連打数',
      score: 'ポイント',
      keysColumn: 'キー',
      pc98Rate: () => 'PC-98 の毎秒 56.42 コマでの毎秒の連打数',
      pageRate: (fps) => `ページの毎秒 ${fps} コマでの毎秒の連打数`,
      summary: 'この回のまとめ',
      downloadSession: '保存',
      downloadSessionTitle: 'この回のキースクリプト（renda98 --summary で再生すると同じ得点になります）',
      title: 'renda98: 連打して、ボールを飛ばせ（PC-9801 のゲーム）',
      description: 'PC-9801 の小さな連打ゲームを一コマ違わず復活。スペース、またはテンキーの１と２を交互に連打して' +
                   'ボールを引き、飛ばして、最高記録を超えよう。キーボード・タッチ・ゲームパッドで遊べます。',
      screenName: 'ゲーム画面',
      cursorUp: 'カーソル上',
      cursorDown: 'カーソル下',
      keypad1: 'テンキーの１',
      keypad2: 'テンキーの２',
      padReturn: 'リターン',
      padSpace: 'スペース',
    },
  };

  const chosen = () => {
    const saved = localStorage.getItem(kChoice);
    if (saved in kTexts) return saved;
    const wanted = (navigator.languages || [navigator.language || 'en']).map((tag) => tag.slice(0, 2).toLowerCase());
    return wanted.find((lang) => lang in kTexts) || 'en';
  };
  let lang = chosen();
  const listeners = [];
  // The page's language, its title and its description.
  const describe = () => {
    document.documentElement.lang = lang;
    document.title = kTexts[lang].title;
    document.querySelector('meta[name=description]').content = kTexts[lang].description;
  };
  describe();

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
      describe();
      for (const listener of listeners) listener();
    },
    onChange(listener) { listeners.push(listener); },
    // Text `key` as it is in `language`, and the keys of each language's texts.
    textIn(language, key) { return kTexts[language][key]; },
    keys(language) { return Object.keys(kTexts[language]); },
    // More texts, by language: {en: {key: text}, ja: {...}}.
    add(more) {
      for (const language of Object.keys(more)) Object.assign(kTexts[language], more[language]);
    },
  };
  return {texts};
})();
