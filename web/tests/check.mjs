// "Check my program" in a real browser (Debian's chromium, headless, driven
// by puppeteer-core), against the native checker:
//
//   node web/tests/check.mjs --site DIR --modules node_modules --suite-check build/release/suite_check
//        --learners tests/learner_programs --fill-prompts build/release/tests/fill_prompts
//        [--python /usr/bin/python3] [--chromium /usr/bin/chromium]
//
// Each learner's program is taken as the tests take it, its @PROMPT_<n>@
// filled in by fill_prompts.
//
// - The page's own WebAssembly programs, checked in the page: every case
//   passes at every level, but the ones the page cannot run, each named
//   with its reason (and no other left out).
// - The learners' Python programs (tests/learner_programs/*.py), each checked
//   natively (suite_check --run NAME='python3 FILE') and in the page: the
//   same verdict for every case, and the same report but for the
//   interpreter's own lines (a traceback, the command checked). A case where
//   Debian's Python and Pyodide's differ is named below with its reason.
// - The keyboard alone: the code typed, a file opened, the level chosen,
//   Check, the report read, and back to the program.
// Ends with "N passed, N failed".

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";
import { startBrowser, startServer } from "./launch.mjs";

const { values: options } = parseArgs({
  options: {
    site: { type: "string" },
    modules: { type: "string" },
    "suite-check": { type: "string" },
    learners: { type: "string" },
    "fill-prompts": { type: "string" },
    python: { type: "string", default: "/usr/bin/python3" },
    chromium: { type: "string", default: "/usr/bin/chromium" },
  },
});

// The cases the page cannot run for its own programs, and why: these, and
// every case in a locale other than C.
const LEFT_OUT = [
  "total_from_file: link_to_endless_zeros: the page's WASI world has no links",
  "total_from_file: directory: the page's WASI world has no folders",
];
const LOCALE_LEFT_OUT = /_in_a_decimal_comma_locale: the page's WASI world has the C locale alone, not de_DE\.UTF-8$/;

// The learners' programs, and the levels each is checked at (a program that
// hangs costs a time limit a case, so it runs at one level).
const LEARNERS = [
  ["circle_area_as_the_exercise.py", ["core", "exact"]],
  ["circle_area_full_precision.py", ["core"]],
  ["circle_area_other_pi.py", ["core"]],
  ["circle_area_locale_format.py", ["core"]],
  ["city_order_whole_line.py", ["core"]],
  ["city_order_wrong_word.py", ["core"]],
  ["gcd_of_two_wrong_word.py", ["core"]],
  ["circle_area_no_flush.py", ["core"]],
  ["circle_area_rounded.py", ["core", "sound"]],
  ["circle_area_traceback.py", ["core", "exact"]],
  ["circle_area_hangs_on_negative.py", ["core"]],
  ["integer_quotient_writes_zero.py", ["core", "exact"]],
  ["integer_quotient_error_on_stderr.py", ["core"]],
  ["lottery_coverage_negative_index.py", ["core"]],
  ["lottery_coverage_first_line_only.py", ["core"]],
  ["lottery_coverage_line_reader.py", ["core"]],
  ["total_from_file_as_the_exercise.py", ["core", "exact"]],
  ["total_from_file_zero_unsigned.py", ["core"]],
  ["welcome_floods.py", ["core"]],
  ["welcome_waits_for_input.py", ["core"]],
  ["circle_area_grows_without_end.py", ["core"]],
  ["circle_area_hoards_silently.py", ["core"]],
];

// The programs whose report is compared by verdict alone, and why.
const VERDICTS_ONLY = {
  "circle_area_grows_without_end.py": "the lines it writes before it is stopped depend on how fast its memory grows",
};

// Where Debian's Python 3.11 and Pyodide's Python give another verdict:
// "file level case" -> why. Each is expected to differ; a listed case that
// no longer differs fails too, so that the list stays true.
// (The interpreters' own lines differ too, which the report comparison
// leaves out: Python 3.11 marks the failing call of a traceback with carets,
// Pyodide's 3.14 not where it is the whole line.)
const NO_LOCALE = "Pyodide's C library has the C locale alone: setlocale(LC_ALL, \"\") under " +
  "LC_ALL=de_DE.UTF-8 keeps the decimal point there, where Debian's Python writes a decimal comma";
