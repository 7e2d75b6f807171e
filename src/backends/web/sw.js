// The page's service worker: every file of the page is fetched from the
// network when there is one (so a new build is what the next visit gets) and
// kept, and served from what was kept when the network is off. The fetch
// asks the host each time, past the browser's own cache: a host that lets
// files be kept a while (GitHub Pages, 10 minutes) would otherwise have the
// next visit play the build before.
'use strict';
const kCache = 'renda98-page';
const kFiles = ['./', 'renda98.wasm', 'later.js', 'renda98.webmanifest', 'icon-32.png', 'icon-192.png', 'icon-512.png',
                'icon-maskable-512.png'];
const kScope = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The page itself whatever its query (?keys=...), and its files by name.
function cacheKey(request) {
  const url = new URL(request.url);
  const path = url.href.slice(kScope.length).split(/[?#]/)[0];
  if (request.mode === 'navigate' || path === '' || path === 'index.html') return './';  // the page by any name
  return kFiles.includes(path) ? path : null;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(kScope)) return;
  const key = cacheKey(request);
  if (key === null) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    try {
      const response = await fetch(request, {cache: 'no-cache'});
      if (response.ok) await cache.put(new URL(key, kScope).href, response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(new URL(key, kScope).href);
      if (kept) return kept;
      throw error;
    }
  })());
});
