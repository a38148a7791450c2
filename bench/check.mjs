// The budgets of "Check my program" in the page, beside the native checker:
// - the first verdicts for circle_area (bench/learner/circle_area.py, at
//   core) at most 5 s after pressing Check on a cold cache (Pyodide fetched
//   and started), and at most 1.5 s once Python is loaded;
// - a learner's twenty Python programs at core at most 4 times the native
//   suite_check's time for the same programs (python3, its default jobs);
// - the page without checking unchanged: a load of #circle_area fetches
//   nothing of the check (check/: the judge and Pyodide).
// Writes the figures into bench/README.md, section "The check in a browser".
//
//   node bench/check.mjs [--site build/wasm/site] [--modules build/wasm/web/npm/node_modules]
//        [--suite-check build/release/suite_check] [--python /usr/bin/python3]
//        [--learner bench/learner] [--runs 5]
//
// The twenty programs are bench/learner/NAME.py, a learner's Python versions
// that pass core, each prompt filled in from the tables by fill_prompts:
// what is timed is the check of every core case of the twenty, each a fresh
// run of Python natively, and in the page a run in Pyodide's one worker. The
// native check and the page's must pass every case; the bench stops where
// either does not.

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";
import { startBrowser, startServer } from "../web/tests/launch.mjs";

const { values: options } = parseArgs({
  options: {
    site: { type: "string", default: "build/wasm/site" },
    modules: { type: "string", default: "build/wasm/web/npm/node_modules" },
    "suite-check": { type: "string", default: "build/release/suite_check" },
    "fill-prompts": { type: "string", default: "build/release/tests/fill_prompts" },
    python: { type: "string", default: "/usr/bin/python3" },
    chromium: { type: "string", default: "/usr/bin/chromium" },
    learner: { type: "string", default: "bench/learner" },
    runs: { type: "string", default: "5" },
  },
});
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
const verdict = (met) => (met ? "met" : "NOT met");

// The programs of the site that have a learner's version (a program added
// later may have none yet: it is named, and left out).
const names = JSON.parse(fs.readFileSync(path.join(options.site, "programs.json"), "utf8"))
  .map((p) => p.name)
  .filter((name) => {
    const there = fs.existsSync(path.join(options.learner, `${name}.py`));
    if (!there) console.log(`left out: ${name}, which has no ${options.learner}/${name}.py`);
    return there;
  });
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "bench-check-"));
const sources = {};
for (const name of names) {
  sources[name] = execFileSync(options["fill-prompts"], [path.join(options.learner, `${name}.py`)], { encoding: "utf8" });
  fs.writeFileSync(path.join(folder, `${name}.py`), sources[name]);
}
const circle = sources.circle_area;

// "N passed, 0 failed" of a report, or the run stops: a figure is only worth
// its name when every case passed.
function passedOf(report, who) {
  const counts = report.match(/^(\d+) passed, (\d+) failed$/m);
  if (!counts || counts[2] !== "0") throw new Error(`${who}: not every case passed\n${report}`);
  return Number(counts[1]);
}

// Natively: suite_check on the same twenty, with python3.
const nativeTimes = [];
let nativeCases = 0;
for (let run = 0; run < Number(options.runs); run++) {
  const args = names.flatMap((name) => ["--run", `${name}=${options.python} ${path.join(folder, `${name}.py`)}`]);
  const started = performance.now();
  const report = execFileSync(options["suite-check"], [...args, ...names], { encoding: "utf8", maxBuffer: 1 << 26 });
  nativeTimes.push(performance.now() - started);
  nativeCases = passedOf(report, "native suite_check");
}
const nativeCircle = [];
for (let run = 0; run < Number(options.runs); run++) {
  const started = performance.now();
  execFileSync(options["suite-check"], ["--run", `circle_area=${options.python} ${path.join(folder, "circle_area.py")}`, "circle_area"], { stdio: "ignore" });
  nativeCircle.push(performance.now() - started);
}

