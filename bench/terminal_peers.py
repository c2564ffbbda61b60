#!/usr/bin/env python3
"""KELPO's pictures in a terminal beside a peer that draws the same, in one
run:

- the graphics show of one seed as a sixel picture and as kitty graphics,
  in a pty of 80x25 cells of 10x20 pixels that answers the start-up's
  questions as such a terminal (and the status question after each
  picture at once), kitty graphics also as a terminal on this machine that
  takes them through shared memory, beside chafa drawing snapshots of the same
  show (taken by kelpo-snapshot 30 a second) at the picture's size, 64x24
  cells, in a pty of the same size;
- the text show (KELPO.EXE -T) in tmux at 80x25 beside cmatrix in tmux of
  the same size, with the CPU of the tmux server that draws the pane.

Each is measured for SECONDS after its start-up (the show's titles end 4 s
into the run: KELPO is measured from 5 s on, chafa from its first picture
of that moment): CPU as a percentage of one core (all threads), wake-ups a
second (its own context switches, sleeps and waits; in brackets with
those of the scheduler taking the core away, which a busy machine adds), writes and bytes a second,
bytes a frame (for KELPO a frame is one write; for chafa one picture;
through shared memory the bytes in the objects are not counted, only the
commands that name them), and
memory at the end: resident (RSS), proportional (PSS: shared pages split
among their users) and private (the process's own pages).

    python3 bench/terminal_peers.py [BUILD_DIR] [SECONDS] [SEED]

BUILD_DIR is a build tree with the benchmarks and tools (default build);
its program folder is copied, so the run count of the original stays.
Needs chafa, cmatrix, tmux.
"""
import fcntl
import base64
import os
import pty
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

from terminal_show import ANSWERS, Meter, rates, run_tmux

KITTY_SHARED_MEMORY = b"\x1b[1;1R\x1b_Gi=3999;OK\x1b\\\x1b_Gi=4000;OK\x1b\\\x1b[?62;c"

FRAMES_PER_S = 30
# A kitty graphics command that names a shared memory object.
SHARED_MEMORY_COMMAND = re.compile(rb"\x1b_G([^;\x1b]*t=s[^;\x1b]*);([A-Za-z0-9+/=]+)\x1b\\")


def take_shared_memory(text):
    """Reads and unlinks the objects the commands in text name, as a
    terminal does; the text after the last whole command."""
    end = 0
    for command in SHARED_MEMORY_COMMAND.finditer(text):
        name = base64.b64decode(command.group(2)).decode()
        try:
            with open("/dev/shm" + name, "rb") as shared:
                shared.read()
            os.unlink("/dev/shm" + name)
        except OSError:
            pass
        end = command.end()
    return text[end:] if end else text[-4096:]
# When KELPO's measure starts: the titles have gone by then.
SHOW_FROM_S = 5.0


def pty_run(argv, folder, environment, seconds, answer, measure_after_s, frames_of, shared_memory=False):
    """argv in a pty of 80x25 cells of 10x20 pixels; its rates over seconds
    from measure_after_s, with frames_of(bytes read, rates, seconds taken)
    frames a second."""
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execve(argv[0], argv, environment)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 800, 500))
    meter = Meter(pid)
    start = time.monotonic()
    before = after = None
    answered = answer is None
    measured = []
    unread = b""
    while after is None:
        now = time.monotonic()
        if before is None and now >= start + measure_after_s:
            before = meter.sample()
        if before is not None and now >= start + measure_after_s + seconds:
            after = meter.sample()
            memory = meter.memory_mib()
        ready, _, _ = select.select([master], [], [], 0.02)
        if master not in ready:
            continue
        try:
            data = os.read(master, 1 << 20)
        except OSError:
            break
        if before is not None:
            measured.append(data)
        if shared_memory:
            unread = take_shared_memory(unread + data)
        if not answered and b"\x1b[6n" in data:
            os.write(master, answer)
            answered = True
        # The terminal is ready, as soon as it is asked.
        if answer is not None and b"\x1b[5n" in data:
            os.write(master, b"\x1b[0n" * data.count(b"\x1b[5n"))
    result = rates(before, after)
    result.update(memory)
    measured = b"".join(measured)
    result["frames"] = frames_of(measured, result, after[0] - before[0])
    result["bytes"] = len(measured) / (after[0] - before[0])
    os.kill(pid, 15)
    try:
        while select.select([master], [], [], 0.2)[0] and os.read(master, 1 << 20):
            pass
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(master)
    return result


