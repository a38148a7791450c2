// The page's terminal against a real one: each row's keys typed into the
// page in chromium and into the native program on a pseudo-terminal of
// Linux (web/tests/pty_run.py: n_tty after `stty sane iutf8`), each key once
// the program waits for input. Compared, row by row: what the program wrote
// to standard output (our programs write back what they read), its exit
// status, the bytes the terminal received (echo and output) and the screen,
// the page's as its terminal shows it and the real terminal's as tmux shows
// what that terminal received.

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);

// A key as the page is given it, and the bytes that a terminal sends for it.
// Named keys are puppeteer's; "'text" is typed key by key (ASCII), "C-x" is
// Ctrl with a key, "A-x" Alt with one, "insert:text" arrives as text from an input method or an
// on-screen keyboard (insertText), "compose:text" as the end of a
// composition, "paste:text" at once (CR for a line end).
const keyBytes = {
  Enter: "\r", Backspace: "\x7f", Tab: "\t", Escape: "\x1b",
  ArrowLeft: "\x1b[D", ArrowRight: "\x1b[C", ArrowUp: "\x1b[A", ArrowDown: "\x1b[B",
  Home: "\x1b[H", End: "\x1b[F", Insert: "\x1b[2~", Delete: "\x1b[3~", PageUp: "\x1b[5~", PageDown: "\x1b[6~",
  F1: "\x1bOP", F2: "\x1bOQ", F5: "\x1b[15~", F12: "\x1b[24~",
};
const utf8 = (text) => Buffer.from(text, "utf8").toString("latin1");

function bytesOfKey(key) {
  if (key.startsWith("'")) return key.slice(1);
  const text = key.match(/^(insert|compose|paste):(.*)$/s);
  if (text) return utf8(text[2]);
  if (key === "C-\\") return "\x1c";
  if (key === "C-Space") return "\x00";
  if (/^A-[a-z]$/.test(key)) return `\x1b${key[2]}`;
  if (/^C-[a-z]$/.test(key)) return String.fromCharCode(key.charCodeAt(2) - 96);
  if (!(key in keyBytes)) throw new Error(`no bytes for the key ${key}`);
  return keyBytes[key];
}

