// Assembles the site: node web/build-site.mjs --out DIR --programs programs.tsv
//   --wasm DIR --man DIR --readme README.md --modules node_modules
// copies the page, the vendored terminal, each program's .wasm and its
// manual page rendered by mandoc, and writes programs.json (each program's
// name, folder and description, from README's table of programs) and
// files.json (what the service worker keeps for offline use). Each file that
// compresses gets a gzipped copy beside it (NAME.gz), which serve.py sends,
// as a static host does, to a browser that takes gzip.

import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";
import zlib from "node:zlib";

const { values: options } = parseArgs({
  options: Object.fromEntries(
    ["out", "programs", "wasm", "man", "readme", "modules"].map((name) => [name, { type: "string" }])),
});
const here = path.dirname(new URL(import.meta.url).pathname);
const out = options.out;
fs.rmSync(out, { recursive: true, force: true });
for (const folder of ["", "vendor", "wasm", "man"]) fs.mkdirSync(path.join(out, folder), { recursive: true });

for (const file of ["index.html", "early.js", "icon.svg", "style.css", "app.js", "line-discipline.js", "worker.js", "wasi.js", "sw.js"]) {
  fs.copyFileSync(path.join(here, file), path.join(out, file));
}
const xterm = path.join(options.modules, "@xterm", "xterm");
fs.copyFileSync(path.join(xterm, "lib", "xterm.mjs"), path.join(out, "vendor", "xterm.js")); // .js: every server knows its type
fs.copyFileSync(path.join(xterm, "css", "xterm.css"), path.join(out, "vendor", "xterm.css"));
fs.copyFileSync(path.join(xterm, "LICENSE"), path.join(out, "vendor", "xterm-LICENSE"));

// README's table: | `name` | `folder/` | What it does. |
const described = new Map();
for (const line of fs.readFileSync(options.readme, "utf8").split("\n")) {
  const cells = line.match(/^\| `([a-z0-9_]+)` \| `([a-z_]+)\/` \| (.*) \|$/);
  if (cells) described.set(cells[1], { folder: cells[2], description: cells[3] });
}

const programs = [];
for (const line of fs.readFileSync(options.programs, "utf8").split("\n").filter(Boolean)) {
  const [name, , inputFile] = line.split("\t");
  if (!described.has(name)) throw new Error(`${name} is missing from README's table of programs`);
  programs.push({ name, ...described.get(name), inputFile: inputFile ?? "" });
  const wasm = [`${name}.wasm`, name].map((file) => path.join(options.wasm, file)).find((file) => fs.existsSync(file));
  if (!wasm) throw new Error(`no ${name}.wasm in ${options.wasm}`);
  fs.copyFileSync(wasm, path.join(out, "wasm", `${name}.wasm`));
  // References to other pages become links to their programs; the sections'
  // own anchors would clash with the page's addresses, so they go. The
  // page's heading is the program's name (h1): the sections' headings nest
  // under it.
  const html = execFileSync("mandoc", ["-T", "html", "-O", "fragment,man=#%N", path.join(options.man, `${name}.1.gz`)], {
    encoding: "utf8",
  }).replace(/<a class="permalink" href="#[^"]*">(.*?)<\/a>/gs, "$1").replace(/ id="[^"]*"/g, "")
    .replace(/<(\/?)h2\b/g, "<$1h3").replace(/<(\/?)h1\b/g, "<$1h2");
  fs.writeFileSync(path.join(out, "man", `${name}.html`), html);
}
fs.writeFileSync(path.join(out, "programs.json"), `${JSON.stringify(programs, null, 1)}\n`);

// Every file, and the service worker's cache named after their digest.
const files = [];
const walk = (folder) => {
  for (const entry of fs.readdirSync(path.join(out, folder), { withFileTypes: true })) {
    const relative = path.posix.join(folder, entry.name);
    if (entry.isDirectory()) walk(relative);
    else if (relative !== "sw.js") files.push(relative);
  }
};
walk("");
files.sort();
const digest = createHash("sha256");
for (const file of files) digest.update(file).update(fs.readFileSync(path.join(out, file)));
fs.writeFileSync(path.join(out, "files.json"), `${JSON.stringify(["./", ...files])}\n`);
const sw = path.join(out, "sw.js");
fs.writeFileSync(sw, fs.readFileSync(sw, "utf8").replace('"unbuilt"', `"${digest.digest("hex").slice(0, 16)}"`));

// The gzipped copies, of the files that gzip makes smaller by a tenth at least.
for (const file of [...files, "sw.js"]) {
  const plain = fs.readFileSync(path.join(out, file));
  const gzipped = zlib.gzipSync(plain, { level: 9 });
  if (gzipped.length < 0.9 * plain.length) fs.writeFileSync(path.join(out, `${file}.gz`), gzipped);
}
console.log(`The site: ${programs.length} programs in ${out}`);
