// Runs one program. The page sends the module, the files of its working
// directory and a SharedArrayBuffer through which it hands over standard
// input; a read waits on it (Atomics.wait) until the page has a line or the
// end of input. Output goes back as messages, in order.
//
// The shared buffer: Int32 0 is the state (0 waiting for the page, 1 data
// ready), Int32 1 the byte count (0 for the end of input), the bytes from 8.

import { runCommand } from "./wasi.js";

self.onmessage = ({ data: { module, name, files, shared } }) => {
  const control = new Int32Array(shared, 0, 2);
  const data = new Uint8Array(shared, 8);
  const readStdin = (max) => {
    Atomics.store(control, 0, 0);
    self.postMessage({ type: "read", max: Math.min(max, data.length) });
    Atomics.wait(control, 0, 0);
    return data.slice(0, Atomics.load(control, 1));
  };
  const write = (fd, bytes) => self.postMessage({ type: "output", fd, bytes }, [bytes.buffer]);
  let status;
  try {
    status = runCommand(module, { args: [name], readStdin, write, files });
  } catch (error) {
    self.postMessage({ type: "crash", message: String(error) });
    return;
  }
  self.postMessage({ type: "exit", status });
};
