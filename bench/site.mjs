// The site's budgets: the first prompt at most 300 ms after navigation
// (median of 15 loads of #circle_area from our server on localhost, each in a
// fresh browser context with the cache off), the twenty .wasm at most 1.5 MB
// gzipped in all, and the page's own JavaScript, small. Writes the figures
// into bench/README.md, section "The site in a browser". With --busy N, N
// processes spin on the processors meanwhile, as the rest of CI's stages load
// the machine (a build runs a compiler a core); the figures then go into
// their own section, "The site in a browser, on a busy machine".
//
//   node bench/site.mjs [--site build/wasm/site] [--modules build/wasm/web/npm/node_modules] [--busy N]

import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";
import zlib from "node:zlib";
import { startBrowser, startServer } from "../web/tests/launch.mjs";

const { values: options } = parseArgs({
  options: {
    site: { type: "string", default: "build/wasm/site" },
    modules: { type: "string", default: "build/wasm/web/npm/node_modules" },
    chromium: { type: "string", default: "/usr/bin/chromium" },
    loads: { type: "string", default: "15" },
    busy: { type: "string", default: "0" },
  },
});

const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const kB = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const wasmFolder = path.join(options.site, "wasm");
const wasm = fs.readdirSync(wasmFolder).filter((file) => file.endsWith(".wasm")).map((file) => path.join(wasmFolder, file));
const wasmRaw = wasm.reduce((sum, file) => sum + fs.statSync(file).size, 0);
const wasmGzipped = wasm.reduce((sum, file) => sum + gzipped(file), 0);
const ownScripts = ["early.js", "app.js", "line-discipline.js", "worker.js", "wasi.js", "sw.js"].map((file) => path.join(options.site, file));
const ownRaw = ownScripts.reduce((sum, file) => sum + fs.statSync(file).size, 0);
const ownGzipped = ownScripts.reduce((sum, file) => sum + gzipped(file), 0);
const xterm = path.join(options.site, "vendor", "xterm.js");
// The whole site as our server sends it: each file's gzipped copy where the
// build wrote one, the file itself elsewhere.
const siteFiles = [];
const walk = (folder) => {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) walk(file);
    else if (!file.endsWith(".gz")) siteFiles.push(file);
  }
};
walk(options.site);
const siteRaw = siteFiles.reduce((sum, file) => sum + fs.statSync(file).size, 0);
const siteServed = siteFiles.reduce((sum, file) => sum + fs.statSync(fs.existsSync(`${file}.gz`) ? `${file}.gz` : file).size, 0);

const busy = Array.from({ length: Number(options.busy) }, () =>
  spawn(process.execPath, ["-e", "const end = Date.now() + 600000; while (Date.now() < end);"], { stdio: "ignore" }));
const { server, address } = await startServer(options.site);
const { browser, profile } = await startBrowser(options.chromium, options.modules);
// The milliseconds from navigation to the entry named `mark`, in a fresh
// browser context with its cache off.
async function coldLoad(url, mark) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setCacheEnabled(false);
    await page.goto(url);
    await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0, { timeout: 10000 }, mark);
    return await page.evaluate((name) => performance.getEntriesByName(name)[0].startTime, mark);
  } finally {
    await context.close();
  }
}

// The peer, loaded in turn with the program: the index's first contentful
// paint, the page alone.
const times = [];
const peerTimes = [];
try {
  for (let load = 0; load < Number(options.loads); load++) {
    times.push(await coldLoad(`${address}#circle_area`, "first-output"));
    peerTimes.push(await coldLoad(address, "first-contentful-paint"));
  }
} finally {
  await browser.close();
  server.kill();
  for (const child of busy) child.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}

const firstPrompt = median(times);
const peer = median(peerTimes);
const verdict = (met) => (met ? "met" : "NOT met");
const heading = busy.length > 0 ? "## The site in a browser, on a busy machine" : "## The site in a browser";
const command = busy.length > 0 ? `node bench/site.mjs --busy ${busy.length}` : "node bench/site.mjs";
const section = `${heading}

Reproduced by \`${command}\` after \`cmake --workflow --preset wasm\`${
  busy.length > 0 ? `,\nwith ${busy.length} processes spinning on the processors meanwhile` : ""}
(Debian's chromium, headless, and our server on localhost, which sends the
files gzipped: each load in a fresh browser context, its cache off).

| Figure | Value | Budget | |
|:---|---:|---:|:---|
| First prompt after navigation, median of ${times.length} cold loads | ${firstPrompt.toFixed(0)} ms | 300 ms | ${verdict(firstPrompt <= 300)} |
| Peer: the index's first contentful paint, loaded the same way, in turn | ${peer.toFixed(0)} ms | | ratio ${(firstPrompt / peer).toFixed(2)} |
| The twenty \`.wasm\`, gzipped (-9) in all | ${kB(wasmGzipped)} | 1500 kB | ${verdict(wasmGzipped <= 1500000)} |
| The twenty \`.wasm\`, plain | ${kB(wasmRaw)} | | |
| The site as served (gzipped where the build wrote a copy), ${siteFiles.length} files | ${kB(siteServed)} | | ${kB(siteRaw)} plain |
| The page's own JavaScript (${ownScripts.length} files), gzipped | ${kB(ownGzipped)} (${kB(ownRaw)} plain) | small | |
| xterm.js, vendored, gzipped | ${kB(gzipped(xterm))} | | |

First prompt, each load: ${times.map((t) => t.toFixed(0)).join(", ")} ms.

Run on ${new Date().toISOString().slice(0, 10)}, ${os.cpus().length} cores, load average ${os.loadavg()[0].toFixed(1)} at the end: a shared
machine, whose load moves the times.
`;
const readme = "bench/README.md";
const page = fs.readFileSync(readme, "utf8");
// The section replaced where it is, or added at the end.
const at = page.indexOf(`${heading}\n`);
const after = at < 0 ? -1 : page.indexOf("\n## ", at + heading.length);
const before = at < 0 ? `${page.trimEnd()}\n\n` : page.slice(0, at);
fs.writeFileSync(readme, `${before}${section}${after < 0 ? "" : `\n${page.slice(after + 1)}`}`);
console.log(section);
