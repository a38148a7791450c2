// The site in a real browser: Debian's chromium, headless, driven by
// puppeteer-core. Keys go into the page's terminal as a user types them;
// standard output's bytes and the exit status come from the page's run,
// the screen's text from the terminal's screen-reader rows.
//
//   node web/tests/browser.mjs --site DIR --rows rows.json --modules node_modules
//        [--native DIR] [--chromium /usr/bin/chromium]
//
// rows.json is the checker's table rows (suite_site_rows writes it); with
// --native, the README's sample dialogues are also compared with the screen
// of the native program in tmux at 80x24. --only REGEX types only the rows
// whose "program/name" matches; SITE_TEST_VERBOSE=1 names each row typed.

import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";
import { startBrowser, startServer } from "./launch.mjs";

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
// typed (invalid UTF-8, control characters other than Tab and the line end).
function typable(byteString) {
  let text;
  try {
    text = strict.decode(bytesOf(byteString));
  } catch {
    return null;
  }
  return /[\x00-\x08\x0b-\x1f\x7f]/.test(text) ? null : text;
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
    // at once, as a paste or an input method gives them.
    if (line.length > 200 || /[^\x00-\x7f]/.test(line)) await page.evaluate((text) => window.siteTerminal.input(text, true), line);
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

// The terminal's screen as a screen reader reads it: its rows' text, blanks
// at their ends and empty rows at the end left out. The rows follow the
// terminal a moment later: read when they show what its buffer holds.
async function screen(page) {
  const read = () => page.evaluate(() => {
    const rows = [...document.querySelectorAll(".xterm-accessibility-tree > div")];
    const buffer = window.siteTerminal.buffer.active;
    const held = rows.map((_, i) => buffer.getLine(buffer.viewportY + i)?.translateToString(true) ?? "");
    return { rows: rows.map((row) => row.textContent.replace(/\u00a0/g, " ")), held };
  });
  let seen;
  for (let tries = 0; tries < 50; tries++) {
    seen = await read();
    if (trimScreen(seen.rows) === trimScreen(seen.held)) break;
    await sleep(100);
  }
  return trimScreen(seen.rows);
}

function trimScreen(rows) {
  const trimmed = rows.map((row) => row.replace(/\s+$/, ""));
  while (trimmed.length > 0 && trimmed.at(-1) === "") trimmed.pop();
  return trimmed.join("\n");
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
    else if (input !== null && input.split("\n").some((line) => line.length > 4095)) {
      reason = "a line longer than a terminal takes (4095 characters)";
    } else if (input === null) reason = "input that a terminal cannot type (control bytes, invalid UTF-8)";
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

// Keys as tmux names them; the same keys for the page.
const pageKeys = { Enter: "Enter", BSpace: "Backspace", Left: "ArrowLeft", Up: "ArrowUp", F1: "F1", Escape: "Escape" };
const controlKeys = { "C-d": "d", "C-c": "c", "C-u": "u", "C-w": "w" };

// Each key once the program waits for input with nothing typed ahead (or has
// ended), so that its output and the echo come in a terminal's order.
async function pressInPage(page, steps) {
  const settled = () => page.waitForFunction(() => {
    const run = window.siteRun;
    return run.ended || (run.wanted > 0 && run.pending.length === 0);
  });
  for (const step of steps) {
    await settled();
    if (controlKeys[step]) await control(page, controlKeys[step]);
    else if (pageKeys[step]) await page.keyboard.press(pageKeys[step]);
    else await page.keyboard.type(step.slice(1)); // text: "'24 16"
  }
  await sleep(50);
  await settled();
}

// The screen of the native program in tmux at 80x24, after the same keys.
function tmuxScreen(program, steps, folder = os.tmpdir()) {
  const socket = `site-test-${process.pid}`;
  const config = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "site-tmux-")), "tmux.conf");
  fs.writeFileSync(config, "set -g status off\n");
  const tmux = (...args) => execFileSync("tmux", ["-L", socket, "-f", config, ...args], { encoding: "utf8" });
  // The program starts once tmux has sized its window; the shell stays, so
  // the window stays as the program left it, even after a ^C.
  tmux("new-session", "-d", "-x", "80", "-y", "24", "-c", folder, "-s", "site",
    `sleep 0.2; trap 'sleep 60' INT; '${path.join(options.native, program)}'; sleep 60`);
  try {
    execFileSync("sleep", ["0.5"]);
    for (const step of steps) {
      if (step.startsWith("'")) tmux("send-keys", "-t", "site", "-l", step.slice(1));
      else tmux("send-keys", "-t", "site", step);
      execFileSync("sleep", ["0.15"]);
    }
    execFileSync("sleep", ["0.3"]);
    return trimScreen(tmux("capture-pane", "-p", "-t", "site").split("\n"));
  } finally {
    tmux("kill-server");
    fs.rmSync(path.dirname(config), { recursive: true, force: true });
  }
}

