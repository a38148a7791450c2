// Runs the cases of a check, one at a time: a learner's Python program in
// Pyodide (CPython for WebAssembly, loaded here on the first Python case),
// or one of the page's own WebAssembly programs. The page sends a
// SharedArrayBuffer through which it hands over standard input, as to the
// programs' worker (worker.js): a read posts "read" and waits on it, and so
// is a point where the page sees all that was written before it. Output goes
// back as messages, in order; then "exit" with the status.
//
// Python runs as python3 runs a file with its output into a pipe: standard
// output block-buffered (4096 bytes, a pipe's block), standard error
// line-buffered, UTF-8 with surrogateescape (the C locale's UTF-8 mode), the
// exit status from SystemExit, and a traceback (status 1) for any other
// exception. The page stops a case through the interrupt buffer, and ends the
// worker where that does not do. A Python run may grow its heap by the
// memory a native run may take (suite_check's default, 1 GiB) and no more:
// the growth past it is refused (an allocation fails), the run is stopped
// at its next instruction, and what it writes from then on is dropped, as
// the kernel kills a native run that goes past its memory. WebAssembly's
// memory never shrinks, so the page then makes a new worker.

import { runCommand } from "./wasi.js";

let control;
let data;
let interrupt;
let pyodide = null;
const MEMORY_LIMIT = 1 << 30;
let heapAtStart = 0;
let memoryHit = false;
const heapSize = () => pyodide?._module?.HEAPU8?.length ?? 0;
// Every growth of the interpreter's heap goes through memory.grow, which
// Emscripten's allocator calls and takes a throw from as a refusal.
const boundMemory = (memory) => {
  const grow = memory.grow.bind(memory);
  memory.grow = (pages) => {
    if (memory.buffer.byteLength + pages * 65536 - heapAtStart > MEMORY_LIMIT) {
      memoryHit = true;
      interrupt[0] = 2; // SIGINT: KeyboardInterrupt at Python's next instruction
      throw new RangeError("past the memory of a case");
    }
    return grow(pages);
  };
};

const readInto = (target) => {
  Atomics.store(control, 0, 0);
  self.postMessage({ type: "read", max: Math.min(target.length, data.length) });
  Atomics.wait(control, 0, 0);
  const count = Atomics.load(control, 1);
  target.set(data.subarray(0, count));
  return count;
};
const readStdin = (max) => {
  const piece = new Uint8Array(Math.min(max, data.length));
  return piece.subarray(0, readInto(piece));
};
const write = (fd, bytes) => {
  if (memoryHit) return bytes.length;
  const copy = bytes.slice();
  self.postMessage({ type: "output", fd, bytes: copy }, [copy.buffer]);
  return bytes.length;
};

