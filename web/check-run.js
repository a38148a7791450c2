// Runs the cases of a check in a worker (check-worker.js), as suite_check's
// runner runs them: the input then its end, the input held open, or each
// step's output awaited before its answer is typed; a time limit after the
// input ended; output past the case's cap cut. What a run gives is what the
// judge (site_judge.wasm) reads: no verdict is made here.
//
// A read of the program is a point where nothing more can come from it
// before more input: where the output awaited has not appeared by then, it
// never will, and the page need not wait out the time limit as the native
// runner does (the verdict is the same).

const STOP_GRACE_MS = 1000; // for an interrupted Python program to unwind
const WATCH_AFTER_CUT_MS = 1000; // output past the cap, watched as natively
// A Python heap larger than this after a case: the next case gets a new
// worker, since WebAssembly's memory never shrinks.
const FRESH_HEAP_BYTES = 512 << 20;

// Bytes as a byte string, one character a byte (no TextDecoder: its
// "latin1" is windows-1252).
function byteString(bytes) {
  let text = "";
  for (let at = 0; at < bytes.length; at += 8192) text += String.fromCharCode(...bytes.subarray(at, at + 8192));
  return text;
}

export class CaseWorker {
  // `pyodide`: the folder of pyodide.mjs, for Python; none for the page's
  // own programs.
  constructor(pyodide) {
    this.pyodide = pyodide;
    this.worker = null;
    this.version = "";
  }

  // Starts the worker (and Python in it); resolves once it is ready.
  start() {
    if (this.starting) return this.starting;
    this.shared = new SharedArrayBuffer(8 + 65536);
    this.control = new Int32Array(this.shared, 0, 2);
    this.stdinBytes = new Uint8Array(this.shared, 8);
    this.interrupt = new Uint8Array(new SharedArrayBuffer(1));
    this.worker = new Worker(new URL("./check-worker.js", import.meta.url), { type: "module" });
    this.starting = new Promise((resolve, reject) => {
      this.worker.onmessage = ({ data }) => {
        if (data.type === "ready") {
          this.version = data.version ?? "";
          resolve();
        } else reject(new Error(data.message));
      };
      this.worker.onerror = (event) => reject(new Error(event.message));
    });
    this.worker.postMessage({ type: "init", stdin: this.shared, interrupt: this.interrupt.buffer, pyodide: this.pyodide });
    return this.starting;
  }

  // Ends the worker; the next run starts a new one.
  end() {
    this.worker?.terminate();
    this.worker = null;
    this.starting = null;
  }

  // Runs `row` (a case from the judge) with `program`: { source, filename }
  // for Python, { module, name } for a WebAssembly program. Resolves to the
  // run's fields for the judge.
  async run(row, program) {
    await this.start();
    const run = new CaseRun(this, row);
    this.worker.onmessage = ({ data }) => run.take(data);
    this.worker.onerror = (event) => run.take({ type: "crash", message: event.message });
    this.worker.postMessage({ ...program, files: row.files });
    return run.drive();
  }
}

class CaseRun {
  constructor(worker, row) {
    this.worker = worker;
    this.row = row;
    this.out = "";
    this.err = "";
    this.written = 0;
    this.queue = "";
    this.closed = false;
    this.pendingRead = 0; // the most bytes the waiting read takes; 0 for none
    this.ended = false;
    this.status = -1;
    this.cut = false;
    this.lastOutput = 0;
    this.changed = () => {};
  }

  // A message of the worker.
  take(message) {
    if (message.type === "output") {
      const bytes = byteString(message.bytes);
      this.written += bytes.length;
      this.lastOutput = performance.now();
      if (!this.cut) {
        const kept = message.fd === 1 ? this.out : this.err;
        const room = this.row.output_cap - kept.length;
        if (message.fd === 1) this.out += bytes.slice(0, room);
        else this.err += bytes.slice(0, room);
        if (bytes.length > room) this.cut = true;
      }
    } else if (message.type === "read") {
      this.pendingRead = message.max;
      this.answerRead();
    } else if (message.type === "exit" || message.type === "stopped") {
      this.ended = true;
      this.status = message.type === "exit" ? message.status : -1;
      this.memoryHit = message.memoryHit;
      this.heap = message.heap ?? 0;
    } else if (message.type === "crash") {
      this.ended = true;
      this.crash = message.message;
      this.worker.end();
    }
    this.changed();
  }

