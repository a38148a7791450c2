// First, before the stylesheets and the page's modules (which wait for
// them): the program of the address compiled as it streams in, and started
// in a worker at once, with no file in its folder; what it says waits here
// for app.js, which takes the run, or ends it for a program that reads a
// file of the editor.
if (window.crossOriginIsolated) {
  const name = decodeURIComponent(location.hash.slice(1));
  const worker = new Worker("worker.js", { type: "module" });
  window.siteEarly = { name, worker, module: null, run: null };
  if (/^[a-z0-9_]+$/.test(name)) {
    const url = `wasm/${name}.wasm`;
    const module = WebAssembly.compileStreaming(fetch(url))
      .catch(() => fetch(url).then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
    window.siteEarly.module = module;
    window.siteEarly.run = module.then((compiled) => {
      const shared = new SharedArrayBuffer(8 + 65536);
      const messages = [];
      worker.onmessage = ({ data }) => messages.push(data);
      worker.postMessage({ module: compiled, name, files: {}, shared });
      return { worker, shared, messages };
    }, () => null);
  }
}
