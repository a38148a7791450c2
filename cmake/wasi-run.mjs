// node wasi-run.mjs <program.wasm> [argument...]: runs a WebAssembly program
// under node's WASI (preview 1) as the tests run any program: its standard
// streams are the caller's, the current folder is its "." (so it opens
// numbers.txt there), and the exit status is the program's. Node's warning
// that WASI is experimental goes to standard error: run it with
// --no-warnings.
import { readFile } from "node:fs/promises";
import { WASI } from "node:wasi";

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: "preview1",
  args: [program, ...args],
  env: process.env,
  preopens: { ".": "." },
  returnOnExit: true,
});
const instance = await WebAssembly.instantiate(await WebAssembly.compile(await readFile(program)), {
  wasi_snapshot_preview1: wasi.wasiImport,
});
process.exitCode = wasi.start(instance);