const PYTHON_DIFFERENCES = {
  "circle_area_locale_format.py core circle_area: radius_twenty_in_a_decimal_comma_locale": NO_LOCALE,
  "circle_area_locale_format.py core circle_area: radius_two_and_a_half_in_a_decimal_comma_locale": NO_LOCALE,
};
const allPassed = (report, program) => new RegExp(`\n${program}: (\\d+)/\\1 passed\n`).test(report);

let passed = 0;
let failed = 0;
function check(ok, what, detail = "") {
  if (ok) passed++;
  else {
    failed++;
    console.log(`FAIL: ${what}${detail ? `\n${detail}` : ""}`);
  }
}

// A report without the interpreter's own lines: what it wrote to standard
// error (a traceback), how many lines that was, how fast a flood was cut,
// and the commands checked.
function withoutInterpreter(report) {
  const kept = [];
  let inErr = false;
  for (const line of report.split("\n")) {
    if (inErr && line.startsWith("    ")) continue;
    inErr = line.endsWith("what it wrote to standard error:");
    if (line === "The commands checked:") break;
    kept.push(line
      .replace(/and \d+ lines? on standard error/, "and N lines on standard error")
      .replace(/it wrote more than \d+ (MiB|KiB|bytes)/, "it wrote more than N $1"));
  }
  return kept.join("\n");
}

const diffOf = (a, b) => {
  const x = a.split("\n");
  const y = b.split("\n");
  const at = x.findIndex((line, i) => line !== y[i]);
  return `  first difference at line ${at + 1}:\n  native: ${x[at]}\n  page:   ${y[at]}`;
};

// A learner's program, its prompts filled in.
const filled = (file) => execFileSync(options["fill-prompts"], [file], { encoding: "utf8" });

