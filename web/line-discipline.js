// The line discipline of a Linux terminal (n_tty) as `stty sane iutf8` sets
// it, between the terminal on the page and the program that reads it: the
// canonical mode. It takes the bytes the keys send and the program's output,
// and gives the terminal what the kernel would write to it (the echo and the
// output, newlines as CR LF) and the program the lines it would read.
//
// Keys, as the kernel treats them (special characters at their defaults):
//   Enter (CR, made NL by icrnl)  ends the line
//   ^D (eof)          ends the line without a newline; at its start, the input
//   Backspace (^?)    erases a character (a whole UTF-8 one, iutf8)
//   ^U (kill)         erases the line      ^W (werase) erases a word
//   ^V (lnext)        takes the next byte as it is, even ^C or CR
//   ^R (rprnt)        writes the line again on a line of its own
//   ^C, ^\, ^Z        signals: the program is interrupted, quit, suspended;
//                     the input not yet read is discarded
//   ^S, ^Q (ixon)     stop and start the output
// Any other byte, control characters and the escape sequences of arrows and
// function keys included, is part of the line; a control character echoes as
// ^X (echoctl). A line holds 4095 bytes and its newline (N_TTY_BUF_SIZE).

const BUFFER_SIZE = 4096;
const keys = {
  intr: 0x03, quit: 0x1c, susp: 0x1a, eof: 0x04, erase: 0x7f, kill: 0x15, werase: 0x17,
  lnext: 0x16, rprnt: 0x12, start: 0x11, stop: 0x13,
};
const CR = 0x0d;
const NL = 0x0a;
const TAB = 0x09;

const isControl = (byte) => byte < 0x20 || byte === 0x7f;
const isContinuation = (byte) => (byte & 0xc0) === 0x80;
// The kernel's ctype, which is Latin-1's: of a UTF-8 character, werase looks at
// its first byte, and the first bytes from 0xc0 are letters but for × and ÷.
const isWordByte = (byte) =>
  (byte >= 0x30 && byte <= 0x39) || (byte >= 0x41 && byte <= 0x5a) || (byte >= 0x61 && byte <= 0x7a) ||
  byte === 0x5f || (byte >= 0xc0 && byte !== 0xd7 && byte !== 0xf7);

export class LineDiscipline {
  // write(bytes) gives the terminal its bytes; signal(name) tells of "intr",
  // "quit" or "susp"; readable() that a line (or the end of input) waits.
  constructor({ write, signal, readable }) {
    this.writeOut = write;
    this.signal = signal;
    this.readable = readable;
    this.encoder = new TextEncoder();
    this.reset();
  }

  reset() {
    this.lines = []; // lines typed and not yet read: { bytes, eof }
    this.line = []; // the bytes of the line being typed
    this.held = []; // bytes typed that wait for room, as the kernel leaves them in its input queue
    this.literalNext = false;
    this.column = 0; // the terminal's column, as the kernel counts it
    this.canonColumn = 0; // where the line being typed began
    this.stopped = false; // by ^S
    this.stoppedOutput = [];
  }

  // Keys: what the terminal sends for them (xterm.js's onData), as UTF-8.
  type(text) {
    for (const byte of this.encoder.encode(text)) this.receive(byte);
  }

  // The program's output.
  output(bytes) {
    const out = [];
    for (const byte of bytes) this.put(byte, out);
    this.write(out);
  }

  // At most `max` bytes of the first line typed: null while there is none,
  // an empty array for the end of input.
  read(max) {
    const first = this.lines[0];
    if (!first) return null;
    const bytes = first.bytes.slice(0, max);
    if (bytes.length === first.bytes.length) this.lines.shift();
    else first.bytes = first.bytes.slice(max);
    // Room again for keys that waited for it.
    const held = this.held;
    this.held = [];
    for (const byte of held) this.receive(byte);
    return Uint8Array.from(bytes);
  }

  unread() {
    return this.lines.reduce((sum, line) => sum + line.bytes.length + (line.eof ? 1 : 0), 0);
  }

  receive(byte) {
    if (this.held.length > 0) {
      this.held.push(byte);
      return;
    }
    // The kernel keeps one byte for the newline: a full line's last byte is
    // replaced by each next one, unless lines wait to be read, when the keys
    // wait for room.
    const room = BUFFER_SIZE - (this.unread() + this.line.length) - 1;
    if (room <= 0) {
      if (this.lines.length > 0) {
        this.held.push(byte);
        return;
      }
      if (room < 0) this.line.pop();
    }
    const out = [];
    this.key(byte, out);
    this.write(out);
  }

