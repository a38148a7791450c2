#!/usr/bin/env python3
"""Runs a native program on a pseudo-terminal of Linux (its n_tty line
discipline set by `stty sane iutf8`, 80x24) and types keys into it, each once
the program waits in a read of its terminal with all output shown: what a
user at a terminal gives it, key by key.

    python3 web/tests/pty_run.py < job.json

job.json: {"program": PATH, "cwd": FOLDER, "keys": [STRING, ...]}, each key the
bytes that a terminal sends for it, one character a byte. Prints JSON:
{"screen": what the terminal received (echo and output, after the
discipline's output processing), "stdout": the program's standard output,
"status": the exit status (128 + N for signal N), or null where the program
still waited after the last key (it is then killed)}.

Standard output and error reach the terminal through pipes that this script
copies to it as they come, so that standard output's own bytes can be told
from the echo; a program that tests isatty(1) is not one of ours."""

import fcntl
import json
import os
import platform
import pty
import resource
import select
import signal
import subprocess
import sys
import termios
import time

READ_SYSCALL = {"x86_64": 0, "aarch64": 63, "i686": 3, "s390x": 3}[platform.machine()]


def waits_on_terminal(pid):
    """True while the program is blocked in a read of its standard input."""
    try:
        with open(f"/proc/{pid}/syscall") as file:
            fields = file.read().split()
    except OSError:
        return False
    return len(fields) > 1 and fields[0] == str(READ_SYSCALL) and int(fields[1], 16) == 0


def reads_done(pid):
    """How many read calls the program has made."""
    try:
        with open(f"/proc/{pid}/io") as file:
            return int(next(line for line in file if line.startswith("syscr:")).split()[1])
    except (OSError, StopIteration):
        return None


def main():
    job = json.load(sys.stdin)
    master, slave = pty.openpty()
    subprocess.run(["stty", "sane", "iutf8", "rows", "24", "cols", "80"], stdin=slave, check=True)
    out_read, out_write = os.pipe()
    err_read, err_write = os.pipe()

    def child_setup():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # ^\ dumps no core here

    process = subprocess.Popen([job["program"]], cwd=job["cwd"], stdin=slave, stdout=out_write, stderr=err_write,
                               preexec_fn=child_setup, close_fds=True)
    os.close(out_write)
    os.close(err_write)
    screen = bytearray()
    stdout = bytearray()
    open_pipes = {out_read, err_read}

    def pump(timeout):
        """Copies what the program wrote to the terminal and reads the terminal; False once nothing came."""
        ready, _, _ = select.select([master, *open_pipes], [], [], timeout)
        for fd in ready:
            if fd == master:
                screen.extend(os.read(master, 65536))
                continue
            data = os.read(fd, 65536)
            if not data:
                open_pipes.discard(fd)
                continue
            if fd == out_read:
                stdout.extend(data)
            os.write(slave, data)
        return bool(ready)

    def settle(echo_from=None, reads_from=None):
        """Waits until the program waits for its terminal, or has ended, with
        everything shown. After a key, the kernel takes it a moment later: so
        until its echo has come (echo_from: the screen's length before it) and
        the program has read again (reads_from: its count of reads before a
        line end), unless nothing comes for a while (a key that echoes
        nothing, an Enter after ^V)."""
        deadline = time.monotonic() + 20
        quiet_since = None
        while time.monotonic() < deadline:
            if pump(0.01):
                quiet_since = None
                continue
            if process.poll() is not None and not open_pipes:
                return
            if waits_on_terminal(process.pid):
                quiet_since = quiet_since or time.monotonic()
                quiet = time.monotonic() - quiet_since
                echoed = echo_from is None or len(screen) > echo_from
                read = reads_from is None or (reads_done(process.pid) or 0) > reads_from
                if quiet > 0.05 and ((echoed and read) or quiet > 0.5):
                    return
            else:
                quiet_since = None

    settle()
    for key in job["keys"]:
        if process.poll() is not None:
            break
        reads = reads_done(process.pid) if any(c in key for c in "\r\n\x04") else None
        os.write(master, key.encode("latin-1"))
        settle(echo_from=len(screen), reads_from=reads)
    status = process.poll()
    if status is None:
        process.send_signal(signal.SIGKILL)
        process.wait()
    elif status < 0:
        status = 128 - status
    while pump(0.05):
        pass
    print(json.dumps({"screen": screen.decode("latin-1"), "stdout": stdout.decode("latin-1"),
                      "status": status}))


if __name__ == "__main__":
    main()
