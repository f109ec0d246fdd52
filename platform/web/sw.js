// The game's service worker: keeps this build's files, so the game starts with the network off,
// and takes a new build when one is served. A build is known by its version (build-web.sh writes
// it here and in index.html): a new one installs beside the playing one, takes over at once for
// the next load, and the page that is open plays on with the files it has until it is reloaded.
"use strict";
const VERSION = "@VERSION@";
const CACHE = "shavings-" + VERSION;
const FILES = ["./", "index.html", "shavings.js", "shavings.wasm", "shavings.data", "manifest.webmanifest",
               "icon-192.png", "icon-512.png", "favicon.png"];

self.addEventListener("install", (event) => {
  // Fresh from the server, never from the browser's HTTP cache: the files of this version.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("shavings-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // A page load (with or without a query) is the cached page; everything else by its path.
  const key = request.mode === "navigate" ? "index.html" : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
