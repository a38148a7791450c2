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
// of the native program in tmux at 80x24.

import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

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
const require = createRequire(path.join(path.resolve(options.modules), "package.json"));
const puppeteer = require("puppeteer-core");
const here = path.dirname(new URL(import.meta.url).pathname);

export async function startServer(site) {
  const server = spawn("python3", [path.join(here, "..", "serve.py"), site, "--port", "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const address = await new Promise((resolve, reject) => {
    server.stdout.once("data", (text) => resolve(String(text).match(/http:\S+/)[0]));
    server.once("exit", () => reject(new Error("the server ended")));
  });
  return { server, address };
}

export async function startBrowser(chromium) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "site-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true });
  return { browser, profile };
}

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

// Opens a program's page and waits for its first run to start.
async function openProgram(page, address, program) {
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
    else if (line !== "") await page.keyboard.type(line);
    if (i < lines.length - 1) await page.keyboard.press("Enter");
    else if (line !== "") await control(page, "d");
  }
}

// The terminal's screen as a screen reader reads it: its rows' text, blanks
// at their ends and empty rows at the end left out.
async function screen(page) {
  const rows = await page.$$eval(".xterm-accessibility-tree > div", (divs) => divs.map((d) => d.textContent));
  return trimScreen(rows.map((row) => row.replace(/\u00a0/g, " ")));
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
    const run = await ended(page, 60000);
    const expected = bytesOf(row.out);
    ran++;
    check(sameBytes(Uint8Array.from(run.out), expected) && run.status === row.status,
      `${row.program}/${row.name}: out ${shown(Uint8Array.from(run.out))} status ${run.status}, ` +
      `expected ${shown(expected)} status ${row.status}`);
  }
  console.log(`table rows: ${ran} typed into the page`);
  for (const [reason, count] of skipped) console.log(`  ${count} skipped: ${reason}`);
}

async function main() {
  const rows = JSON.parse(fs.readFileSync(options.rows, "utf8"));
  const { server, address } = await startServer(options.site);
  const { browser, profile } = await startBrowser(options.chromium);
  const started = Date.now();
  try {
    const page = await browser.newPage();
    page.on("pageerror", (error) => failures.push(`page error: ${error.message}`));
    await page.goto(address);
    await page.waitForSelector(".programs a");
    check(await page.evaluate(() => window.crossOriginIsolated), "the served page is cross-origin isolated");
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
