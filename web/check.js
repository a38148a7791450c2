// "Check my program": a learner's Python programs checked in the page, case
// by case, with the suite's own tables, judge and report (site_judge.wasm),
// the cases run in a worker (check-run.js), Python by Pyodide, which is
// fetched on the first check only. At #check all twenty at once, at
// #check/<program> one. The page's own WebAssembly programs can be checked
// the same way, which shows that the check holds them right.

import { SiteJudge } from "./check-judge.js";
import { CaseWorker } from "./check-run.js";

const LEVELS = [
  ["core", "core: the exercise as written"],
  ["sound", "sound: and the suite's rule for bad input"],
  ["exact", "exact: and the suite's own words"],
];
const PYODIDE = new URL("./check/pyodide/", import.meta.url).href;
const PYODIDE_VERSION = "314.0.8"; // package.json pins it

let judgeLoaded = null;
const judge = () => (judgeLoaded ??= SiteJudge.load(new URL("./check/site_judge.wasm", import.meta.url)));
let python = null; // the worker that runs Python, once a check needed it
let wasm = null;

function element(tag, attributes = {}, ...children) {
  const made = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (key === "text") made.textContent = value;
    else made.setAttribute(key, value);
  }
  made.append(...children);
  return made;
}

// Asks the service worker to keep the check's files for offline use: at the
// first visit it did not control the page yet, which fetched them itself.
async function keepOffline() {
  const files = await (await fetch(new URL("./check/files.json", import.meta.url))).json();
  const registration = await navigator.serviceWorker.ready;
  registration.active?.postMessage({ keep: files.map((file) => new URL(file, import.meta.url).href) });
}

// The cases the page cannot run for one of its own programs, and why: its
// WASI world has regular files alone, and no locale but C.
function unrunnable(row) {
  if (row.locale) return `the page's WASI world has the C locale alone, not ${row.locale}`;
  const names = Object.keys(row.files);
  if (names.some((name) => name.endsWith("/"))) return "the page's WASI world has no folders";
  if (names.some((name) => name.endsWith("@"))) return "the page's WASI world has no links";
  return "";
}

// Checks `programs` ({ name: { source, filename } }, or { name: { module } }
// for the page's own) at `level`; `progress(done, all, text)` is told of each
// case. Gives the judge's verdicts, report and results.json, and the cases
// left out with their reasons.
export async function checkPrograms(programs, level, progress = () => {}) {
  // Whether the check's files come through the service worker, which keeps them.
  const uncontrolled = "serviceWorker" in navigator && !navigator.serviceWorker.controller && !python;
  const siteJudge = await judge();
  const names = Object.keys(programs);
  const own = names.some((name) => programs[name].module);
  const rows = siteJudge.cases(level, names);
  let worker;
  if (own) worker = wasm ??= new CaseWorker(null);
  else {
    progress(0, rows.length, "loading Python (the first check only)");
    worker = python ??= new CaseWorker(PYODIDE);
  }
  await worker.start();
  if (!own && uncontrolled) keepOffline().catch(() => {});
  const runs = [];
  const leftOut = [];
  for (const [i, row] of rows.entries()) {
    progress(i, rows.length, row.name);
    const reason = own ? unrunnable(row) : "";
    if (reason) {
      leftOut.push({ name: row.name, reason });
      runs.push({ left_out: reason });
      continue;
    }
    const program = programs[row.program];
    runs.push(await worker.run(row, own ? { module: program.module, name: row.program } : { ...program, locale: row.locale }));
  }
  progress(rows.length, rows.length, "judging");
  const note = own
    ? "the page's own WebAssembly programs, run in this page"
    : `run in this page by Pyodide ${PYODIDE_VERSION}, Python ${worker.version}`;
  const commands = Object.fromEntries(
    names.map((name) => [name, own ? `${name}.wasm` : `python3 ${programs[name].filename}`]),
  );
  const judged = siteJudge.judge(level, commands, note, runs);
  return { ...judged, rows, leftOut };
}

// NAME.py in a folder the learner opened, found by name at its top.
function pythonFiles(fileList, names) {
  const found = new Map();
  for (const file of fileList) {
    const parts = (file.webkitRelativePath || file.name).split("/");
    const base = parts.at(-1);
    if (parts.length <= 2 && base.endsWith(".py") && names.includes(base.slice(0, -3))) found.set(base.slice(0, -3), file);
  }
  return found;
}

function download(name, text, type) {
  const link = element("a", { download: name, text: `Download ${name}` });
  link.href = URL.createObjectURL(new Blob([text], { type }));
  return link;
}