const { server, address } = await startServer(options.site);
const { browser, profile } = await startBrowser(options.chromium, options.modules);
const cold = [];
const firstRun = [];
const warm = [];
const twenty = [];
let checkFetches = [];
let pageCases = 0;
try {
  for (let run = 0; run < Number(options.runs); run++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    // The page without checking: what a load of a program fetches.
    const fetched = [];
    page.on("request", (request) => fetched.push(request.url()));
    await page.goto(`${address}#circle_area`);
    await page.waitForFunction(() => performance.getEntriesByName("first-output").length > 0);
    checkFetches = fetched.filter((url) => url.includes("/check"));
    await page.goto(`${address}#check/circle_area`);
    await page.waitForSelector("#code-circle_area");
    await page.$eval("#code-circle_area", (text, source) => { text.value = source; }, circle);
    const times = await page.evaluate(() => new Promise((resolve) => {
      const started = performance.now();
      let first = 0;
      const progress = document.querySelector("progress");
      const seen = new MutationObserver(() => {
        if (!first && Number(progress.value) >= 1) first = performance.now() - started;
      });
      seen.observe(progress, { attributes: true });
      const wait = setInterval(() => {
        if (window.siteCheck) {
          clearInterval(wait);
          seen.disconnect();
          resolve({ first, all: performance.now() - started });
        }
      }, 5);
      document.querySelector("button.check").click();
    }));
    firstRun.push(times.first);
    cold.push(times.all);
    const again = await page.evaluate(async (source) => {
      const { checkPrograms } = await import("./check.js");
      const started = performance.now();
      await checkPrograms({ circle_area: { source, filename: "circle_area.py" } }, "core");
      return performance.now() - started;
    }, circle);
    warm.push(again);
    const all = await page.evaluate(async (sources) => {
      const { checkPrograms } = await import("./check.js");
      const programs = Object.fromEntries(Object.entries(sources).map(([name, source]) => [name, { source, filename: `${name}.py` }]));
      const started = performance.now();
      const judged = await checkPrograms(programs, "core");
      return { time: performance.now() - started, report: judged.report };
    }, sources);
    twenty.push(all.time);
    pageCases = passedOf(all.report, "the page");
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(folder, { recursive: true, force: true });
}

const ratio = median(twenty) / median(nativeTimes);
const section = `## The check in a browser

Reproduced by \`node bench/check.mjs\` after \`cmake --workflow --preset wasm\`
and \`cmake --workflow --preset test\` (Debian's chromium, headless, our
server on localhost, each cold run in a fresh browser context with its cache
off; medians of ${options.runs} runs). The programs are a learner's Python
versions of the twenty, \`bench/learner/NAME.py\` (their prompts filled in
from the tables), each passing every case at core: ${pageCases} cases in the
page, ${nativeCases} natively (suite_check with \`${options.python}\`, its default
jobs). circle_area is \`bench/learner/circle_area.py\`.

| Figure | Page | Native suite_check | Budget | |
|:---|---:|---:|---:|:---|
| circle_area, cold: Check to its first case run (Pyodide fetched and started) | ${seconds(median(firstRun))} | | | |
| circle_area, cold: Check to all its verdicts and the report | ${seconds(median(cold))} | ${seconds(median(nativeCircle))} | 5 s | ${verdict(median(cold) <= 5000)} |
| circle_area, warm: all its verdicts and the report | ${seconds(median(warm))} | ${seconds(median(nativeCircle))} | 1.5 s | ${verdict(median(warm) <= 1500)} |
| Twenty programs at core (${pageCases} cases), warm | ${seconds(median(twenty))} | ${seconds(median(nativeTimes))} | 4x native | ratio ${ratio.toFixed(2)}, ${verdict(ratio <= 4)} |
| Files of the check (\`check/\`) fetched by a load of \`#circle_area\` | ${checkFetches.length} | | 0 | ${verdict(checkFetches.length === 0)} |

The page's verdicts come all at once, from the judge, once the program's cases
have run: "all its verdicts" is the time to the first of them. Native
suite_check runs its cases ${os.cpus().length} at a time; the page, one at a time in one worker.

Run on ${new Date().toISOString().slice(0, 10)}, ${os.cpus().length} cores, load average ${os.loadavg()[0].toFixed(1)} at the end: a shared
machine, whose load moves the times.
`;
// In place of the section written before, or else before "The site in a
// browser", which bench/site.mjs writes last.
const readme = "bench/README.md";
const page = fs.readFileSync(readme, "utf8");
let at = page.indexOf("## The check in a browser");
let end = at < 0 ? -1 : page.indexOf("\n## ", at + 1);
if (at < 0) at = end = page.indexOf("## The site in a browser");
fs.writeFileSync(readme, at < 0 ? `${page.trimEnd()}\n\n${section}` : `${page.slice(0, at)}${section}${end < 0 ? "" : `\n${page.slice(end === at ? end : end + 1)}`}`);
console.log(section);
