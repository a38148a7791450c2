// The site in a real browser: Debian's chromium, headless, driven by
// puppeteer-core. Keys go into the page's terminal as a user types them;
// standard output's bytes and the exit status come from the page's run,
// the screen from the terminal's buffer, the focus, headings and what a
// screen reader announces from the accessibility tree.
//
//   node web/tests/browser.mjs --site DIR --rows rows.json --modules node_modules
//        [--native DIR] [--chromium /usr/bin/chromium]
//
// rows.json is the checker's table rows (suite_site_rows writes it); with
// --native (the native programs' folder), the table of keys (terminal.mjs)
// is also typed into each native program on a real pseudo-terminal and
// compared. --only REGEX types only the rows whose "program/name" (or
// "keys/<row>") matches; SITE_TEST_VERBOSE=1 names each row typed.

import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";
import { startBrowser, startServer } from "./launch.mjs";
import { compareWithTerminal, onTerminal, trimScreen } from "./terminal.mjs";

const { values: options } = parseArgs({
  options: {
    site: { type: "string" },
    rows: { type: "string" },
    modules: { type: "string" },
    native: { type: "string" },
    chromium: { type: "string", default: "/usr/bin/chromium" },
    only: { type: "string" }, // a regular expression over "program/row"
  },
});
if (options.native) options.native = path.resolve(options.native);

// A byte string of rows.json (one character a byte) as bytes.
const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
const strict = new TextDecoder("utf-8", { fatal: true });
const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);
const shown = (bytes) => JSON.stringify(new TextDecoder().decode(bytes));

