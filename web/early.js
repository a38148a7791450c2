// First, before the stylesheets (which a module script waits for): the
// program of the address on its way, and a worker starting for it (app.js
// takes both).
if (window.crossOriginIsolated) {
  const name = decodeURIComponent(location.hash.slice(1));
  window.siteEarly = {
    name,
    wasm: /^[a-z0-9_]+$/.test(name) ? fetch(`wasm/${name}.wasm`) : null,
    worker: new Worker("worker.js", { type: "module" }),
  };
}