// The program checked as a learner has it, NAME.py in a folder of its own.
function nativeCheck(program, source, level) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "check-native-"));
  const json = path.join(folder, "results.json");
  fs.writeFileSync(path.join(folder, `${program}.py`), source);
  let report;
  try {
    report = execFileSync(options["suite-check"],
      ["--run", `${program}=${options.python} ${path.join(folder, `${program}.py`)}`, "--level", level, "--json", json, program],
      { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  } catch (error) {
    if (error.status !== 1) throw error;
    report = error.stdout;
  }
  const results = JSON.parse(fs.readFileSync(json, "utf8"));
  fs.rmSync(path.dirname(json), { recursive: true });
  return { report, results };
}

const { server, address } = await startServer(options.site);
const { browser, profile } = await startBrowser(options.chromium, options.modules);
try {
  const page = await browser.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  await page.goto(`${address}#check`);
  await page.waitForSelector("textarea.code");

  // The page's own programs.
  for (const level of ["core", "sound", "exact"]) {
    const own = await page.evaluate(async (level) => {
      const { checkPrograms } = await import("./check.js");
      const programs = await (await fetch("programs.json")).json();
      const chosen = {};
      for (const { name } of programs) chosen[name] = { module: await WebAssembly.compileStreaming(fetch(`wasm/${name}.wasm`)) };
      const result = await checkPrograms(chosen, level);
      return { report: result.report, verdicts: result.verdicts, leftOut: result.leftOut };
    }, level);
    const failing = own.report.split("\n").filter((line) => line.startsWith("FAILED "));
    check(failing.length === 0 && own.verdicts.length > 400,
      `the page's own programs pass every case it can run at ${level} (${own.verdicts.length} cases)`, failing.join("\n"));
    const leftOut = own.leftOut.map(({ name, reason }) => `${name}: ${reason}`);
    check(JSON.stringify(leftOut.filter((line) => !LOCALE_LEFT_OUT.test(line))) === JSON.stringify(LEFT_OUT),
      `at ${level}, the cases the page cannot run are named with their reasons`, JSON.stringify(own.leftOut));
    check(leftOut.every((line) => own.report.includes(`  ${line}\n`)), `at ${level}, the report names the cases left out`);
  }

  // The learners' programs, natively and in the page.
  const programs = (await (await fetch(`${address}programs.json`)).json()).map((p) => p.name);
  for (const [file, levels] of LEARNERS) {
    const program = programs.filter((name) => file.startsWith(`${name}_`)).sort((a, b) => b.length - a.length)[0];
    const source = filled(path.resolve(options.learners, file));
    for (const level of levels) {
      const native = nativeCheck(program, source, level);
      const inPage = await page.evaluate(async (program, source, level) => {
        const { checkPrograms } = await import("./check.js");
        const result = await checkPrograms({ [program]: { source, filename: `${program}.py` } }, level);
        return { report: result.report, results: JSON.parse(result.resultsJson) };
      }, program, source, level);
      const nativeVerdicts = new Map(native.results.tests.map((t) => [t.name, t.status]));
      for (const test of inPage.results.tests) {
        const key = `${file} ${level} ${test.name}`;
        const same = nativeVerdicts.get(test.name) === test.status;
        if (PYTHON_DIFFERENCES[key]) check(!same, `${key}: differs, as named (${PYTHON_DIFFERENCES[key]})`);
        else check(same, `${key}: the same verdict natively and in the page`, `  native ${nativeVerdicts.get(test.name)}, page ${test.status}`);
      }
      check(inPage.results.tests.length === native.results.tests.length, `${file} at ${level}: the same cases`);
      if (Object.keys(PYTHON_DIFFERENCES).some((key) => key.startsWith(`${file} ${level} `))) continue;
      if (VERDICTS_ONLY[file]) {
        const causes = (report) => report.split("\n").filter((line) => /^[a-z_0-9]+, \d+ cases?: /.test(line)).sort().join("\n");
        check(causes(native.report) === causes(inPage.report), `${file} at ${level}: the same causes, in the same words ` +
          `(the report's other lines not compared: ${VERDICTS_ONLY[file]})`, `${causes(native.report)}\n--\n${causes(inPage.report)}`);
        continue;
      }
      const a = withoutInterpreter(native.report);
      const b = withoutInterpreter(inPage.report);
      check(a === b, `${file} at ${level}: the same report but for the interpreter's own lines`, a === b ? "" : diffOf(a, b));
    }
  }

  // A folder opened on #check: its NAME.py files found by name, at its top
  // alone; Check then checks those.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "check-folder-"));
  try {
    fs.writeFileSync(path.join(folder, "circle_area.py"), filled(path.resolve(options.learners, "circle_area_as_the_exercise.py")));
    fs.writeFileSync(path.join(folder, "welcome.txt"), "not a program\n");
    fs.mkdirSync(path.join(folder, "old"));
    fs.writeFileSync(path.join(folder, "old", "welcome.py"), 'print("old")\n');
    await page.goto(`${address}#check`);
    await page.waitForSelector("#check-folder");
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#check-folder")]);
    await chooser.accept([folder]);
    await page.waitForFunction(() => document.querySelector("#check-folder + p, p[role=status]")?.textContent);
    const note = await page.evaluate(() => [...document.querySelectorAll("p[role=status]")].map((p) => p.textContent).join(" "));
    check(note.includes("Found circle_area."), "a folder: its circle_area.py is found, and nothing else", note);
    await page.evaluate(() => { window.siteCheck = null; document.querySelector("button.check").click(); });
    await page.waitForFunction(() => window.siteCheck, { timeout: 60000 });
    const report = await page.$eval("pre.report", (pre) => pre.textContent);
    check(allPassed(report, "circle_area") && !report.includes("\nwelcome: "),
      "a folder: Check checks the programs found there", report.slice(0, 800));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }

  // The keyboard alone, on circle_area's check: Tab to the code, type it;
  // open a file; choose exact with the arrows; Check; read the report; back.
  await page.goto(`${address}#circle_area`);
  await page.waitForSelector("a[href='#check/circle_area']");
  const focusBy = async (key, selector, most = 30) => {
    for (let i = 0; i < most; i++) {
      if (await page.evaluate((s) => document.activeElement?.matches(s), selector)) return true;
      await page.keyboard.press(key);
    }
    return page.evaluate((s) => document.activeElement?.matches(s), selector);
  };
  // The program waits in its terminal, which keeps Tab: the keys start
  // from the page's top instead.
  await page.waitForFunction(() => document.activeElement?.closest(".terminal-box"));
  await page.evaluate(() => document.activeElement.blur());
  check(await focusBy("Tab", "a[href='#check/circle_area']"), "keyboard: Tab reaches Check my program");
  await page.keyboard.press("Enter");
  await page.waitForSelector("#code-circle_area");
  check(await focusBy("Tab", "#code-circle_area"), "keyboard: Tab reaches the code");
  await page.keyboard.type('print("typed")\n');
  check((await page.$eval("#code-circle_area", (t) => t.value)) === 'print("typed")\n', "keyboard: the code typed is there");
  check(await focusBy("Tab", "#file-circle_area"), "keyboard: Tab reaches Open a file");
  const opened = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "check-file-")), "circle_area.py");
  fs.writeFileSync(opened, filled(path.resolve(options.learners, "circle_area_as_the_exercise.py")));
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press("Space")]);
  await chooser.accept([opened]);
  await page.waitForFunction(() => document.querySelector("#code-circle_area").value.includes("Enter a radius"));
  check(true, "keyboard: a file opened with Space is the code");
  check(await focusBy("Tab", "#level-core"), "keyboard: Tab reaches the level");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  check(await page.$eval("#level-exact", (r) => r.checked), "keyboard: the arrows choose exact");
  check(await focusBy("Tab", "button.check"), "keyboard: Tab reaches Check");
  await page.evaluate(() => { window.siteCheck = null; });
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.siteCheck, { timeout: 60000 });
  check(await page.evaluate(() => document.activeElement?.tagName === "H2"), "keyboard: the focus goes to the report once checked");
  await page.keyboard.press("Tab");
  const read = await page.evaluate(() => document.activeElement?.matches("pre.report") && document.activeElement.textContent);
  check(read && read.startsWith("Level exact") && read.includes("\ncircle_area: "),
    "keyboard: Tab reads the report, from its first line", String(read).slice(0, 200));
  check(await focusBy("Tab", "a[download='report.txt']"), "keyboard: Tab reaches the report's download");
  check(await focusBy("Tab", "a[download='results.json']"), "keyboard: and results.json's");
  await page.keyboard.down("Shift");
  const back = await focusBy("Tab", "a[href='#circle_area']", 40);
  await page.keyboard.up("Shift");
  check(back, "keyboard: Shift+Tab goes back to the program's link");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.siteRun?.program === "circle_area");
  check(true, "keyboard: and Enter goes back to the program");

  // Offline after one check: the service worker keeps the check's files
  // (the page fetched them itself, before the worker controlled it).
  const context = await browser.createBrowserContext();
  try {
    const offline = await context.newPage();
    await offline.goto(`${address}#check/circle_area`);
    await offline.waitForSelector("#code-circle_area");
    // Checked at once, before the service worker (registered a second after
    // the load) controls the page: the page asks it to keep what it fetched.
    check(await offline.evaluate(() => !navigator.serviceWorker.controller), "offline: the first check starts uncontrolled");
    const checkHere = () => offline.evaluate(async (source) => {
      const { checkPrograms } = await import("./check.js");
      const result = await checkPrograms({ circle_area: { source, filename: "circle_area.py" } }, "core");
      return result.report;
    }, filled(path.resolve(options.learners, "circle_area_as_the_exercise.py")));
    check(allPassed(await checkHere(), "circle_area"), "offline: the first check, online");
    const files = JSON.parse(fs.readFileSync(path.join(options.site, "check", "files.json"), "utf8"));
    await offline.waitForFunction(async (files) => {
      for (const file of files) if (!(await caches.match(file, { ignoreSearch: true }))) return false;
      return true;
    }, { timeout: 30000 }, files);
    check(true, "offline: the service worker keeps every file of check/files.json");
    await offline.setOfflineMode(true);
    await offline.reload();
    await offline.waitForSelector("#code-circle_area");
    check(allPassed(await checkHere(), "circle_area"), "offline: the check runs again without the network");
  } finally {
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