// The text of a byte string as a terminal takes it, or null when it cannot be
// typed (invalid UTF-8: a terminal sends what its keys give in UTF-8).
function typable(byteString) {
  try {
    return strict.decode(bytesOf(byteString));
  } catch {
    return null;
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function control(page, key) {
  await page.keyboard.down("Control");
  await page.keyboard.press(key);
  await page.keyboard.up("Control");
}

// Opens a program's page and waits for its first run to start; on the page
// already, starts the program again.
async function openProgram(page, address, program) {
  if (page.url() === `${address}#${program}`) return runAgain(page);
  await page.goto(`${address}#${program}`);
  await page.waitForFunction((name) => window.siteRun?.program === name, {}, program);
}

// Starts the program again and waits for the new run.
async function runAgain(page) {
  await page.evaluate(() => {
    window.siteRunBefore = window.siteRun;
    document.querySelector("button.again").click();
  });
  await page.waitForFunction(() => window.siteRun !== window.siteRunBefore);
}

// Run again from the keyboard: Enter on the button.
async function pressRunAgain(page) {
  await page.evaluate(() => {
    window.siteRunBefore = window.siteRun;
  });
  await page.focus("button.again");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.siteRun !== window.siteRunBefore);
}

// Waits for the run to end; its standard output and status.
async function ended(page, timeout = 20000) {
  await page.waitForFunction(() => window.siteRun.ended, { timeout });
  return page.evaluate(() => ({
    out: [...window.siteRun.output()],
    status: window.siteRun.status,
    interrupted: window.siteRun.interrupted,
    message: document.querySelector(".status").textContent,
  }));
}

// Types text as the terminal's input: the characters of each line at once,
// as a paste or an input method gives them, Enter at each line end, and
// Ctrl+D after a last line without one.
async function typeInto(page, text) {
  const lines = text.split("\n");
  for (const [i, line] of lines.entries()) {
    // Long lines, and characters that no key of the test keyboard gives, go in
    // at once, as a paste or an input method gives them; a control character
    // after Ctrl+V (literal next), which keeps the line discipline from
    // taking it for a key of its own.
    const literal = line.replace(/[\x00-\x08\x0a-\x1f\x7f]/g, (c) => `\x16${c}`);
    if (line.length > 200 || /[^\x09\x20-\x7e]/.test(line)) await page.evaluate((text) => window.siteTerminal.input(text, true), literal);
    else if (line !== "") await typeLine(page, line);
    if (i < lines.length - 1) await page.keyboard.press("Enter");
    else if (line !== "") await control(page, "d");
  }
}

// Types one line by its keys: puppeteer types a tab as no key at all, so each
// tab is a press of the Tab key, as a user gives it.
async function typeLine(page, line) {
  for (const [i, part] of line.split("\t").entries()) {
    if (i > 0) await page.keyboard.press("Tab");
    if (part !== "") await page.keyboard.type(part);
  }
}

// The terminal's screen: its rows' text, blanks at their ends and empty rows
// at the end left out.
async function screen(page) {
  await page.evaluate(() => new Promise((resolve) => window.siteTerminal.write("", resolve)));
  return trimScreen(await page.evaluate(() => {
    const buffer = window.siteTerminal.buffer.active;
    return Array.from({ length: 24 }, (_, i) => buffer.getLine(buffer.viewportY + i)?.translateToString(true) ?? "");
  })).join("\n");
}

const failures = [];
function check(condition, what) {
  if (!condition) failures.push(what);
  return condition;
}

// Every dialogue row of every program: the input typed, then the end of input.
async function tableRows(page, address, rows) {
  let ran = 0;
  const skipped = new Map();
  let shownProgram = null;
  const filter = options.only ? new RegExp(options.only) : null;
  for (const row of rows) {
    if (filter && !filter.test(`${row.program}/${row.name}`)) continue;
    const input = typable(row.input);
    const names = Object.keys(row.files);
    const file = row.files["numbers.txt"];
    let reason = null;
    if (row.kind === "interactive") reason = "interactive rows await each prompt (the dialogue rows type the same)";
    else if (input !== null && input.split("\n").some((line) => Buffer.byteLength(line) > 4095)) {
      reason = "a line longer than a terminal takes (4095 bytes)";
    } else if (input === null) reason = "input that a terminal cannot type (invalid UTF-8)";
    else if (names.some((name) => name !== "numbers.txt")) reason = "a file that the editor cannot make (a link, a folder)";
    else if (file !== undefined && (file.includes("\r") || typable(file.replace(/[\x00-\x1f\x7f]/g, " ")) === null)) {
      reason = "a numbers.txt that the editor cannot hold (a carriage return, invalid UTF-8)";
    }
    if (reason) {
      skipped.set(reason, (skipped.get(reason) ?? 0) + 1);
      continue;
    }
    if (shownProgram !== row.program) {
      await openProgram(page, address, row.program);
      shownProgram = row.program;
    }
    await page.evaluate((text, missing) => {
      const editor = document.getElementById("file-text");
      if (editor) {
        editor.value = text;
        document.getElementById("file-missing").checked = missing;
      }
    }, file === undefined ? "" : strict.decode(bytesOf(file)), file === undefined);
    if (process.env.SITE_TEST_VERBOSE) console.error(`${row.program}/${row.name}`);
    await runAgain(page);
    if (row.kind === "dialogue") {
      await typeInto(page, input);
      await control(page, "d");
    }
    // A case that is long by design (a full scan) has a time limit of its own.
    const run = await ended(page, Math.max(60000, 2 * row.time_limit_ms));
    const expected = bytesOf(row.out);
    ran++;
    check(sameBytes(Uint8Array.from(run.out), expected) && run.status === row.status,
      `${row.program}/${row.name}: out ${shown(Uint8Array.from(run.out))} status ${run.status}, ` +
      `expected ${shown(expected)} status ${row.status}`);
  }
  console.log(`table rows: ${ran} typed into the page`);
  for (const [reason, count] of skipped) console.log(`  ${count} skipped: ${reason}`);
}

// The table of keys (terminal.mjs), each row on the page and on a real
// terminal.
async function keyTable(page, address) {
  if (!options.native) {
    console.log("no --native: the keys are not compared with a real terminal");
    return;
  }
  const result = await compareWithTerminal(page, {
    native: options.native,
    openProgram: (p, program) => openProgram(p, address, program),
    only: options.only ? new RegExp(options.only) : null,
  });
  failures.push(...result.failures);
  console.log(`keys: ${result.compared} rows typed into the page and into a real terminal, compared`);
}

// total_from_file with the file typed into its editor, and without the file.
async function editor(page, address) {
  await openProgram(page, address, "total_from_file");
  await ended(page);
  await page.focus("#file-text");
  await control(page, "a");
  await page.keyboard.type("1 2\n3.5\n");
  await pressRunAgain(page);
  const run = await ended(page);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "site-numbers-"));
  try {
    if (options.native) {
      fs.writeFileSync(path.join(folder, "numbers.txt"), "1 2\n3.5\n");
      const native = execFileSync(path.join(options.native, "total_from_file"), { cwd: folder });
      check(sameBytes(Uint8Array.from(run.out), native) && run.status === 0,
        `numbers.txt editor: ${shown(Uint8Array.from(run.out))} status ${run.status}`);
      fs.rmSync(path.join(folder, "numbers.txt"));
    }
    await page.focus("#file-missing");
    await page.keyboard.press("Space");
    await pressRunAgain(page);
    const missing = await ended(page);
    check(missing.status === 1 && missing.out.length === 0, `no numbers.txt: status ${missing.status}`);
    if (options.native) {
      const expected = trimScreen(onTerminal(path.join(options.native, "total_from_file"), [], folder).rows).join("\n");
      const seen = await screen(page);
      check(seen === expected, `no numbers.txt: the screen shows\n${seen}\ninstead of tmux's\n${expected}`);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  console.log("numbers.txt editor: a file typed, and none");
}

// The accessibility tree's nodes, depth first.
function nodesOf(node, list = []) {
  if (!node) return list;
  list.push(node);
  for (const child of node.children ?? []) nodesOf(child, list);
  return list;
}
const snapshot = (page) => page.accessibility.snapshot({ interestingOnly: false });
const focusedNode = async (page) => nodesOf(await snapshot(page)).find((node) => node.focused);
const focusedName = async (page) => {
  const node = await focusedNode(page);
  return node ? `${node.role} "${node.name}"` : "nothing";
};

// The row of the terminal's screen that holds `text`: whether all of it is
// inside the window.
async function rowInWindow(page, text) {
  return page.evaluate((wanted) => {
    const terminal = window.siteTerminal;
    const buffer = terminal.buffer.active;
    let row = -1;
    for (let i = 0; i < 24; i++) {
      if (buffer.getLine(buffer.viewportY + i)?.translateToString(true).includes(wanted)) row = i;
    }
    if (row < 0) return false;
    const box = terminal.element.querySelector(".xterm-screen").getBoundingClientRect();
    const top = box.top + (box.height / 24) * row;
    return top >= 0 && top + box.height / 24 <= window.innerHeight;
  }, text);
}

// From the index to a program and its next run with the keyboard alone, the
// focus read from the accessibility tree: it stays where the result is seen,
// and only Run again starts the program again.
async function keyboardOnly(page, address) {
  await page.goto(address);
  await page.waitForSelector(".programs a");
  let focused = null;
  for (let presses = 0; presses < 40 && focused !== "#circle_area"; presses++) {
    await page.keyboard.press("Tab");
    focused = await page.evaluate(() => document.activeElement.getAttribute("href"));
  }
  check(focused === "#circle_area", "Tab reaches circle_area's link");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.siteRun?.program === "circle_area" && window.siteRun.wanted > 0);
  check((await focusedName(page)) === 'textbox "Terminal input"', `the program's page focuses the terminal, not ${await focusedName(page)}`);
  check(await page.evaluate(() => getComputedStyle(document.querySelector(".terminal-box")).outlineStyle !== "none"),
    "the terminal's focus is shown around it");
  await page.keyboard.type("5");
  await page.keyboard.down("Control");
  await page.keyboard.down("Shift");
  await page.keyboard.press("l");
  await page.keyboard.up("Shift");
  await page.keyboard.up("Control");
  check((await focusedName(page)) === 'button "Stop (Ctrl+C)"', `Ctrl+Shift+L leaves the terminal for Stop, not ${await focusedName(page)}`);
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  check((await focusedName(page)) === 'textbox "Terminal input"', `Shift+Tab goes back to the terminal, not ${await focusedName(page)}`);
  await page.keyboard.press("Enter");
  const first = await ended(page);
  check(first.status === 0, "circle_area answered with the keyboard alone");
  check((await focusedName(page)) === 'textbox "Terminal input"', `the focus stays on the terminal, not ${await focusedName(page)}`);
  await page.evaluate(() => {
    window.siteRunBefore = window.siteRun;
  });
  for (const key of ["Enter", "Space", "Enter"]) await page.keyboard.press(key);
  await sleep(300);
  check(await page.evaluate(() => window.siteRun === window.siteRunBefore), "Enter and Space after the end start nothing");
  for (const [width, height] of [[1280, 800], [1366, 768], [800, 600]]) {
    await page.setViewport({ width, height });
    check(await rowInWindow(page, "The area is"), `at ${width}x${height}, the result is in the window`);
  }
  await page.keyboard.press("Tab");
  check((await focusedName(page)) === 'button "Run again"', `Tab leaves the ended program's terminal for Run again, not ${await focusedName(page)}`);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.siteRun !== window.siteRunBefore);
  check((await focusedName(page)) === 'textbox "Terminal input"', "Run again starts the program and focuses the terminal");
  // Stop from the keyboard: the program ends as by Ctrl+C, and the focus
  // goes back to the terminal.
  await page.waitForFunction(() => window.siteRun.wanted > 0);
  await page.keyboard.down("Control");
  await page.keyboard.down("Shift");
  await page.keyboard.press("l");
  await page.keyboard.up("Shift");
  await page.keyboard.up("Control");
  await page.keyboard.press("Enter");
  const stopped = await ended(page);
  check(stopped.status === 130 && /stopped by Ctrl\+C/.test(stopped.message), `Stop: ${stopped.message}`);
  check((await focusedName(page)) === 'textbox "Terminal input"', `after Stop, the focus is on ${await focusedName(page)}`);
  await page.setViewport({ width: 800, height: 600 });
  console.log("keyboard alone: index, program, leaving the terminal and back, the result in view, run again, stop");
}