  // Hands the waiting read what is typed, or the end of input.
  answerRead() {
    if (!this.pendingRead || (!this.queue && !this.closed)) return;
    const piece = this.queue.slice(0, this.pendingRead);
    this.queue = this.queue.slice(piece.length);
    this.pendingRead = 0;
    for (let i = 0; i < piece.length; i++) this.worker.stdinBytes[i] = piece.charCodeAt(i);
    Atomics.store(this.worker.control, 1, piece.length);
    Atomics.store(this.worker.control, 0, 1);
    Atomics.notify(this.worker.control, 0);
  }

  type(text) {
    this.queue += text;
    this.answerRead();
  }

  close() {
    this.closed = true;
    this.answerRead();
  }

  // Whether the program waits for input that will not come before the page types more.
  blocked() {
    return this.pendingRead > 0 && !this.queue && !this.closed;
  }

  // Waits until `done()` holds, the program ends, it is cut, or `limit` ms
  // pass; where `atRead`, also until it waits for input. Gives `done()`.
  wait(done, limit, atRead = false) {
    return new Promise((resolve) => {
      const check = () => {
        if (done() || this.ended || this.cut || (atRead && this.blocked())) finish();
      };
      const finish = () => {
        clearTimeout(timer);
        this.changed = () => {};
        resolve(done());
      };
      const timer = setTimeout(finish, limit);
      this.changed = check;
      check();
    });
  }

  // Stops the program: through the interrupt buffer, then by ending the worker.
  async stop() {
    if (this.ended) return;
    this.worker.interrupt[0] = 2; // SIGINT: KeyboardInterrupt at Python's next instruction
    this.closed = true;
    this.answerRead();
    const stopped = this.worker.pyodide ? await this.wait(() => this.ended, STOP_GRACE_MS) : false;
    if (!stopped) this.worker.end();
    this.ended = true;
  }

  async drive() {
    const row = this.row;
    const limit = row.time_limit_ms;
    const fields = {};
    if (row.kind === "dialogue") {
      this.type(row.input);
      this.close();
    } else if (row.kind === "without_input") {
      // Output past the cap stops the program: it did not run on.
      fields.ran_on = !(await this.wait(() => this.ended, limit, true)) && !this.cut;
    }
    for (const [i, [awaited, typed]] of row.steps.entries()) {
      if (this.cut) break;
      if (!(await this.wait(() => this.out.includes(awaited), limit, true))) {
        fields.unseen_step = i;
        fields.unseen_awaited = !this.ended && !this.cut;
        break;
      }
      this.type(typed);
    }
    this.close();
    const ended = await this.wait(() => this.ended, limit);
    if (this.cut) {
      // As natively: a second more, to tell an output that goes on from one that ends.
      await this.wait(() => this.ended, WATCH_AFTER_CUT_MS);
      fields.output_cut = true;
      fields.written = this.written;
      fields.still_writing = !this.ended && performance.now() - this.lastOutput < WATCH_AFTER_CUT_MS / 2;
      await this.stop();
    } else if (!ended) {
      fields.timed_out = true;
      await this.stop();
    }
    if (this.memoryHit || this.heap > FRESH_HEAP_BYTES) this.worker.end();
    if (this.memoryHit && !fields.timed_out && !fields.output_cut) {
      // As the native runner stops a run past its memory: killed.
      fields.memory_limit_hit = true;
      fields.signal = 9;
      this.status = 137;
    } else if (this.crash && !fields.timed_out && !fields.output_cut) {
      // The interpreter itself failed (its memory, its stack): a crash, as
      // a signal ends a native program.
      fields.signal = 6;
      this.err += `\n${this.crash}\n`;
    }
    const status = fields.signal === 6 ? 134 : this.status;
    return { ...fields, out: bytesOfLatin1(this.out), err: bytesOfLatin1(this.err), status };
  }
}

// A byte string (one character a byte) as bytes.
export const bytesOfLatin1 = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