// The program's run, as the interpreter's main makes it; `files` come as
// byte strings, a name ending in "/" a folder, one ending in "@" a link.
const prelude = String.raw`
import builtins, io, os, shutil, sys, traceback

# What a run may change and the next must not see, as each python3 starts anew.
_suite_modules = set(sys.modules)
_suite_builtins = dict(builtins.__dict__)
_suite_path = list(sys.path)
_suite_environ = dict(os.environ)
_suite_recursion = sys.getrecursionlimit()
_suite_home = os.getcwd()

def _suite_run(source, filename, files, locale):
    for name in set(sys.modules) - _suite_modules:
        del sys.modules[name]
    builtins.__dict__.clear()
    builtins.__dict__.update(_suite_builtins)
    sys.path[:] = _suite_path
    os.environ.clear()
    os.environ.update(_suite_environ)
    if locale:
        os.environ["LC_ALL"] = locale
    sys.setrecursionlimit(_suite_recursion)
    os.chdir(_suite_home)
    shutil.rmtree("case", ignore_errors=True)
    os.mkdir("case")
    os.chdir("case")
    for name, content in files.items():
        if name.endswith("/"):
            os.mkdir(name[:-1])
        elif name.endswith("@"):
            os.symlink(content, name[:-1])
        else:
            with open(name, "wb") as file:
                file.write(content.encode("latin-1"))
    sys.stdin = io.TextIOWrapper(io.BufferedReader(io.FileIO(0, "rb", closefd=False)),
                                 encoding="utf-8", errors="surrogateescape", newline="\n")
    sys.stdout = io.TextIOWrapper(io.BufferedWriter(io.FileIO(1, "wb", closefd=False), 4096),
                                  encoding="utf-8", errors="surrogateescape", newline="\n")
    sys.stderr = io.TextIOWrapper(io.BufferedWriter(io.FileIO(2, "wb", closefd=False), 4096),
                                  encoding="utf-8", errors="backslashreplace", newline="\n",
                                  line_buffering=True)
    path = os.path.join(_suite_home, filename)
    with open(path, "w", encoding="utf-8") as file:
        file.write(source)
    sys.argv = [path]
    try:
        return _suite_status(source, path)
    except KeyboardInterrupt:
        # The stop came while the run's end was written (its traceback, say).
        return -1

def _suite_status(source, path):
    status = 0
    try:
        code = compile(source, path, "exec")
        exec(code, {"__name__": "__main__", "__file__": path, "__builtins__": __builtins__})
    except SystemExit as exit:
        if exit.code is None:
            status = 0
        elif isinstance(exit.code, int):
            status = exit.code & 0xFF
        else:
            print(exit.code, file=sys.stderr)
            status = 1
    except KeyboardInterrupt:
        return -1
    except BaseException as error:
        # The traceback as python3 writes it: from the program's own frames.
        traceback.print_exception(type(error), error, error.__traceback__.tb_next)
        status = 1
    for stream in (sys.stdout, sys.stderr):
        try:
            stream.flush()
        except KeyboardInterrupt:
            return -1
        except BaseException:
            status = 120
    return status
`;

async function loadPython(indexURL) {
  const { loadPyodide } = await import(`${indexURL}pyodide.mjs`);
  pyodide = await loadPyodide({ indexURL });
  boundMemory(pyodide._module.memory);
  pyodide.setStdin({ read: readInto });
  pyodide.setStdout({ write: (bytes) => write(1, bytes) });
  pyodide.setStderr({ write: (bytes) => write(2, bytes) });
  pyodide.setInterruptBuffer(interrupt);
  pyodide.runPython(prelude);
  return pyodide.runPython("import sys; sys.version.split()[0]");
}

function runPython({ source, filename, files, locale }) {
  interrupt[0] = 0;
  memoryHit = false;
  heapAtStart = heapSize();
  const run = pyodide.globals.get("_suite_run");
  const pyFiles = pyodide.toPy(files);
  try {
    return run(source, filename, pyFiles, locale ?? "");
  } finally {
    pyFiles.destroy();
    run.destroy();
  }
}

function runWasm({ module, name, files }) {
  const bytes = Object.fromEntries(
    Object.entries(files).map(([file, content]) => [file, Uint8Array.from(content, (c) => c.charCodeAt(0))]),
  );
  return runCommand(module, { args: [name], readStdin, write, files: bytes });
}

self.onmessage = async ({ data: message }) => {
  if (message.type === "init") {
    control = new Int32Array(message.stdin, 0, 2);
    data = new Uint8Array(message.stdin, 8);
    interrupt = new Uint8Array(message.interrupt);
    if (message.pyodide) {
      try {
        self.postMessage({ type: "ready", version: await loadPython(message.pyodide) });
      } catch (error) {
        self.postMessage({ type: "crash", message: `Python could not be loaded: ${error}` });
      }
    } else {
      self.postMessage({ type: "ready" });
    }
    return;
  }
  let status;
  try {
    status = message.module ? runWasm(message) : runPython(message);
  } catch (error) {
    self.postMessage({ type: "crash", message: String(error) });
    return;
  }
  self.postMessage({ type: status === -1 ? "stopped" : "exit", status, memoryHit, heap: heapSize() });
};