// A program's page loaded afresh, which starts the program before the page's
// modules have loaded: lines typed before the program reads, from the
// moment the page shows the terminal, are kept until it reads them, as a
// terminal keeps them; a program that reads a file runs with the editor's.
async function freshLoads(browser, address) {
  const page = await browser.newPage();
  try {
    await page.goto(`${address}#city_order`);
    await page.waitForSelector(".xterm-helper-textarea");
    for (const city of ["Rome", "Oslo"]) {
      await page.keyboard.type(city);
      await page.keyboard.press("Enter");
    }
    const run = await ended(page);
    const text = new TextDecoder().decode(Uint8Array.from(run.out));
    check(run.status === 0 && text.endsWith("are Oslo Rome\n"), `typed ahead: ${JSON.stringify(text)} status ${run.status}`);
    await page.goto("about:blank");
    await page.goto(`${address}#total_from_file`);
    await page.waitForFunction(() => window.siteRun?.program === "total_from_file");
    const file = await ended(page);
    check(file.status === 0 && file.out.length > 0, `total_from_file loaded afresh: status ${file.status}, ${file.message}`);
  } finally {
    await page.close();
  }
  console.log("fresh loads: two lines typed as the page opens, and a program that reads the editor's file");
}

// What a screen reader meets: one h1, the manual's headings under it, no
// blank rows, and the run announced in order in one log.
async function screenReader(page, address) {
  await openProgram(page, address, "circle_area");
  await page.waitForSelector(".manual h2");
  await page.waitForFunction(() => window.siteRun.wanted > 0);
  await page.keyboard.type("5");
  await page.keyboard.press("Enter");
  const run = await ended(page);
  const nodes = nodesOf(await snapshot(page));
  const headings = nodes.filter((node) => node.role === "heading");
  check(headings.filter((node) => node.level === 1).length === 1 && headings[0].level === 1 &&
    headings[0].name === "circle_area", `one h1, the program's name: ${JSON.stringify(headings.map((h) => [h.level, h.name]))}`);
  check(headings.length > 2 && headings.slice(1).every((node) => node.level >= 2),
    `the manual's headings under the h1: ${JSON.stringify(headings.map((h) => [h.level, h.name]))}`);
  const terminal = nodesOf(nodes.find((node) => node.role === "region" && node.name === "Terminal"));
  check(!terminal.some((node) => ["listitem", "row", "StaticText"].includes(node.role) && !node.name?.trim()),
    "no blank row of the terminal is announced");
  const live = nodes.filter((node) => node.live && node.live !== "off");
  check(live.length === 1 && live[0].role === "log", `one live region, a log: ${live.map((node) => node.role)}`);
  const said = nodesOf(live[0]).filter((node) => node.role === "StaticText").map((node) => node.name);
  const output = new TextDecoder().decode(Uint8Array.from(run.out));
  const expected = ["circle_area is running", output.slice(0, output.indexOf(":") + 1), output.slice(output.indexOf(":") + 1).trim(),
    "circle_area exited with status 0"];
  check(JSON.stringify(said) === JSON.stringify(expected), `announced ${JSON.stringify(said)}, not ${JSON.stringify(expected)}`);
  console.log("screen reader: headings, no blank rows, the name, the prompt, the result and the status in order");
}