// The README's sample dialogues and the line discipline's keys, on the page's
// screen as in a terminal.
const screens = [
  ["the README's gcd_of_two, both entries on one line", "gcd_of_two", ["'24 16", "Enter"]],
  ["the README's zodiac_year", "zodiac_year", ["'twelve", "Enter"]],
  ["an entry on each line", "gcd_of_two", ["'24", "Enter", "'16", "Enter"]],
  ["Backspace", "circle_area", ["'53", "BSpace", "Enter"]],
  ["Backspace at the start of the line", "circle_area", ["BSpace", "'5", "Enter"]],
  ["Ctrl+U", "circle_area", ["'99 8", "C-u", "'2", "Enter"]],
  ["Ctrl+W", "gcd_of_two", ["'24 99  ", "C-w", "'16", "Enter"]],
  ["Ctrl+D at the start of a line", "sentinel_sum", ["'3", "Enter", "C-d"]],
  ["Ctrl+D in a line, then at its start", "sentinel_sum", ["'3", "C-d", "C-d"]],
  ["Ctrl+D in a line, then the rest of it", "city_order", ["'Par", "C-d", "'is", "Enter", "'Oslo", "Enter"]],
  ["several entries on one line", "matrix_sum", ["'1 2 3 4 5 6 7 8 9 10 11 12", "Enter"]],
  ["Ctrl+C", "sentinel_sum", ["'3", "Enter", "'4", "C-c"]],
];

async function screenTests(page, address) {
  for (const [what, program, steps] of screens) {
    await openProgram(page, address, program);
    await pressInPage(page, steps);
    const seen = await screen(page);
    if (options.native) {
      const expected = tmuxScreen(program, steps);
      check(seen === expected, `${what}: the screen shows\n${seen}\ninstead of tmux's\n${expected}`);
    }
    if (steps.includes("C-c")) {
      const run = await ended(page);
      check(run.interrupted && run.status === null && /stopped by Ctrl\+C/.test(run.message), `${what}: ${run.message}`);
    }
  }
  console.log(`screens: ${screens.length} dialogues${options.native ? " compared with tmux" : ""}`);
}

// Arrow keys and function keys never reach the program.
async function escapeSequences(page, address) {
  await openProgram(page, address, "circle_area");
  await pressInPage(page, ["'12", "Enter"]);
  const plain = await ended(page);
  await runAgain(page);
  await pressInPage(page, ["'1", "Left", "Up", "F1", "'2", "Enter"]);
  const keyed = await ended(page);
  check(sameBytes(plain.out, keyed.out) && keyed.status === 0, `arrow keys: ${shown(Uint8Array.from(keyed.out))}`);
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
      const expected = tmuxScreen("total_from_file", [], folder);
      const seen = await screen(page);
      check(seen === expected, `no numbers.txt: the screen shows\n${seen}\ninstead of tmux's\n${expected}`);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  console.log("numbers.txt editor: a file typed, and none");
}

// From the index to a program and its next run with the keyboard alone.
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
  await page.waitForFunction(() => window.siteRun?.program === "circle_area");
  const focusedClass = () => page.evaluate(() => document.activeElement.className);
  await pressInPage(page, ["'5"]);
  await page.keyboard.press("Escape");
  check((await focusedClass()) === "stop", "Escape leaves the terminal, for the Stop button");
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  check((await focusedClass()) === "xterm-helper-textarea", "Shift+Tab goes back to the terminal");
  await pressInPage(page, ["Enter"]);
  const first = await ended(page);
  check(first.status === 0, "circle_area answered with the keyboard alone");
  check(await page.evaluate(() => document.activeElement.classList.contains("again")), "the focus moves to Run again");
  await page.evaluate(() => {
    window.siteRunBefore = window.siteRun;
  });
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.siteRun !== window.siteRunBefore);
  check(await page.evaluate(() => document.activeElement.classList.contains("xterm-helper-textarea")),
    "Run again starts the program and focuses the terminal");
  console.log("keyboard alone: index, program, run again");
}

// A host that sends no COOP/COEP headers (python3 -m http.server): the
// service worker adds them; then the site works with the server gone.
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
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const welcomed = async () => {
    for (let tries = 0; tries < 100; tries++) {
      const done = await page.evaluate(() => window.crossOriginIsolated && window.siteRun?.ended).catch(() => false);
      if (done) return page.evaluate(() => ({ out: [...window.siteRun.output()], status: window.siteRun.status }));
      await sleep(100);
    }
    return null;
  };
  try {
    await page.goto(`${address}#welcome`);
    const first = await welcomed();
    check(first?.status === 0 && first.out.length > 0, "welcome runs on a host without the headers");
    await page.evaluate(() => navigator.serviceWorker.ready);
    server.kill();
    await sleep(200);
    await page.goto(`${address}#circle_area`);
    await page.goto(`${address}#welcome`);
    await page.reload();
    const offline = await welcomed();
    check(offline !== null && sameBytes(offline.out, first?.out ?? []), "welcome runs offline, from the service worker's cache");
  } finally {
    server.kill();
    await context.close();
  }
  console.log("static host: isolated by the service worker, then offline");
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
    await screenTests(page, address);
    await escapeSequences(page, address);
    await editor(page, address);
    await keyboardOnly(page, address);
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