const long = "x".repeat(5000);
// Every key of a terminal's canonical mode, on programs that write back the
// lines they read.
export const keyRows = [
  ["an entry on each line", "gcd_of_two", ["'24", "Enter", "'16", "Enter"]],
  ["both entries on one line", "gcd_of_two", ["'24 16", "Enter"]],
  ["Backspace", "city_order", ["'Osla", "Backspace", "'o", "Enter", "'Rome", "Enter"]],
  ["Backspace at the start of the line", "city_order", ["Backspace", "'Oslo", "Enter", "'Rome", "Enter"]],
  ["Backspace after a character of two bytes (iutf8)", "city_order",
    ["'Z", "insert:é", "Backspace", "insert:ü", "'rich", "Enter", "'Bern", "Enter"]],
  ["Ctrl+U", "city_order", ["'Paris Texas", "C-u", "'Lyon", "Enter", "'Nice", "Enter"]],
  ["Ctrl+W erases the last word, as the kernel counts one", "city_order",
    ["'New-York", "C-w", "'Jersey", "Enter", "'Saint Paul  ", "C-w", "'Louis", "Enter"]],
  ["Ctrl+W over letters of two bytes and punctuation", "city_order",
    ["'Porto ", "insert:São", "C-w", "'x.y,", "C-w", "Enter", "'Faro", "Enter"]],
  ["Ctrl+W and Ctrl+U at the start of a line", "city_order", ["C-w", "C-u", "'Oslo", "Enter", "'Rome", "Enter"]],
  ["control characters reach the program, echoed as ^X", "city_order",
    ["'A", "C-a", "'b", "C-b", "C-e", "C-f", "C-g", "C-h", "C-k", "C-l", "C-n", "C-o", "C-p", "C-t", "C-x", "C-y",
      "'c", "Enter", "'Z", "Enter"]],
  ["Ctrl+J and Ctrl+M end the line as Enter does", "city_order", ["'Oslo", "C-j", "'Rome", "C-m"]],
  ["Ctrl+Space (the byte 0) and Alt with a key (Escape, then the key)", "city_order",
    ["'a", "C-Space", "A-b", "A-f", "'c", "Enter", "'d", "Enter"]],
  ["Ctrl+U over Tabs, control characters and letters of two bytes", "city_order",
    ["'a", "Tab", "C-a", "insert:é", "Tab", "C-u", "'b", "Enter", "'c", "Enter"]],
  ["wide characters, then a Tab erased", "city_order",
    ["insert:東京", "Tab", "Backspace", "Backspace", "'x", "Enter", "'y", "Enter"]],
  ["arrows and function keys reach the program as their escape sequences", "city_order",
    ["'a", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", "Insert", "Delete", "PageUp", "PageDown",
      "F1", "F2", "F5", "F12", "'b", "Enter", "'c", "Enter"]],
  ["Escape is a byte of the line", "city_order", ["'Ab", "Escape", "'c", "Enter", "Escape", "Enter"]],
  ["Backspace over escape sequences and control characters", "city_order",
    ["'ab", "ArrowLeft", "Backspace", "Backspace", "C-a", "Backspace", "'c", "Enter", "'d", "Enter"]],
  ["Ctrl+V takes the next key as it is: Ctrl+C, Enter, Backspace, Ctrl+W", "city_order",
    ["'a", "C-v", "C-c", "'b", "C-v", "Enter", "C-v", "Backspace", "C-v", "C-w", "C-v", "C-\\", "Enter", "'c", "Enter"]],
  ["Ctrl+V then Ctrl+D: the byte 4 in the line", "city_order", ["'a", "C-v", "C-d", "Enter", "'b", "Enter"]],
  ["Ctrl+R writes the line again", "city_order",
    ["'Par", "C-a", "'is", "C-r", "Backspace", "Backspace", "'is", "Enter", "C-r", "'Rome", "C-r", "Enter"]],
  ["Backspace over a Tab", "city_order",
    ["'a", "Tab", "Backspace", "'b", "Tab", "'cd", "Backspace", "Backspace", "Backspace", "'e", "Enter",
      "Tab", "'xy", "Tab", "C-a", "Tab", "Backspace", "Backspace", "Backspace", "Backspace", "Enter"]],
  ["Backspace over a Tab after Ctrl+R", "city_order", ["'abc", "Tab", "C-r", "Backspace", "Enter", "'z", "Enter"]],
  ["Ctrl+D at the start of a line", "sentinel_sum", ["'3", "Enter", "C-d"]],
  ["Ctrl+D in a line, then at its start", "sentinel_sum", ["'3", "C-d", "C-d"]],
  ["Ctrl+D in a line, then the rest of it", "city_order", ["'Par", "C-d", "'is", "Enter", "'Oslo", "Enter"]],
  ["Ctrl+C ends the program and what was typed", "sentinel_sum", ["'3", "Enter", "'4", "C-c"]],
  ["Ctrl+\\ ends the program as SIGQUIT does", "city_order", ["'Oslo", "Enter", "'Ro", "C-\\"]],
  ["Ctrl+Z: no shell to suspend for, the line is discarded", "city_order", ["'ab", "C-z", "'Oslo", "Enter", "'Rome", "Enter"]],
  ["Ctrl+S holds the echo, Ctrl+Q gives it", "city_order", ["C-s", "'Oslo", "C-q", "Enter", "'Rome", "Enter"]],
  ["a line past 4095 bytes is cut at 4095", "city_order", [`paste:${long}`, "Enter", "'b", "Enter"]],
  ["Backspace at the 4095 bytes' limit", "city_order", [`paste:${long}`, "Backspace", "'yz", "Enter", "'b", "Enter"]],
  ["type-ahead: lines typed before the program asks", "city_order", ["paste:Oslo\rRome\r"]],
  ["type-ahead: a line and part of the next", "city_order", ["paste:Oslo\rRo", "'me", "Enter"]],
  ["characters from an input method, among keys", "city_order",
    ["'P", "insert:é", "'x", "Enter", "'L", "compose:ü", "'beck", "Enter"]],
  ["several entries on one line", "matrix_sum", ["'1 2 3 4 5 6 7 8 9 10 11 12", "Enter"]],
  ["the README's zodiac_year", "zodiac_year", ["'twelve", "Enter"]],
];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's run has ended, or waits for input with nothing typed ahead,
// and its terminal shows all it was given.
async function pageSettled(page) {
  await page.waitForFunction(() => {
    const run = window.siteRun;
    return run.ended || (run.wanted > 0 && window.siteDiscipline.lines.length === 0);
  }, { timeout: 20000 });
  await page.evaluate(() => new Promise((resolve) => window.siteTerminal.write("", resolve)));
}

