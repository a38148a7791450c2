// The page's judge: site_judge.wasm (checker/site_judge.cpp), the suite's
// own tables, judge and report compiled to WebAssembly. It gives the cases of
// the programs checked, and turns the runs the page made into verdicts and
// the report; no rule of a verdict lives here. Runs under node as well.

import { runCommand } from "./wasi.js";

// A byte string of the judge's JSON (each byte one character) as bytes, and
// as the UTF-8 text those bytes hold.
export const bytesOf = (string) => Uint8Array.from(string, (c) => c.charCodeAt(0));
export const textOf = (string) => new TextDecoder().decode(bytesOf(string));

const encoder = new TextEncoder();
const concat = (pieces) => {
  const all = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    all.set(piece, at);
    at += piece.length;
  }
  return all;
};

// Runs the judge with `args` and `input` on its standard input; its standard
// output as text, or an error with what it wrote to standard error.
function call(module, args, input = new Uint8Array()) {
  let unread = input;
  const out = [];
  const err = [];
  const readStdin = (max) => {
    const piece = unread.subarray(0, max);
    unread = unread.subarray(piece.length);
    return piece;
  };
  const write = (fd, bytes) => (fd === 1 ? out : err).push(bytes);
  const status = runCommand(module, { args: ["site_judge", ...args], readStdin, write, files: {} });
  if (status !== 0) throw new Error(`the judge failed: ${new TextDecoder().decode(concat(err))}`);
  return new TextDecoder().decode(concat(out)); // ASCII: the judge escapes every other byte
}

// One field of a run as the judge reads it: "KEY LENGTH\n", the bytes, "\n".
function field(key, value) {
  const bytes = value instanceof Uint8Array ? value : encoder.encode(String(value));
  return [encoder.encode(`${key} ${bytes.length}\n`), bytes, encoder.encode("\n")];
}

// What a run gives the judge: out and err (bytes), status, signal, and the
// flags timed_out, output_cut, still_writing, ran_on, unseen_awaited and
// memory_limit_hit, and the numbers written and unseen_step.
function runFields(run) {
  const pieces = field("run", "");
  for (const [key, value] of Object.entries(run)) {
    if (value === undefined || value === null || value === false) continue;
    pieces.push(...field(key, value === true ? 1 : value));
  }
  return pieces;
}

export class SiteJudge {
  constructor(module) {
    this.module = module;
  }

  static async load(url) {
    return new SiteJudge(await WebAssembly.compileStreaming(fetch(url)));
  }

  // The cases of `programs` at `level` ("core", "sound", "exact"), each with
  // its program, name, kind, input and files (byte strings), steps (the
  // output awaited, then what is typed), time_limit_ms and output_cap.
  cases(level, programs) {
    return JSON.parse(call(this.module, ["cases", level, ...programs]));
  }

  // The verdicts of `runs`, one a case of cases(level, Object.keys(commands))
  // in that order; `commands` gives each program's command as a learner
  // types it natively (python3 circle_area.py), and `note` how the page ran
  // them, for the report. Gives { verdicts: [{ passed, message, cause }],
  // report, resultsJson }, the texts decoded.
  judge(level, commands, note, runs) {
    const input = concat(runs.flatMap(runFields));
    const args = ["judge", level, `--note=${note}`, ...Object.entries(commands).map(([name, how]) => `${name}=${how}`)];
    const judged = JSON.parse(call(this.module, args, input));
    return {
      verdicts: judged.verdicts.map((v) => ({ passed: v.passed, message: textOf(v.message), cause: textOf(v.cause) })),
      report: textOf(judged.report),
      resultsJson: textOf(judged.results_json),
    };
  }
}