// The check's part of the page, for `only` (one program) or all of `programs`.
export function showCheck(main, programs, only) {
  const chosen = only ? programs.filter((p) => p.name === only) : programs;
  document.title = `Check ${only || "my programs"} — Console suite`;
  const entries = new Map(); // program -> its textarea
  const list = element("div", { class: "check-programs" });
  for (const program of chosen) {
    const id = `code-${program.name}`;
    const text = element("textarea", { id, spellcheck: "false", rows: only ? "16" : "4", class: "code",
      style: "display: block; width: 100%; max-width: 60rem; font-family: monospace" });
    const open = element("input", { type: "file", accept: ".py", id: `file-${program.name}` });
    open.addEventListener("change", async () => {
      if (open.files[0]) text.value = await open.files[0].text();
    });
    entries.set(program.name, text);
    list.append(
      element("div", { class: "check-program", style: "margin-bottom: 1em" },
        element("label", { for: id, text: `${program.name}.py` }), text,
        element("label", { for: `file-${program.name}`, text: `Open ${program.name}.py from a file: ` }), open));
  }
  const folder = element("input", { type: "file", id: "check-folder", webkitdirectory: "" });
  const folderNote = element("p", { class: "hint", role: "status" });
  folder.addEventListener("change", async () => {
    const found = pythonFiles(folder.files, [...entries.keys()]);
    for (const [name, file] of found) entries.get(name).value = await file.text();
    folderNote.textContent = found.size
      ? `Found ${[...found.keys()].join(", ")}.`
      : "No NAME.py of these programs at the top of that folder.";
  });
  const levels = element("fieldset", { class: "levels" }, element("legend", { text: "Level" }));
  for (const [value, words] of LEVELS) {
    const radio = element("input", { type: "radio", name: "level", value, id: `level-${value}` });
    if (value === "core") radio.checked = true;
    levels.append(element("label", { for: `level-${value}` }, radio, ` ${words}`));
  }
  const own = element("input", { type: "checkbox", id: "check-own" });
  const button = element("button", { type: "button", class: "check", text: "Check" });
  const progressBar = element("progress", { value: "0", max: "1", "aria-label": "Cases run" });
  const status = element("p", { class: "status", role: "status", "aria-live": "polite" });
  const reportHeading = element("h2", { text: "Report", tabindex: "-1", hidden: "" });
  // Its own styles: the page's stylesheet knows nothing of the check.
  const report = element("pre", { class: "report", tabindex: "0", "aria-label": "Report", hidden: "",
    style: "white-space: pre-wrap; max-width: 60rem" });
  const downloads = element("p", { class: "downloads" });

  main.replaceChildren(
    element("p", {}, element("a", { href: only ? `#${only}` : "#", text: only ? `← ${only}` : "← All programs" })),
    element("h1", { text: only ? `Check my ${only}` : "Check my programs" }),
    element("p", { text:
      "This checks programs written in Python, here in your browser, with nothing installed: the same cases, " +
      "verdicts and report as the suite's checker suite_check gives for python3 NAME.py. Python runs in the page " +
      "(Pyodide), fetched at the first check and kept for offline use. For programs in C, C++, Java, JavaScript " +
      "or shell, run suite_check on your own machine (see its manual page, suite_check(1))." }),
    only ? "" : element("p", {}, element("label", { for: "check-folder", text: "Open a folder (its NAME.py files, found by name): " }), folder),
    only ? "" : folderNote,
    list,
    levels,
    only ? "" : element("p", {}, element("label", { for: "check-own" }, own, " Check the page's own WebAssembly programs instead")),
    element("p", {}, button),
    progressBar, status, reportHeading, report, downloads);

  button.addEventListener("click", async () => {
    const level = levels.querySelector("input:checked").value;
    const programsChecked = {};
    if (own.checked) {
      for (const name of entries.keys()) {
        programsChecked[name] = { module: await WebAssembly.compileStreaming(fetch(`wasm/${name}.wasm`)) };
      }
    } else {
      for (const [name, text] of entries) {
        if (text.value.trim()) programsChecked[name] = { source: text.value, filename: `${name}.py` };
      }
    }
    if (Object.keys(programsChecked).length === 0) {
      status.textContent = "Nothing to check: paste a program, or open its file or a folder.";
      return;
    }
    button.disabled = true;
    report.hidden = reportHeading.hidden = true;
    downloads.replaceChildren();
    const started = performance.now();
    try {
      const result = await checkPrograms(programsChecked, level, (done, all, text) => {
        progressBar.max = all;
        progressBar.value = done;
        status.textContent = `Case ${Math.min(done + 1, all)} of ${all}: ${text}`;
      });
      const text = result.report;
      report.textContent = text;
      report.hidden = reportHeading.hidden = false;
      const passed = result.verdicts.filter((v) => v.passed).length;
      status.textContent = `Checked: ${passed} of ${result.verdicts.length} cases passed, in ${((performance.now() - started) / 1000).toFixed(1)} s.`;
      downloads.replaceChildren(download("report.txt", text, "text/plain"), " ", download("results.json", result.resultsJson, "application/json"));
      window.siteCheck = result; // for the tests
      reportHeading.focus();
    } catch (error) {
      status.textContent = `The check failed: ${error.message}`;
    } finally {
      button.disabled = false;
    }
  });
}
