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
// first visit installs it (which keeps the whole site, for offline use) and,
// once it controls the page, loads the page again through it.
async function startServiceWorker() {
  const registration = await navigator.serviceWorker.register("sw.js");
  if (window.crossOriginIsolated) {
    sessionStorage.removeItem("isolation-reloads");
    return;
  }
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller) {
    // A page loaded past the worker (a hard reload) is taken when it asks.
    const taken = new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true }));
    (await navigator.serviceWorker.ready).active.postMessage("claim");
    await taken;
  }
  // At most twice a session, lest a browser that keeps the page unisolated
  // loads it for ever.
  const reloads = Number(sessionStorage.getItem("isolation-reloads") ?? 0);
  if (reloads >= 2) throw new Error("still not isolated");
  sessionStorage.setItem("isolation-reloads", String(reloads + 1));
  window.location.reload();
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
    const early = window.siteEarly?.name === name ? window.siteEarly.module : null;
    modules.set(name, early ?? WebAssembly.compileStreaming(fetch(url))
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

// The run that early.js started for the program of the address, once:
// null for another program, or one that reads a file (which the run has not).
async function earlyRun(program) {
  const early = window.siteEarly;
  if (!early?.run || early.name !== program.name) return null;
  const run = await early.run;
  early.run = null;
  if (run && program.inputFile) {
    run.worker.terminate();
    return null;
  }
  return run;
}

// One run of a program in a worker: its standard input read from the
// terminal's line discipline, its output written through it. `early` is a
// run already started, whose messages so far are taken first.
class Run {
  constructor({ program, module, files, discipline, transcript, onEnd, early = null }) {
    this.program = program;
    this.stdout = [];
    this.shown = []; // the bytes written to the terminal, for the tests
    this.status = null; // the exit status, once it ended
    this.interrupted = false;
    this.onEnd = onEnd;
    this.discipline = discipline;
    this.transcript = transcript;
    this.wanted = 0; // how many bytes the program waits for; 0 when it is not reading
    this.shared = early?.shared ?? new SharedArrayBuffer(8 + 65536);
    this.control = new Int32Array(this.shared, 0, 2);
    this.data = new Uint8Array(this.shared, 8);
    this.worker = early?.worker ?? takeWorker();
    this.worker.onmessage = ({ data }) => this.message(data);
    this.worker.onerror = (event) => this.end(`${program} could not run: ${event.message}`);
    if (early) for (const data of early.messages) this.message(data);
    else this.worker.postMessage({ module, name: program, files, shared: this.shared });
  }

  message(data) {
    if (this.ended) return;
    if (data.type === "output") {
      if (data.fd === 1) this.stdout.push(data.bytes);
      this.transcript.output(data.bytes);
      this.discipline.output(data.bytes);
    } else if (data.type === "read") {
      // The prompt before a read is announced as a line of its own.
      this.transcript.waiting();
      this.wanted = data.max;
      this.hand();
    } else if (data.type === "exit") {
      this.end(`${this.program} exited with status ${data.status}`, data.status);
    } else if (data.type === "crash") {
      this.end(`${this.program} stopped: ${data.message}`);
    }
  }

  // Gives the program what it waits for, once a line (or the end of input)
  // has been typed.
  hand() {
    if (this.ended || this.wanted === 0) return;
    const bytes = this.discipline.read(this.wanted);
    if (bytes === null) return;
    this.data.set(bytes);
    this.wanted = 0;
    Atomics.store(this.control, 1, bytes.length);
    Atomics.store(this.control, 0, 1);
    Atomics.notify(this.control, 0);
  }

  // A signal from the keyboard: the status a shell reports for a program it
  // ended (128 + the signal's number).
  signal(name) {
    if (name === "intr") {
      this.interrupted = true;
      this.end(`${this.program} was stopped by Ctrl+C`, 130);
    } else if (name === "quit") {
      this.interrupted = true;
      this.end(`${this.program} was stopped by Ctrl+\\ (as by SIGQUIT, status 131)`, 131);
    }
  }

  end(text, status = null) {
    if (this.ended) return;
    this.ended = true;
    this.status = status;
    this.worker.terminate();
    this.transcript.end(text);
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

// What a screen reader announces of a run, in order, as a log: the
// program's name, each line it writes (a prompt as soon as the program
// waits for the answer), and how it ended. Blank lines are left out.
class Transcript {
  constructor() {
    this.element = element("div", { class: "transcript", role: "log", "aria-label": "Terminal output" });
    this.decoder = new TextDecoder();
    this.partial = "";
  }

  start(program) {
    this.element.replaceChildren();
    this.decoder = new TextDecoder();
    this.partial = "";
    this.add(`${program} is running`);
  }

  output(bytes) {
    const lines = (this.partial + this.decoder.decode(bytes, { stream: true })).split("\n");
    this.partial = lines.pop();
    for (const line of lines) this.add(line);
  }

  waiting() {
    this.add(this.partial);
    this.partial = "";
  }

  end(text) {
    this.waiting();
    if (text) this.add(text);
  }

  add(line) {
    // eslint-disable-next-line no-control-regex
    const text = line.replace(/\x1b\[[0-?]*[ -/]*[@-~]|[\x00-\x1f\x7f]/g, "").trim();
    if (text !== "") this.element.append(element("p", { text }));
  }
}

// The time the first output after navigation reached the screen (the frame
// after the terminal took it), for bench/site.mjs.
function markShown(terminal) {
  if (!terminal.element || performance.getEntriesByName("first-output").length > 0) return;
  requestAnimationFrame(() => {
    if (performance.getEntriesByName("first-output").length === 0) performance.mark("first-output");
  });
}

// The terminal's own styles, which it writes into <style> elements that the
// Content-Security-Policy (styles from our origin only) does not apply:
// copied into a constructed style sheet, which it allows.
function adoptTerminalStyles(terminal) {
  const sheets = new Map();
  const copy = () => {
    for (const style of terminal.element.querySelectorAll("style")) {
      if (!sheets.has(style)) {
        sheets.set(style, new CSSStyleSheet());
        document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheets.get(style)];
      }
      sheets.get(style).replaceSync(style.textContent);
    }
  };
  copy();
  new MutationObserver(copy).observe(terminal.element, { subtree: true, childList: true, characterData: true });
}

// The key that leaves the terminal, one that a terminal keeps for itself
// too (as it keeps Ctrl+Shift+C and Ctrl+Shift+V for copy and paste).
const isLeaveKey = (event) => event.ctrlKey && event.shiftKey && !event.altKey && event.code === "KeyL";

let current = null; // the program shown: its terminal and run

async function showProgram(program) {
  document.title = `${program.name} — Console suite`;
  const terminalBox = element("div", { class: "terminal-box" });
  const status = element("p", { class: "status", text: "Starting…" });
  const again = element("button", { type: "button", class: "again", text: "Run again" });
  const stop = element("button", { type: "button", class: "stop", text: "Stop (Ctrl+C)" });
  const transcript = new Transcript();
  const consolePart = element("section", { class: "console", "aria-label": "Terminal" },
    terminalBox, element("div", { class: "controls" }, status, stop, again), transcript.element);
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
      "The terminal edits a line as a Linux terminal does: Enter sends it, Backspace, Ctrl+W and Ctrl+U erase, " +
      "Ctrl+D at the start of a line ends the input, Ctrl+C stops the program and Ctrl+\\ quits it. " +
      "Every other key, Tab and Escape too, goes to the program. Ctrl+Shift+L leaves the terminal " +
      "(Shift+Tab comes back); once the program has ended, Tab leaves it too." }),
    element("div", { class: "program" }, consolePart, manual));
  fetch(`man/${program.name}.html`).then((response) => response.text()).then((html) => {
    manual.innerHTML = html;
  });

  const terminal = new Terminal({ cols: 80, rows: 24, convertEol: false, fontSize: 15, cursorBlink: true });
  const view = { program, terminal, run: null };
  current = view;
  // Keys go to the program from the start, typed ahead of its run too.
  const running = () => !view.run?.ended;
  const discipline = new LineDiscipline({
    write: (bytes) => {
      if (view.run) for (const byte of bytes) view.run.shown.push(byte);
      terminal.write(bytes, () => markShown(terminal));
    },
    signal: (name) => {
      if (name === "susp") status.textContent = `${program.name} is running: Ctrl+Z suspends a program for its shell, and there is none here`;
      view.run?.signal(name);
    },
    readable: () => view.run?.hand(),
  });

  const start = async () => {
    const early = view.run ? null : await earlyRun(program);
    const module = early ? null : await moduleOf(program.name);
    if (current !== view) {
      early?.worker.terminate();
      return;
    }
    const files = {};
    if (editor && !editor.missing.checked) {
      files[program.inputFile] = new TextEncoder().encode(editor.text.value);
    }
    if (view.run) {
      terminal.reset();
      discipline.reset();
    }
    status.textContent = `${program.name} is running`;
    stop.disabled = false;
    transcript.start(program.name);
    view.run = new Run({ program: program.name, module, files, discipline, transcript, early, onEnd: (text) => {
      status.textContent = text;
      stop.disabled = true;
    } });
    // For the tests, which read the run's standard output and status.
    window.siteRun = view.run;
    window.siteTerminal = terminal;
    window.siteDiscipline = discipline;
  };
  // While the program runs, every key goes to it but the one that leaves;
  // once it has ended, the keys are the page's (Tab goes on to the buttons).
  terminal.attachCustomKeyEventHandler((event) => {
    if (isLeaveKey(event)) {
      if (event.type === "keydown") (stop.disabled ? again : stop).focus();
      event.preventDefault();
      return false;
    }
    return running();
  });
  terminal.onData((text) => {
    if (running()) discipline.type(text);
  });
  again.addEventListener("click", async () => {
    view.run?.end("");
    await start();
    terminal.focus();
  });
  // Stop is Ctrl+C; the focus goes back to the terminal, which the disabled
  // button would otherwise leave for nowhere.
  stop.addEventListener("click", () => {
    discipline.type("\x03");
    terminal.focus();
  });
  // The terminal opens while the program compiles and starts.
  const started = start();
  terminal.open(terminalBox);
  adoptTerminalStyles(terminal);
  terminal.focus();
  await started;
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
  // The focus goes to the terminal, which keeps it when the program ends.
  if (!program) main.focus({ preventScroll: true });
}

window.addEventListener("hashchange", route);
if (!window.crossOriginIsolated) {
  // Without isolation there is no shared memory: the service worker sets it
  // up and the page loads again, unless the browser lets no service worker run.
  main.replaceChildren(element("p", { class: "status", text: "Starting…" }));
  const cannot = () => main.replaceChildren(element("p", { text:
    "This page runs its programs in a cross-origin isolated context, which this host does not give " +
    "and this browser does not let its service worker set up (are service workers blocked here?)." }));
  if ("serviceWorker" in navigator) startServiceWorker().catch(cannot);
  else cannot();
} else {
  // The program of the address is on its way (early.js); the service
  // worker, which fetches the whole site, comes once the page has loaded.
  const early = window.siteEarly;
  if (early?.module) moduleOf(early.name).catch(() => modules.delete(early.name));
  if (!early?.run) spareWorker = early?.worker ?? null;
  route();
  window.addEventListener("load", () => setTimeout(() => startServiceWorker().catch(() => {}), 1000));
}