// A host that sends no COOP/COEP headers (python3 -m http.server): at each
// first visit, in a fresh browser context, the service worker adds them and
// the page loads again by itself, never saying more than "Starting…"; then
// the site works with the server gone, at the first reload.
async function staticHost(browser) {
  const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", options.site], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  const address = await new Promise((resolve) => {
    server.stdout.on("data", (text) => {
      const port = String(text).match(/port (\d+)/);
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    });
  });
  const visit = async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const said = new Set();
    await page.exposeFunction("siteSaid", (text) => said.add(text));
    await page.evaluateOnNewDocument(() => {
      document.addEventListener("DOMContentLoaded", () => {
        const main = document.getElementById("main");
        const report = () => window.siteSaid(main.textContent.trim());
        new MutationObserver(report).observe(main, { childList: true, subtree: true, characterData: true });
      });
    });
    const welcomed = async () => {
      for (let tries = 0; tries < 150; tries++) {
        const done = await page.evaluate(() => window.crossOriginIsolated && window.siteRun?.ended).catch(() => false);
        if (done) return page.evaluate(() => ({ out: [...window.siteRun.output()], status: window.siteRun.status }));
        await sleep(100);
      }
      return null;
    };
    return { context, page, said, welcomed };
  };
  const visits = [];
  try {
    for (let first = 0; first < 3; first++) {
      const { context, page, said, welcomed } = await visit();
      visits.push(context);
      await page.goto(`${address}#welcome`);
      const run = await welcomed();
      check(run?.status === 0 && run.out.length > 0, `first visit ${first + 1}: welcome runs on a host without the headers`);
      const message = [...said].find((text) => /reload|isolat|service worker/i.test(text));
      check(message === undefined, `first visit ${first + 1}: the page said ${JSON.stringify(message)}`);
      if (first < 2) continue;
      await page.evaluate(() => navigator.serviceWorker.ready);
      server.kill();
      await sleep(200);
      // The page again (puppeteer loses the page that the first visit's
      // load in a new browsing context group replaced), then reloaded.
      await page.goto(`${address}#circle_area`);
      await page.goto(`${address}#welcome`);
      await page.reload();
      const offline = await welcomed();
      check(offline !== null && sameBytes(offline.out, run?.out ?? []), "welcome runs offline at the first reload, from the service worker's cache");
    }
  } finally {
    server.kill();
    for (const context of visits) await context.close();
  }
  console.log("static host: three first visits isolated by the service worker, then offline");
}

