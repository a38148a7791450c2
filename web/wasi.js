// The WASI calls (wasi_snapshot_preview1) that the programs import, over a
// tiny world: standard input from a blocking reader, standard output and
// error to a writer, and one folder, the working directory, holding at most
// the files given. Any other call answers ENOSYS.

const ERRNO = { success: 0, badf: 8, inval: 28, noent: 44, nosys: 52, notdir: 54, spipe: 70 };
const FILETYPE = { character_device: 2, directory: 3, regular_file: 4 };
const RIGHTS_ALL = 0x1fffffffn;
const RIGHTS_SEEK_TELL = (1n << 2n) | (1n << 5n);
const PREOPEN_FD = 3;

// Thrown by proc_exit to unwind the program.
export class ProcessExit extends Error {
  constructor(status) {
    super(`exit ${status}`);
    this.status = status;
  }
}

// readStdin(max) blocks and returns a Uint8Array of at most max bytes (empty
// at the end of input); write(fd, bytes) takes standard output (1) and error
// (2); files maps a name in the working directory to its bytes.
export function wasiImports({ args, readStdin, write, files }) {
  let memory = null;
  const open = new Map(); // fd -> { bytes, at } of an opened file
  let nextFd = PREOPEN_FD + 1;
  const view = () => new DataView(memory.buffer);
  const bytes = () => new Uint8Array(memory.buffer);
  const encoder = new TextEncoder();
  const argBytes = args.map((a) => encoder.encode(`${a}\0`));

  // The iovecs at iovs: [pointer, length] pairs.
  const iovecs = (iovs, count) => {
    const list = [];
    for (let i = 0; i < count; i++) {
      list.push([view().getUint32(iovs + 8 * i, true), view().getUint32(iovs + 8 * i + 4, true)]);
    }
    return list;
  };

  const writeFilestat = (at, { ino, filetype, size }) => {
    const v = view();
    for (let offset = 0; offset < 64; offset += 8) v.setBigUint64(at + offset, 0n, true);
    v.setBigUint64(at, 1n, true); // dev
    v.setBigUint64(at + 8, BigInt(ino), true);
    v.setUint8(at + 16, filetype);
    v.setBigUint64(at + 24, 1n, true); // nlink
    v.setBigUint64(at + 32, BigInt(size), true);
    // atim, mtim and ctim (40, 48, 56) stay 0.
  };

  const fileName = (pointer, length) => {
    let name = new TextDecoder().decode(bytes().slice(pointer, pointer + length));
    while (name.startsWith("./")) name = name.slice(2);
    return name;
  };
  const fileIno = (name) => 100 + Object.keys(files).indexOf(name);

  const calls = {
    args_sizes_get(countOut, sizeOut) {
      view().setUint32(countOut, argBytes.length, true);
      view().setUint32(sizeOut, argBytes.reduce((sum, a) => sum + a.length, 0), true);
      return ERRNO.success;
    },
    args_get(argv, buffer) {
      for (const [i, a] of argBytes.entries()) {
        view().setUint32(argv + 4 * i, buffer, true);
        bytes().set(a, buffer);
        buffer += a.length;
      }
      return ERRNO.success;
    },
    environ_sizes_get(countOut, sizeOut) {
      view().setUint32(countOut, 0, true);
      view().setUint32(sizeOut, 0, true);
      return ERRNO.success;
    },
    environ_get() {
      return ERRNO.success;
    },
    clock_time_get(id, precision, timeOut) {
      const ns = BigInt(Math.round((id === 0 ? Date.now() : performance.now()) * 1e6));
      view().setBigUint64(timeOut, ns, true);
      return ERRNO.success;
    },
    fd_read(fd, iovs, count, readOut) {
      let total = 0;
      if (fd === 0) {
        // One read, as a terminal gives one line: into the first buffer that
        // has room.
        const [pointer, length] = iovecs(iovs, count).find(([, len]) => len > 0) ?? [0, 0];
        if (length > 0) {
          const got = readStdin(length);
          bytes().set(got, pointer);
          total = got.length;
        }
      } else if (open.has(fd)) {
        const file = open.get(fd);
        for (const [pointer, length] of iovecs(iovs, count)) {
          const piece = file.bytes.subarray(file.at, file.at + length);
          bytes().set(piece, pointer);
          file.at += piece.length;
          total += piece.length;
        }
      } else {
        return ERRNO.badf;
      }
      view().setUint32(readOut, total, true);
      return ERRNO.success;
    },
    fd_write(fd, iovs, count, writtenOut) {
      if (fd !== 1 && fd !== 2) return ERRNO.badf;
      let total = 0;
      for (const [pointer, length] of iovecs(iovs, count)) {
        write(fd, bytes().slice(pointer, pointer + length));
        total += length;
      }
      view().setUint32(writtenOut, total, true);
      return ERRNO.success;
    },
    fd_seek(fd, offset, whence, positionOut) {
      const file = open.get(fd);
      if (!file) return fd <= 2 ? ERRNO.spipe : ERRNO.badf;
      const base = [0, file.at, file.bytes.length][whence];
      const to = base + Number(offset);
      if (base === undefined || to < 0) return ERRNO.inval;
      file.at = to;
      view().setBigUint64(positionOut, BigInt(to), true);
      return ERRNO.success;
    },
    fd_close(fd) {
      return open.delete(fd) || fd <= PREOPEN_FD ? ERRNO.success : ERRNO.badf;
    },
    fd_fdstat_get(fd, statOut) {
      let filetype = FILETYPE.character_device;
      let rights = RIGHTS_ALL & ~RIGHTS_SEEK_TELL; // a terminal: no seeking
      if (fd === PREOPEN_FD) {
        filetype = FILETYPE.directory;
        rights = RIGHTS_ALL;
      } else if (open.has(fd)) {
        filetype = FILETYPE.regular_file;
        rights = RIGHTS_ALL;
      } else if (fd > 2) {
        return ERRNO.badf;
      }
      const v = view();
      v.setUint8(statOut, filetype);
      v.setUint16(statOut + 2, 0, true);
      v.setBigUint64(statOut + 8, rights, true);
      v.setBigUint64(statOut + 16, RIGHTS_ALL, true);
      return ERRNO.success;
    },
    fd_fdstat_set_flags(fd) {
      return fd <= PREOPEN_FD || open.has(fd) ? ERRNO.success : ERRNO.badf;
    },
    fd_filestat_get(fd, statOut) {
      if (fd <= 2) {
        writeFilestat(statOut, { ino: 10 + fd, filetype: FILETYPE.character_device, size: 0 });
      } else if (fd === PREOPEN_FD) {
        writeFilestat(statOut, { ino: 2, filetype: FILETYPE.directory, size: 0 });
      } else if (open.has(fd)) {
        const file = open.get(fd);
        writeFilestat(statOut, { ino: file.ino, filetype: FILETYPE.regular_file, size: file.bytes.length });
      } else {
        return ERRNO.badf;
      }
      return ERRNO.success;
    },
    fd_prestat_get(fd, prestatOut) {
      if (fd !== PREOPEN_FD) return ERRNO.badf;
      view().setUint8(prestatOut, 0); // a directory
      view().setUint32(prestatOut + 4, 1, true); // the length of "."
      return ERRNO.success;
    },
    fd_prestat_dir_name(fd, pointer, length) {
      if (fd !== PREOPEN_FD) return ERRNO.badf;
      bytes().set(encoder.encode(".").subarray(0, length), pointer);
      return ERRNO.success;
    },
    path_filestat_get(fd, flags, path, pathLength, statOut) {
      if (fd !== PREOPEN_FD) return ERRNO.notdir;
      const name = fileName(path, pathLength);
      if (name === "" || name === ".") {
        writeFilestat(statOut, { ino: 2, filetype: FILETYPE.directory, size: 0 });
      } else if (Object.hasOwn(files, name)) {
        writeFilestat(statOut, { ino: fileIno(name), filetype: FILETYPE.regular_file, size: files[name].length });
      } else {
        return ERRNO.noent;
      }
      return ERRNO.success;
    },
    path_open(fd, dirflags, path, pathLength, oflags, rightsBase, rightsInheriting, fdflags, fdOut) {
      if (fd !== PREOPEN_FD) return ERRNO.notdir;
      const name = fileName(path, pathLength);
      if (!Object.hasOwn(files, name)) return ERRNO.noent;
      const opened = nextFd++;
      open.set(opened, { bytes: files[name], at: 0, ino: fileIno(name) });
      view().setUint32(fdOut, opened, true);
      return ERRNO.success;
    },
    proc_exit(status) {
      throw new ProcessExit(status);
    },
  };

  return {
    setMemory(m) {
      memory = m;
    },
    // The import object for a module: the calls above, ENOSYS for the rest.
    importsFor(module) {
      const wasi = {};
      for (const { module: from, name } of WebAssembly.Module.imports(module)) {
        if (from === "wasi_snapshot_preview1") wasi[name] = calls[name] ?? (() => ERRNO.nosys);
      }
      return { wasi_snapshot_preview1: wasi };
    },
  };
}

// Runs a WASI command module; returns its exit status.
export function runCommand(module, options) {
  const wasi = wasiImports(options);
  const instance = new WebAssembly.Instance(module, wasi.importsFor(module));
  wasi.setMemory(instance.exports.memory);
  try {
    instance.exports._start();
    return 0;
  } catch (error) {
    if (error instanceof ProcessExit) return error.status;
    throw error;
  }
}
