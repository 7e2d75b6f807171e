// The page installable and playable offline: its service worker (sw.js)
// keeps the page's files for the next visit without the network.
(() => {
  'use strict';
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn(`renda98: no offline copy: ${error.message}`));
  }
})();
