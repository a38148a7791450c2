// A terminal's canonical mode, as the kernel keeps it for a program that
// reads a terminal: typed characters are echoed and gathered into a line
// that the program receives at Enter. Backspace erases a character, ^U the
// line, ^W a word; ^D sends the line so far without a newline, or at the
// start of a line the end of input; ^C interrupts. Escape sequences (arrow
// keys, function keys) are dropped. Other control characters are dropped
// too, except Tab.

const ESCAPE_SEQUENCE = /^\x1b(\[[0-?]*[ -/]*[@-~]|O.|.)?/s;

export class LineDiscipline {
  // echo(text) draws on the terminal; send(bytes) hands a line (empty for the
  // end of input) to the program; interrupt() is ^C.
  constructor({ echo, send, interrupt }) {
    this.echo = echo;
    this.send = send;
    this.interrupt = interrupt;
    this.line = []; // the characters of the line being typed
    this.encoder = new TextEncoder();
  }

  // Takes what the terminal reports as typed (xterm.js's onData).
  type(text) {
    for (let at = 0; at < text.length; ) {
      if (text[at] === "\x1b") {
        at += text.slice(at).match(ESCAPE_SEQUENCE)[0].length;
        continue;
      }
      const c = String.fromCodePoint(text.codePointAt(at));
      at += c.length;
      this.key(c);
    }
  }

  key(c) {
    switch (c) {
      case "\r":
      case "\n":
        this.echo("\r\n");
        this.flush("\n");
        break;
      case "\x7f":
      case "\b":
        if (this.line.length > 0) this.erase(1);
        break;
      case "\x15": // ^U
        this.erase(this.line.length);
        break;
      case "\x17": // ^W: blanks, then the word before them
        this.erase(this.line.length - wordStart(this.line));
        break;
      case "\x04": // ^D
        this.flush("");
        break;
      case "\x03": // ^C
        this.echo("^C\r\n");
        this.line = [];
        this.interrupt();
        break;
      default:
        if (c === "\t" || c >= " ") {
          this.line.push(c);
          this.echo(c);
        }
    }
  }

  erase(count) {
    this.line.splice(this.line.length - count, count);
    this.echo("\b \b".repeat(count));
  }

  flush(end) {
    const text = this.line.join("") + end;
    this.line = [];
    this.send(this.encoder.encode(text));
  }
}

// Where ^W starts erasing: the start of the last word, blanks after it included.
function wordStart(line) {
  let at = line.length;
  while (at > 0 && /\s/.test(line[at - 1])) at--;
  while (at > 0 && !/\s/.test(line[at - 1])) at--;
  return at;
}