// Our server sends each file gzipped to a browser that takes gzip, as a
// static host sends the copies beside them; the page's policy lets no
// script in but its own files.
async function servedAsStaticHostsDo(page, address) {
  for (const [file, type] of [["app.js", "text/javascript"], ["wasm/circle_area.wasm", "application/wasm"], ["", "text/html"]]) {
    const response = await fetch(`${address}${file}`, { headers: { "Accept-Encoding": "gzip" } });
    await response.arrayBuffer();
    check(response.headers.get("content-encoding") === "gzip" && response.headers.get("content-type").startsWith(type),
      `${file || "/"}: served as ${response.headers.get("content-encoding")}, ${response.headers.get("content-type")}`);
  }
  await openProgram(page, address, "welcome");
  const injected = await page.evaluate(() => {
    const script = document.createElement("script");
    script.textContent = "window.siteInjected = true;";
    document.head.append(script);
    return window.siteInjected === true;
  });
  check(!injected, "the Content-Security-Policy keeps out a script written into the page");
  check(await page.evaluate(() => WebAssembly.compileStreaming(fetch("wasm/welcome.wasm")).then(() => true, () => false)),
    "a program compiles as it streams in, under the policy");
  console.log("served: gzipped files, and a policy that keeps out other scripts");
}

async function main() {
  const rows = JSON.parse(fs.readFileSync(options.rows, "utf8"));
  const { server, address } = await startServer(options.site);
  const { browser, profile } = await startBrowser(options.chromium, options.modules);
  const started = Date.now();
  try {
    const page = await browser.newPage();
    page.on("pageerror", (error) => failures.push(`page error: ${error.message}`));
    await page.goto(address);
    await page.waitForSelector(".programs a");
    check(await page.evaluate(() => window.crossOriginIsolated), "the served page is cross-origin isolated");
    if (!options.native) console.log("no --native: the screens are not compared with tmux");
    await keyTable(page, address);
    await editor(page, address);
    await keyboardOnly(page, address);
    await screenReader(page, address);
    await freshLoads(browser, address);
    await servedAsStaticHostsDo(page, address);
    await staticHost(browser);
    await tableRows(page, address, rows);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${((Date.now() - started) / 1000).toFixed(1)} s`);
  for (const failure of failures) console.log(`FAILED: ${failure}`);
  process.exitCode = failures.length > 0 ? 1 : 0;
}

await main();