def kelpo_frames(measured, result, taken_s):
    """KELPO's frames: one write each, less the writes into shared memory
    objects, one for each command that names one."""
    return result["writes"] - measured.count(b"t=s,") / taken_s


def tmux_run(switches, folder, environment, seconds, program="./KELPO.EXE"):
    result = run_tmux(folder, switches, environment, seconds, 80, 25, program, SHOW_FROM_S)
    result.update(result["memory"])
    result["frames"] = result["writes"]
    return result


def row(name, result):
    pane = f"{result['pane_cpu']:.2f}%" if "pane_cpu" in result else ""
    per_frame = result["bytes"] / result["frames"] / 1024 if result["frames"] > 0 else 0
    print(f"| {name} | {result['cpu']:.2f}% | {pane} | {result['own_wakeups']:.0f} ({result['wakeups']:.0f}) | "
          f"{result['writes']:.0f} | "
          f"{result['frames']:.1f} | {per_frame:.2f} KB | {result['bytes'] / 1024:.1f} KiB/s | "
          f"{result['rss']:.1f} / {result['pss']:.1f} / {result['private']:.1f} MiB |")


def main():
    build = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    seed = sys.argv[3] if len(sys.argv) > 3 else "40000"
    work = tempfile.mkdtemp()
    try:
        folder = os.path.join(work, "KELPO")
        shutil.copytree(os.path.join(build, "KELPO"), folder)
        shutil.copy(os.path.join(build, "bench", "kelpo_seeded_window_show"), folder)
        # The show's pictures from the measure's start, 30 a second, and a
        # few more for chafa's start.
        snapshots = os.path.join(work, "snapshots")
        count = int((seconds + 2) * FRAMES_PER_S)
        moments = ",".join(str(int(SHOW_FROM_S * 1000 + i * 1000 // FRAMES_PER_S)) for i in range(count))
        subprocess.run([os.path.join(build, "tools", "snapshot", "kelpo-snapshot"), "--seed", seed,
                        "--ms", moments, "--out", snapshots, "--data", folder], check=True,
                       capture_output=True)
        pictures = sorted(os.path.join(snapshots, name) for name in os.listdir(snapshots))
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "COLORTERM", "TMUX")}
        base["TERM"] = "xterm-256color"
        print(f"{seconds:.0f} s of each; CPU of one core; wake-ups: context switches of all threads; "
              f"memory at the end: RSS / PSS / private; load average at the start "
              f"{os.getloadavg()[0]:.1f}")
        print()
        print("| | program CPU | pane (tmux) CPU | wake-ups/s (with preemptions) | writes/s | frames/s | bytes a frame | "
              "written | memory RSS / PSS / private |")
        print("|---|---|---|---|---|---|---|---|---|")
        show = [os.path.join(folder, "kelpo_seeded_window_show"), seed]
        for form, chafa_form, starts in (("sixel", "sixels", b"\x1bP"), ("kitty", "kitty", b"a=T")):
            row(f"KELPO, seed {seed}, {form} 640x480 in a pty 80x25",
                pty_run(show, folder, base, seconds, ANSWERS[form], SHOW_FROM_S, kelpo_frames))
            if form == "kitty":
                # A terminal on this machine that loads the query image in
                # shared memory as well, and reads the objects named.
                row(f"KELPO, seed {seed}, kitty through shared memory",
                    pty_run(show, folder, base, seconds, KITTY_SHARED_MEMORY, SHOW_FROM_S, kelpo_frames, True))
            chafa = ["/usr/bin/chafa", "-f", chafa_form, "-s", "64x24", "--stretch", "--polite", "on",
                     "-d", f"{1 / FRAMES_PER_S:.4f}", "--clear", *pictures]
            row(f"chafa, the same pictures 30 a second, {form} 640x480",
                pty_run(chafa, folder, base, seconds, None, 1.0,
                        lambda measured, _, taken_s, starts=starts: measured.count(starts) / taken_s))
        in_tmux = {**base, "COLORTERM": "truecolor"}
        row("KELPO -T in tmux 80x25, 24-bit colour", tmux_run(["-T"], folder, in_tmux, seconds))
        row("cmatrix in tmux 80x25", tmux_run([], folder, in_tmux, seconds, "/usr/bin/cmatrix"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
