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

// C stdio flushes its buffer and the new bytes in one write of two pieces,
// the second often empty; node writes an empty last piece with a write of
// its own, which a socket that keeps write boundaries receives as an empty
// message. The empty pieces are left out of the write (and put back after
// it), so that each write of the program stays one write.
let memory;
const fd_write = (fd, pieces, count, written) => {
  const table = new DataView(memory.buffer, pieces, 8 * count);
  const kept = [];
  for (let i = 0; i < count; i++) {
    if (table.getUint32(8 * i + 4, true) !== 0) {
      kept.push([table.getUint32(8 * i, true), table.getUint32(8 * i + 4, true)]);
    }
  }
  if (kept.length === 0 || kept.length === count) {
    return wasi.wasiImport.fd_write(fd, pieces, count, written);
  }
  const original = new Uint8Array(memory.buffer, pieces, 8 * count).slice();
  kept.forEach(([start, length], i) => {
    table.setUint32(8 * i, start, true);
    table.setUint32(8 * i + 4, length, true);
  });
  try {
    return wasi.wasiImport.fd_write(fd, pieces, kept.length, written);
  } finally {
    new Uint8Array(memory.buffer, pieces, 8 * count).set(original);
  }
};

const instance = await WebAssembly.instantiate(await WebAssembly.compile(await readFile(program)), {
  wasi_snapshot_preview1: { ...wasi.wasiImport, fd_write },
});
memory = instance.exports.memory;
// A trap (abort() is one) ends the program as abort() does natively: by
// SIGABRT, with nothing written.
try {
  process.exitCode = wasi.start(instance);
} catch (error) {
  if (!(error instanceof WebAssembly.RuntimeError)) {
    throw error;
  }
  process.kill(process.pid, "SIGABRT");
}
