// The page's own words, in English and Japanese, chosen by the browser's
// language or by the player, kept in localStorage. Loaded before the game's
// module, which finds them as Module.texts; the longer texts of the page
// (how to play) come later with about.js, through add().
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
      noKeypadNext: 'Z and X play keypad 1 and 2 from the next run (Play again, or a reload).',
      keys: 'Keys',
      bindPrompt: (key) => `Press the key for ${key}…`,
      reset: 'Default keys',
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
      noKeypadNext: '次の回（もう一回遊ぶ、または読み込み直し）から Z と X がテンキーの１と２になります。',
      keys: 'キー',
      bindPrompt: (key) => `${key} にするキーを押してください…`,
      reset: '標準のキー',
      badMap: (message) => `map: ${message}`,
      language: '言語',
      screen_none: 'ゲーム画面',
      screen_title: 'ゲーム画面: タイトル（モードを選ぶ）',
      screen_level: 'ゲーム画面: パワー',
      screen_charge: 'ゲーム画面: 連打（連打でボールを引く）',
      screen_flight: 'ゲーム画面: ボールが飛んで、ポイント',
      screen_retry: 'ゲーム画面: もう一回？ スペースで遊ぶ、ESC でやめる',
      said: (n, score, hits, rate) => `${n} 回目: ${score} ポイント、${hits} 回、毎秒 ${rate} 回`,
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
    // More texts, by language: {en: {key: text}, ja: {...}}.
    add(more) {
      for (const language of Object.keys(more)) Object.assign(kTexts[language], more[language]);
    },
  };
  return {texts};
})();
