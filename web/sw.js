// The site's service worker. It keeps every file of the site (the list that
// the build writes into files.json) so that the page works offline after its
// first load, and it gives each response the headers that make the page
// cross-origin isolated, for hosts that cannot send them.

const VERSION = "unbuilt"; // the build writes a digest of the site here
const CACHE = `console-suite-${VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const files = await (await fetch("files.json", { cache: "no-cache" })).json();
    const cache = await caches.open(CACHE);
    await cache.addAll(files.map((file) => new Request(file, { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// A page that the worker does not control yet (one loaded past it, by a hard
// reload) asks to be taken.
self.addEventListener("message", (event) => {
  if (event.data === "claim") event.waitUntil(self.clients.claim());
});

function isolated(response) {
  if (response.status === 0) return response; // opaque: not ours to change
  const headers = new Headers(response.headers);
  // The body handed on is the decoded one: no encoding, and its own length.
  headers.delete("Content-Encoding");
  headers.delete("Content-Length");
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cached = await caches.match(request, { ignoreSearch: true, cacheName: CACHE });
    return isolated(cached ?? (await fetch(request)));
  })());
});
