// The page: the index of the programs and, at #<program>, the program in a
// terminal beside its manual page.

import { Terminal } from "./vendor/xterm.js";
import { LineDiscipline } from "./line-discipline.js";

const main = document.getElementById("main");
const programsLoaded = fetch("programs.json").then((response) => response.json());
const modules = new Map(); // program -> its compiled WebAssembly.Module, once fetched

// A program reads standard input through shared memory, which a page may
// have only when it is cross-origin isolated (the COOP and COEP headers).
// Where the server sends no such headers, our service worker adds them: the
// first visit installs it and loads the page again through it. It also keeps
// the site for offline use.
async function startServiceWorker() {
  if (!("serviceWorker" in navigator)) return;
  const registration = await navigator.serviceWorker.register("sw.js");
  if (!window.crossOriginIsolated && !sessionStorage.getItem("reloaded-for-isolation")) {
    sessionStorage.setItem("reloaded-for-isolation", "1");
    await navigator.serviceWorker.ready;
    if (registration.active) window.location.reload();
  }
}

function element(tag, attributes = {}, ...children) {
  const made = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (key === "text") made.textContent = value;
    else made.setAttribute(key, value);
  }
  made.append(...children);
  return made;
}

// README's description of a program, with `code` spans.
function described(text) {
  const span = element("span");
  text.split("`").forEach((part, i) => span.append(i % 2 ? element("code", { text: part }) : part));
  return span;
}

function showIndex(programs) {
  document.title = "Console suite";
  const list = element("ul", { class: "programs" });
  for (const program of programs) {
    list.append(
      element("li", {},
        element("a", { href: `#${program.name}`, text: program.name }), " ",
        element("span", { class: "folder", text: program.folder }), element("br"),
        described(program.description)));
  }
  main.replaceChildren(
    element("h1", { text: "The programs" }),
    element("p", { class: "hint", text:
      "Each one runs here as it runs in a terminal: type your answers, Enter sends a line, " +
      "Ctrl+D at the start of a line ends the input and Ctrl+C stops the program." }),
    list);
}

// Compiled as it downloads where the server says application/wasm.
function moduleOf(name) {
  if (!modules.has(name)) {
    const url = `wasm/${name}.wasm`;
    const early = window.siteEarly?.name === name ? window.siteEarly.wasm : null;
    modules.set(name, WebAssembly.compileStreaming(early ?? fetch(url))
      .catch(() => fetch(url).then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes))));
  }
  return modules.get(name);
}

// A worker started ahead of its run, so that the next run need not wait for
// its scripts.
let spareWorker = null;
function takeWorker() {
  const worker = spareWorker ?? new Worker("worker.js", { type: "module" });
  spareWorker = null;
  // Not while this run starts.
  setTimeout(() => {
    spareWorker ??= new Worker("worker.js", { type: "module" });
  }, 500);
  return worker;
}

// One run of a program in a worker, its standard input fed from `pending`.
class Run {
  constructor({ program, module, files, terminal, onEnd }) {
    this.program = program;
    this.stdout = [];
    this.status = null; // the exit status, once it ended
    this.interrupted = false;
    this.onEnd = onEnd;
    this.terminal = terminal;
    this.pending = []; // lines typed and not yet read
    this.wanted = 0; // how many bytes the program waits for; 0 when it is not reading
    this.shared = new SharedArrayBuffer(8 + 65536);
    this.control = new Int32Array(this.shared, 0, 2);
    this.data = new Uint8Array(this.shared, 8);
    this.worker = takeWorker();
    this.worker.onmessage = ({ data }) => this.message(data);
    this.worker.onerror = (event) => this.end(`${program} could not run: ${event.message}`);
    this.worker.postMessage({ module, name: program, files, shared: this.shared });
  }

  message(data) {
    if (data.type === "output") {
      if (data.fd === 1) this.stdout.push(data.bytes);
      this.terminal.write(lineEnds(data.bytes), () => markShown(this.terminal));
    } else if (data.type === "read") {
      this.wanted = data.max;
      this.hand();
    } else if (data.type === "exit") {
      this.status = data.status;
      this.end(`${this.program} exited with status ${data.status}`);
    } else if (data.type === "crash") {
      this.end(`${this.program} stopped: ${data.message}`);
    }
  }

  // A line typed (an empty one for the end of input).
  send(bytes) {
    if (this.ended) return;
    this.pending.push(bytes);
    this.hand();
  }

  // Gives the program what it waits for, at most one line.
  hand() {
    if (this.wanted === 0 || this.pending.length === 0) return;
    const line = this.pending[0];
    const count = Math.min(line.length, this.wanted);
    this.data.set(line.subarray(0, count));
    if (count === line.length) this.pending.shift();
    else this.pending[0] = line.subarray(count);
    this.wanted = 0;
    Atomics.store(this.control, 1, count);
    Atomics.store(this.control, 0, 1);
    Atomics.notify(this.control, 0);
  }

  interrupt() {
    if (this.ended) return;
    this.interrupted = true;
    this.end(`${this.program} was stopped by Ctrl+C`);
  }

  end(text) {
    if (this.ended) return;
    this.ended = true;
    this.worker.terminate();
    this.onEnd(text);
  }

  output() {
    const all = new Uint8Array(this.stdout.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of this.stdout) {
      all.set(part, at);
      at += part.length;
    }
    return all;
  }
}

// A terminal moves down a line on \n only with a carriage return, which the
// kernel adds on output (onlcr).
function lineEnds(bytes) {
  const out = [];
  for (const byte of bytes) {
    if (byte === 10) out.push(13);
    out.push(byte);
  }
  return new Uint8Array(out);
}