  key(byte, out) {
    if (this.literalNext) {
      this.literalNext = false;
      this.add(byte, out);
      return;
    }
    switch (byte) {
      case keys.start:
        this.stopped = false;
        this.write([]);
        return;
      case keys.stop:
        this.stopped = true;
        return;
      case keys.intr:
      case keys.quit:
      case keys.susp:
        this.lines = [];
        this.line = [];
        this.held = [];
        this.stopped = false;
        this.echo(byte, out);
        this.write(out.splice(0));
        this.signal(byte === keys.intr ? "intr" : byte === keys.quit ? "quit" : "susp");
        return;
      case keys.erase:
      case keys.kill:
      case keys.werase:
        this.erase(byte, out);
        return;
      case keys.lnext:
        this.literalNext = true;
        this.put(0x5e, out); // ^ and a backspace over it, for the byte to come
        this.put(0x08, out);
        return;
      case keys.rprnt:
        this.echo(byte, out);
        this.put(NL, out);
        for (const typed of this.line) this.echo(typed, out);
        return;
      case CR:
      case NL:
        this.put(NL, out);
        this.endLine(NL, false);
        return;
      case keys.eof:
        this.endLine(null, true);
        return;
      default:
        this.add(byte, out);
    }
  }

  // A byte of the line, echoed.
  add(byte, out) {
    if (this.line.length === 0) this.canonColumn = this.column;
    this.echo(byte, out);
    this.line.push(byte);
  }

  endLine(end, eof) {
    const bytes = end === null ? this.line : [...this.line, end];
    this.lines.push({ bytes, eof });
    this.line = [];
    this.readable();
  }

  // Backspace, ^U and ^W: the characters erased one by one from the end, as
  // the kernel's eraser does, each rubbed out on the screen.
  erase(kind, out) {
    let seenWord = false;
    while (this.line.length > 0) {
      let start = this.line.length - 1;
      while (start > 0 && isContinuation(this.line[start])) start--;
      const first = this.line[start];
      if (isContinuation(first)) break; // never half a character
      if (kind === keys.werase) {
        if (isWordByte(first)) seenWord = true;
        else if (seenWord) break;
      }
      this.line.length = start;
      if (first === TAB) this.eraseTab(out);
      else {
        const columns = isControl(first) ? 2 : 1;
        for (let i = 0; i < columns; i++) {
          out.push(0x08, 0x20, 0x08);
          if (this.column > 0) this.column--; // the kernel counts the backspace, not the rubbed out
        }
      }
      if (kind === keys.erase) break;
    }
  }

  // Back to where the Tab began: the columns of the characters since the
  // line's start, or since the Tab before, rounded to the next tab stop.
  eraseTab(out) {
    let columns = 0;
    let afterTab = false;
    for (let at = this.line.length - 1; at >= 0; at--) {
      const byte = this.line[at];
      if (byte === TAB) {
        afterTab = true;
        break;
      }
      if (isControl(byte)) columns += 2;
      else if (!isContinuation(byte)) columns += 1;
    }
    columns &= 7;
    if (!afterTab) columns += this.canonColumn;
    for (let count = 8 - (columns & 7); count > 0; count--) {
      out.push(0x08);
      if (this.column > 0) this.column--;
    }
  }

  // A typed byte as the terminal shows it: control characters as ^X.
  echo(byte, out) {
    if (isControl(byte) && byte !== TAB) {
      out.push(0x5e, byte ^ 0x40);
      this.column += 2;
    } else {
      this.put(byte, out);
    }
  }

  // One byte to the terminal, after the output processing of `stty sane`
  // (opost, onlcr): the column kept as the kernel keeps it.
  put(byte, out) {
    if (byte === NL) {
      out.push(CR, NL);
      this.column = 0;
      this.canonColumn = 0;
      return;
    }
    out.push(byte);
    if (byte === CR) {
      this.column = 0;
      this.canonColumn = 0;
    } else if (byte === TAB) this.column += 8 - (this.column & 7);
    else if (byte === 0x08) {
      if (this.column > 0) this.column--;
    } else if (!isControl(byte) && !isContinuation(byte)) this.column++;
  }

  // To the terminal, unless ^S holds the output.
  write(bytes) {
    if (bytes.length > 0) this.stoppedOutput.push(...bytes);
    if (this.stopped || this.stoppedOutput.length === 0) return;
    const all = Uint8Array.from(this.stoppedOutput);
    this.stoppedOutput = [];
    this.writeOut(all);
  }
}
