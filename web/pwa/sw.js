// Keeps the page's files for play without a network. Each build has a cache of its own,
// named by the version the page registers this worker with (sw.js?v=VERSION), so a new
// build installs beside the old one and the old cache goes once the new worker takes over.
'use strict';

const CACHE_PREFIX = 'lumenfold-';
const DEFAULT_FILES = [
  './',
  'index.html',
  'register.js',
  'lumenfold-page.js',
  'lumenfold.js',
  'lumenfold.wasm',
  'lumenfold.data',
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
];

const params = new URL(self.location.href).searchParams;
const VERSION = params.get('v') || 'dev';
const CACHE = CACHE_PREFIX + VERSION;
// The page may name its own files (files=a,b,c), relative to this worker's folder.
const FILES = params.get('files') ? params.get('files').split(',').filter(Boolean) : DEFAULT_FILES;

// Scores always go to the server: a post must never be answered from a cache.
function IsScoreRequest(url_) {
  return /\/(addscore|display|daily|daily-table|run)\.php$/.test(url_.pathname);
}

self.addEventListener('install', (event_) => {
  event_.waitUntil(
    caches
      .open(CACHE)
      // Fetched past the browser's HTTP cache, so the new build's files are the ones kept.
      .then((cache_) => cache_.addAll(FILES.map((file_) => new Request(file_, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event_) => {
  event_.waitUntil(
    caches
      .keys()
      .then((names_) =>
        Promise.all(
          names_
            .filter((name_) => name_.startsWith(CACHE_PREFIX) && name_ !== CACHE)
            .map((name_) => caches.delete(name_)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event_) => {
  const request = event_.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || IsScoreRequest(url)) {
    return;
  }
  if (request.mode === 'navigate') {
    // The page itself from the network when there is one, so a new build shows at once.
    event_.respondWith(
      fetch(request).catch(() =>
        caches
          .open(CACHE)
          .then((cache_) => cache_.match(request, { ignoreSearch: true }).then((hit_) => hit_ || cache_.match('./'))),
      ),
    );
    return;
  }
  // Everything else is this build's own file: the kept copy, else the network's, kept.
  event_.respondWith(
    caches.open(CACHE).then((cache_) =>
      cache_.match(request).then(
        (hit_) =>
          hit_ ||
          fetch(request)
            .then((response_) => {
              if (response_.ok && response_.type === 'basic') {
                cache_.put(request, response_.clone());
              }
              return response_;
            })
            // Offline and never kept: the page sees a failed fetch, as with no worker.
            .catch(() => Response.error()),
      ),
    ),
  );
});
