#!/usr/bin/env python3
"""What the graphics show costs on a terminal: the bytes per second KELPO.EXE
writes and its CPU as a percentage of one core, on an 80x25 terminal (a pty
of its own that answers the start-up's cursor question) in half blocks with
256 and with 24-bit colour, as a sixel picture (the pty says it has sixel,
with cells of 10x20 pixels), and the text show (-T) for comparison. Each run
is measured for SECONDS after its first 2 s (the titles' start), then ended
with a key.

    python3 bench/terminal_show.py [PROGRAM_FOLDER] [SECONDS]

PROGRAM_FOLDER is a built program folder (default build/KELPO); it is
copied, so the run count of the original stays as it is.
"""
import fcntl
import os
import pty
import select
import shutil
import struct
import sys
import tempfile
import termios
import time


def run(folder, switches, environment, seconds, sixel=False):
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execve("./KELPO.EXE", ["KELPO.EXE"] + switches, environment)
    pixels = (800, 500) if sixel else (0, 0)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, *pixels))
    counted = 0
    start = time.monotonic()
    measure_from = start + 2.0
    cpu_at_start = None
    answered = False
    while True:
        now = time.monotonic()
        if now >= measure_from + seconds:
            break
        ready, _, _ = select.select([master], [], [], 0.1)
        if master not in ready:
            continue
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not answered and b"\x1b[6n" in data:
            os.write(master, b"\x1b[1;1R" + (b"\x1b[?63;4c" if sixel else b"\x1b[?1;2c"))
            answered = True
        if now >= measure_from:
            if cpu_at_start is None:
                cpu_at_start = cpu_of(pid)
            counted += len(data)
    cpu_at_end = cpu_of(pid)
    os.write(master, b"q")
    time.sleep(0.3)
    os.write(master, b"\x1b[F")
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.1)
        if master in ready:
            try:
                if not os.read(master, 65536):
                    break
            except OSError:
                break
    os.waitpid(pid, 0)
    cpu_s = cpu_at_end - (cpu_at_start or cpu_at_end)
    return counted / seconds, 100.0 * cpu_s / seconds


def cpu_of(pid):
    """User and system time of a running process, from /proc, in seconds."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def main():
    folder = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/KELPO")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    work = tempfile.mkdtemp()
    try:
        copy = os.path.join(work, "KELPO")
        shutil.copytree(folder, copy)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "COLORTERM")}
        cases = [
            ("graphics show, half blocks, 256 colours", [], {"TERM": "xterm-256color"}),
            ("graphics show, sixel, 640x480", [], {"TERM": "xterm-256color"}, True),
            ("graphics show, half blocks, 24-bit colour", [],
             {"TERM": "xterm-256color", "COLORTERM": "truecolor"}),
            ("text show (-T), 24-bit colour", ["-T"],
             {"TERM": "xterm-256color", "COLORTERM": "truecolor"}),
        ]
        print(f"80x25 terminal, {seconds:.0f} s each after the first 2 s")
        for name, switches, extra, *sixel in cases:
            bytes_per_s, cpu_percent = run(copy, switches, {**base, **extra}, seconds, *sixel)
            print(f"{name:45s} {bytes_per_s / 1024:9.1f} KiB/s  CPU {cpu_percent:5.1f} %")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