// The time the first output after navigation reached the screen (the frame
// after the terminal took it), for bench/site.mjs.
function markShown(terminal) {
  if (!terminal.element || performance.getEntriesByName("first-output").length > 0) return;
  requestAnimationFrame(() => {
    if (performance.getEntriesByName("first-output").length === 0) performance.mark("first-output");
  });
}

let current = null; // the program shown: its terminal and run

async function showProgram(program) {
  document.title = `${program.name} — Console suite`;
  const terminalBox = element("div", { class: "terminal-box" });
  const status = element("p", { class: "status", role: "status", "aria-live": "polite", text: "Starting…" });
  const again = element("button", { type: "button", class: "again", text: "Run again" });
  const stop = element("button", { type: "button", class: "stop", text: "Stop (Ctrl+C)" });
  const consolePart = element("section", { class: "console", "aria-label": "Terminal" },
    terminalBox, element("div", { class: "controls" }, status, stop, again));
  let editor = null;
  if (program.inputFile) {
    const text = element("textarea", { id: "file-text", spellcheck: "false" });
    text.value = "3 4.5\n-1 10\n";
    const missing = element("input", { type: "checkbox", id: "file-missing" });
    editor = { text, missing };
    consolePart.append(element("div", { class: "editor" },
      element("label", { for: "file-text", text: program.inputFile }), text,
      element("label", {}, missing, ` Run with no ${program.inputFile}`),
      element("p", { class: "hint", text: `The program reads this ${program.inputFile} at each run.` })));
  }
  const manual = element("section", { class: "manual", "aria-label": `Manual page of ${program.name}` });
  main.replaceChildren(
    element("p", {}, element("a", { href: "#", text: "← All programs" })),
    element("h1", {}, element("code", { text: program.name })),
    element("p", {}, described(program.description)),
    element("p", { class: "hint", text:
      "Enter sends a line; Ctrl+D at the start of a line ends the input, in a line it sends what is typed; " +
      "Ctrl+C stops the program. Escape leaves the terminal, Shift+Tab goes back to it. " +
      "When the program ends, the focus moves to Run again." }),
    element("div", { class: "program" }, consolePart, manual));
  fetch(`man/${program.name}.html`).then((response) => response.text()).then((html) => {
    manual.innerHTML = html;
  });

  const terminal = new Terminal({ cols: 80, rows: 24, screenReaderMode: true, convertEol: false,
    fontSize: 15, cursorBlink: true });
  const view = { program, terminal, run: null };
  current = view;

  const start = async () => {
    const module = await moduleOf(program.name);
    if (current !== view) return;
    const files = {};
    if (editor && !editor.missing.checked) {
      files[program.inputFile] = new TextEncoder().encode(editor.text.value);
    }
    if (terminal.element) terminal.reset();
    status.textContent = `${program.name} is running`;
    stop.disabled = false;
    view.run = new Run({ program: program.name, module, files, terminal, onEnd: (text) => {
      status.textContent = text;
      stop.disabled = true;
      again.focus();
    } });
    // For the tests, which read the run's standard output and status.
    window.siteRun = view.run;
    window.siteTerminal = terminal;
    terminal.focus();
  };
  const discipline = new LineDiscipline({
    echo: (text) => view.run && !view.run.ended && terminal.write(text),
    send: (bytes) => view.run?.send(bytes),
    interrupt: () => view.run?.interrupt(),
  });
  // Escape leaves the terminal, which keeps Tab for the program: the focus
  // goes to the buttons beside it, and Shift+Tab comes back.
  terminal.attachCustomKeyEventHandler((event) => {
    if (event.key !== "Escape") return true;
    if (event.type === "keydown") (stop.disabled ? again : stop).focus();
    return false;
  });
  terminal.onData((text) => {
    if (view.run && !view.run.ended) discipline.type(text);
  });
  again.addEventListener("click", () => {
    view.run?.end("");
    start();
  });
  stop.addEventListener("click", () => discipline.type("\x03"));
  // The program starts before the terminal opens, which takes a while:
  // what it writes meanwhile waits in the terminal's buffer.
  await start();
  terminal.open(terminalBox);
  if (!view.run?.ended) terminal.focus();
  if (view.run?.stdout.length > 0) markShown(terminal);
}

async function route() {
  const programs = await programsLoaded;
  if (current) {
    current.run?.end("");
    current.terminal.dispose();
    current = null;
  }
  const name = decodeURIComponent(window.location.hash.slice(1));
  const program = programs.find((p) => p.name === name);
  if (program) await showProgram(program);
  else showIndex(programs);
  // The focus goes to the terminal, or to Run again once the program has
  // ended (as a program without input does at once).
  if (!program) main.focus({ preventScroll: true });
}

window.addEventListener("hashchange", route);
if (!window.crossOriginIsolated) {
  startServiceWorker().catch(() => {});
  // Without isolation there is no shared memory; the service worker reloads
  // the page isolated, unless it cannot.
  main.replaceChildren(element("p", { text:
    "This page needs a cross-origin isolated context (the service worker sets it up at the first visit). " +
    "Reload the page; if this message stays, the browser blocks service workers here." }));
  if (typeof SharedArrayBuffer !== "undefined") route();
} else {
  // The program of the address is on its way (index.html); the service
  // worker, which fetches the whole site, comes once the page has loaded.
  const early = window.siteEarly;
  if (early?.wasm) moduleOf(early.name).catch(() => modules.delete(early.name));
  spareWorker = early?.worker ?? null;
  route();
  window.addEventListener("load", () => setTimeout(() => startServiceWorker().catch(() => {}), 1000));
}
