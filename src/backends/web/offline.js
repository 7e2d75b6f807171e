// The page installable and playable offline: its service worker (sw.js)
// keeps the page's files for the next visit without the network. It starts
// once the first frame is shown, so as not to take the network from it.
(() => {
  'use strict';
  if (!('serviceWorker' in navigator)) return;
  Module.renda.afterFirstFrame(() => {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`renda98: no offline copy: ${error.message}`));
  });
})();