async function press(page, key) {
  const text = key.match(/^(insert|compose|paste):(.*)$/s);
  if (key.startsWith("'")) await page.keyboard.type(key.slice(1));
  else if (text?.[1] === "insert") await page.keyboard.sendCharacter(text[2]);
  else if (text?.[1] === "paste") await page.evaluate((t) => window.siteTerminal.input(t, true), text[2]);
  else if (text?.[1] === "compose") {
    const client = await page.createCDPSession();
    await client.send("Input.imeSetComposition", { text: text[2].normalize("NFD")[0], selectionStart: 1, selectionEnd: 1 });
    await client.send("Input.insertText", { text: text[2] });
    await client.detach();
  } else if (key.startsWith("A-")) {
    await page.keyboard.down("Alt");
    await page.keyboard.press(key.slice(2));
    await page.keyboard.up("Alt");
  } else if (key === "C-Space") {
    await page.keyboard.down("Control");
    await page.keyboard.press("Space");
    await page.keyboard.up("Control");
  } else if (key.startsWith("C-")) {
    await page.keyboard.down("Control");
    await page.keyboard.press(key.slice(2));
    await page.keyboard.up("Control");
  } else await page.keyboard.press(key);
}

// The page: standard output, status, the bytes its terminal received and
// its screen.
async function inPage(page, keys) {
  for (const key of keys) {
    await pageSettled(page);
    await press(page, key);
  }
  await sleep(30);
  await pageSettled(page);
  return page.evaluate(() => {
    const run = window.siteRun;
    const buffer = window.siteTerminal.buffer.active;
    const rows = [];
    for (let i = 0; i < 24; i++) rows.push(buffer.getLine(buffer.viewportY + i)?.translateToString(true) ?? "");
    return {
      stdout: String.fromCharCode(...run.output()),
      status: run.ended ? run.status : null,
      terminal: String.fromCharCode(...run.shown),
      rows,
      message: document.querySelector(".status").textContent,
    };
  });
}

// The native program on a pseudo-terminal.
export function onTerminal(program, keys, folder = os.tmpdir()) {
  const job = JSON.stringify({ program, cwd: folder, keys: keys.map(bytesOfKey) });
  const result = JSON.parse(execFileSync("python3", [path.join(here, "pty_run.py")], { input: job, encoding: "utf8" }));
  return { stdout: result.stdout, status: result.status, terminal: result.screen, rows: tmuxShows(result.screen) };
}

// What tmux shows at 80x24 after it is given these bytes (one character a
// byte), as a terminal is given them by the kernel.
export function tmuxShows(bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "site-tmux-"));
  const socket = `site-test-${process.pid}`;
  try {
    fs.writeFileSync(path.join(folder, "tmux.conf"), "set -g status off\n");
    fs.writeFileSync(path.join(folder, "shown"), Buffer.from(bytes, "latin1"));
    const tmux = (...args) => execFileSync("tmux", ["-L", socket, "-f", path.join(folder, "tmux.conf"), ...args],
      { encoding: "utf8" });
    // The bytes reach tmux unchanged (-opost), once it has sized its window.
    tmux("new-session", "-d", "-x", "80", "-y", "24", "-s", "shown",
      `sleep 0.1; stty -opost -echo; cat '${folder}/shown'; tmux -L ${socket} wait-for -S shown; sleep 60`);
    try {
      tmux("wait-for", "shown");
      return tmux("capture-pane", "-p", "-t", "shown").split("\n").slice(0, 24);
    } finally {
      tmux("kill-server");
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

export function trimScreen(rows) {
  const trimmed = rows.map((row) => row.replace(/\s+$/, ""));
  while (trimmed.length > 0 && trimmed.at(-1) === "") trimmed.pop();
  return trimmed;
}

const shown = (text) => JSON.stringify(text.length > 300 ? `${text.slice(0, 150)}…${text.slice(-150)}` : text);

// Every row: the differences, as lines of a report.
export async function compareWithTerminal(page, { native, openProgram, only }) {
  const failures = [];
  let compared = 0;
  for (const [what, program, keys] of keyRows) {
    if (only && !only.test(`keys/${what}`)) continue;
    await openProgram(page, program);
    const seen = await inPage(page, keys);
    const real = onTerminal(path.join(native, program), keys);
    compared++;
    for (const part of ["stdout", "status", "terminal"]) {
      if (seen[part] !== real[part]) {
        failures.push(`${what} (${program}): ${part} ${shown(String(seen[part]))}, a terminal's ${shown(String(real[part]))}`);
      }
    }
    // The status line names the key that ended the program.
    const by = { 130: "Ctrl+C", 131: "Ctrl+\\" }[seen.status];
    if (by && !seen.message.includes(`stopped by ${by}`)) failures.push(`${what} (${program}): the status line says ${seen.message}`);
    const [pageRows, realRows] = [trimScreen(seen.rows), trimScreen(real.rows)];
    const rows = Math.max(pageRows.length, realRows.length);
    for (let row = 0; row < rows; row++) {
      if (pageRows[row] !== realRows[row]) {
        failures.push(`${what} (${program}): screen row ${row + 1} ${shown(pageRows[row] ?? "")}, ` +
          `a terminal's ${shown(realRows[row] ?? "")}`);
      }
    }
  }
  return { compared, failures };
}
