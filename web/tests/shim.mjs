// The page's WASI calls (web/wasi.js) under node, without a browser: every
// row of the checker's tables whose files the page can make, its input
// handed over one line a read as the page's terminal hands it, with standard
// output's bytes and the exit status compared.
//
//   node web/tests/shim.mjs --rows site-rows.json --wasm build/wasm/bin

import fs from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";
import { runCommand } from "../wasi.js";

const { values: options } = parseArgs({ options: { rows: { type: "string" }, wasm: { type: "string" } } });
const rows = JSON.parse(fs.readFileSync(options.rows, "utf8"));
const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
const modules = new Map();
let ran = 0;
let skipped = 0;
const failures = [];
for (const row of rows) {
  const names = Object.keys(row.files);
  if (row.kind === "interactive" || names.some((name) => name !== "numbers.txt")) {
    skipped++;
    continue;
  }
  if (!modules.has(row.program)) {
    modules.set(row.program, new WebAssembly.Module(fs.readFileSync(path.join(options.wasm, `${row.program}.wasm`))));
  }
  let input = row.kind === "dialogue" ? bytesOf(row.input) : null;
  const out = [];
  const status = runCommand(modules.get(row.program), {
    args: [row.program],
    files: Object.fromEntries(names.map((name) => [name, bytesOf(row.files[name])])),
    readStdin(max) {
      if (input === null) throw new Error("reads standard input, which stays open");
      const end = input.indexOf(10);
      const line = input.subarray(0, Math.min(max, end < 0 ? input.length : end + 1));
      input = input.subarray(line.length);
      return line;
    },
    write(fd, bytes) {
      if (fd === 1) out.push(...bytes);
    },
  });
  ran++;
  const expected = bytesOf(row.out);
  if (status !== row.status || out.length !== expected.length || out.some((byte, i) => byte !== expected[i])) {
    failures.push(`${row.program}/${row.name}: status ${status}, out ${JSON.stringify(Buffer.from(out).toString("latin1").slice(0, 200))}`);
  }
}
console.log(`${ran} rows run through the page's WASI calls, ${skipped} skipped (interactive, or a link or a folder for numbers.txt)`);
for (const failure of failures) console.log(`FAILED: ${failure}`);
process.exitCode = failures.length > 0 ? 1 : 0;
