#!/usr/bin/env python3
"""What KELPO.EXE -A costs on a terminal, measured for SECONDS after its
first 2 s (the titles' start) and then ended with End:

- in tmux (80x25 and 200x60, TERM tmux-256color with 24-bit colour), the
  graphics show in half blocks and the text show (-T) beside it, with the
  CPU of the tmux server, the pane's cost of drawing what was sent;
- in a pty of its own that answers the start-up's questions, at 80x25: half
  blocks in 256 and in 24-bit colour, a sixel picture and a kitty graphics
  picture (the pty answers as such a terminal, with cells of 10x20 pixels),
  and -T.

Per run: the program's CPU as a percentage of one core, its wake-ups per
second (context switches of all its threads, voluntary and not), its write
calls and the bytes it wrote per second (a frame is one write), its peak
memory (VmHWM) and, in its own pty, how long from End typed to the exit
report on the screen. Then the time from exec to
the first painted screen (the first bytes of a picture after the screen was
cleared for it) in its own pty, the median of STARTS starts.

    python3 bench/terminal_show.py [PROGRAM_FOLDER] [SECONDS] [STARTS]

PROGRAM_FOLDER is a built program folder (default build/KELPO); it is
copied, so the run count of the original stays as it is.
"""
import fcntl
import os
import pty
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

CLEAR = b"\x1b[2J"
# What follows the clear before a screen counts as painted: more than the
# escapes that set up the picture.
PAINTED_BYTES = 64


class Meter:
    """A running process's counters from /proc, all its threads together."""

    def __init__(self, pid):
        self.pid = pid

    def cpu_s(self):
        total_ns = 0
        for task in os.listdir(f"/proc/{self.pid}/task"):
            with open(f"/proc/{self.pid}/task/{task}/schedstat") as stat:
                total_ns += int(stat.read().split()[0])
        return total_ns / 1e9

    def wakeups(self, kinds=("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
        """Context switches of all threads: by default both its own (a sleep
        or a wait) and those of a busy machine's scheduler."""
        total = 0
        for task in os.listdir(f"/proc/{self.pid}/task"):
            with open(f"/proc/{self.pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(kinds):
                        total += int(line.split()[1])
        return total

    def written(self):
        """Bytes written and write calls made."""
        counts = {}
        with open(f"/proc/{self.pid}/io") as io:
            for line in io:
                name, value = line.split(":")
                counts[name] = int(value)
        return counts["wchar"], counts["syscw"]

    def peak_rss_mib(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        return 0.0

    def memory_mib(self):
        """Resident, proportional (shared pages split among the processes
        that map them) and private (this process's alone) memory."""
        fields = {}
        with open(f"/proc/{self.pid}/smaps_rollup") as rollup:
            for line in rollup:
                parts = line.split()
                if len(parts) == 3 and parts[2] == "kB":
                    fields[parts[0].rstrip(":")] = int(parts[1]) / 1024
        return {"rss": fields["Rss"], "pss": fields["Pss"],
                "private": fields["Private_Clean"] + fields["Private_Dirty"]}

    def sample(self):
        return (time.monotonic(), self.cpu_s(), self.wakeups(), self.written(),
                self.wakeups(("voluntary_ctxt_switches",)))


def rates(before, after):
    seconds = after[0] - before[0]
    return {
        "cpu": 100.0 * (after[1] - before[1]) / seconds,
        "wakeups": (after[2] - before[2]) / seconds,
        "bytes": (after[3][0] - before[3][0]) / seconds,
        "writes": (after[3][1] - before[3][1]) / seconds,
        "own_wakeups": (after[4] - before[4]) / seconds,
    }


# What the pty answers the start-up's questions with: the cursor's place, and
# by the terminal it plays a graphics reply and its device attributes.
ANSWERS = {
    "half blocks": b"\x1b[1;1R\x1b[?1;2c",
    "sixel": b"\x1b[1;1R\x1b[?63;4c",
    "kitty": b"\x1b[1;1R\x1b_Gi=4000;OK\x1b\\\x1b[?62;c",
}


def run_pty(folder, switches, environment, seconds, pixels="half blocks"):
    start = time.monotonic()
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execve("./KELPO.EXE", ["KELPO.EXE"] + switches, environment)
    size_px = (0, 0) if pixels == "half blocks" else (800, 500)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, *size_px))
    meter = Meter(pid)
    measure_from = start + 2.0
    before = None
    answered = False
    seen = b""
    painted_ms = None
    while time.monotonic() < measure_from + seconds:
        if seconds == 0 and painted_ms is not None:
            break
        if before is None and time.monotonic() >= measure_from:
            before = meter.sample()
        ready, _, _ = select.select([master], [], [], 0.05)
        if master not in ready:
            continue
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if painted_ms is None:
            seen += data
            clear_at = seen.find(CLEAR)
            if clear_at >= 0 and len(seen) - clear_at - len(CLEAR) >= PAINTED_BYTES:
                painted_ms = 1000 * (time.monotonic() - start)
        if not answered and b"\x1b[6n" in data:
            os.write(master, ANSWERS[pixels])
            answered = True
        # The terminal is ready, as soon as it is asked after a picture.
        if b"\x1b[5n" in data:
            os.write(master, b"\x1b[0n" * data.count(b"\x1b[5n"))
    result = {"start": painted_ms}
    if before is not None:
        result.update(rates(before, meter.sample()))
        result["rss"] = meter.peak_rss_mib()
    pressed = time.monotonic()
    os.write(master, b"\x1b[F")
    deadline = pressed + 5
    report = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.1)
        if master in ready:
            try:
                data = os.read(master, 65536)
            except OSError:
                break
            if not data:
                break
            report += data
            if "end" not in result and b"Times used" in report:
                result["end"] = 1000 * (time.monotonic() - pressed)
    os.waitpid(pid, 0)
    return result


def run_tmux(folder, switches, environment, seconds, columns, rows, program="./KELPO.EXE", settle_s=2.0):
    """program with switches in a tmux pane of columns x rows, measured for
    seconds after settle_s."""
    socket = f"kelpo-bench-{os.getpid()}"
    config = os.path.join(folder, "..", "tmux.conf")
    with open(config, "w") as conf:
        conf.write("set -g default-terminal tmux-256color\nset -g status off\n")

    def tmux(*arguments):
        return subprocess.run(["tmux", "-L", socket, "-f", config, *arguments], env=environment,
                              check=True, capture_output=True, text=True).stdout.strip()

    try:
        tmux("new-session", "-d", "-s", "bench", "-x", str(columns), "-y", str(rows), "-c", folder,
             "exec " + " ".join([program, *switches]))
        server = Meter(int(tmux("display-message", "-p", "-t", "bench", "#{pid}")))
        # The pane's shell execs the program.
        pane = Meter(int(tmux("display-message", "-p", "-t", "bench", "#{pane_pid}")))
        with open(f"/proc/{pane.pid}/comm") as comm:
            assert comm.read().strip() == os.path.basename(program), f"the pane runs no {program}"
        time.sleep(settle_s)
        before, server_before = pane.sample(), server.sample()
        time.sleep(seconds)
        after, server_after = pane.sample(), server.sample()
        result = rates(before, after)
        result["rss"] = pane.peak_rss_mib()
        result["memory"] = pane.memory_mib()
        result["pane_cpu"] = rates(server_before, server_after)["cpu"]
        tmux("send-keys", "-t", "bench", "End")
        time.sleep(0.5)
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)
    return result


def row(name, result):
    pane = f"{result['pane_cpu']:.2f}%" if "pane_cpu" in result else ""
    end = f"{result['end']:.1f} ms" if "end" in result else ""
    print(f"| {name} | {result['cpu']:.2f}% | {pane} | {result['wakeups']:.0f} | {result['writes']:.0f} | "
          f"{result['bytes'] / 1024:.1f} KiB/s | {result['rss']:.1f} MiB | {end} |")


def median_start_ms(folder, switches, environment, starts):
    times = sorted(run_pty(folder, switches, environment, 0)["start"] for _ in range(starts))
    return times[len(times) // 2], times[0], times[-1]


def main():
    folder = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/KELPO")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    starts = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    work = tempfile.mkdtemp()
    try:
        copy = os.path.join(work, "KELPO")
        shutil.copytree(folder, copy)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "COLORTERM", "TMUX")}
        print(f"{seconds:.0f} s of show after the first 2 s; CPU of one core; "
              "wake-ups: context switches of all threads")
        print()
        print("| | program CPU | pane (tmux) CPU | wake-ups/s | writes/s | written | peak memory | End to the report |")
        print("|---|---|---|---|---|---|---|---|")
        in_tmux = {**base, "COLORTERM": "truecolor"}
        for columns, rows in ((80, 25), (200, 60)):
            for switch in ("-A", "-T"):
                row(f"{switch} in tmux {columns}x{rows}, 24-bit colour",
                    run_tmux(copy, [switch], in_tmux, seconds, columns, rows))
        cases = [
            ("-A in a pty 80x25, half blocks, 256 colours", ["-A"], {"TERM": "xterm-256color"}),
            ("-A in a pty 80x25, half blocks, 24-bit colour", ["-A"],
             {"TERM": "xterm-256color", "COLORTERM": "truecolor"}),
            ("-A in a pty 80x25, sixel, 640x480", ["-A"], {"TERM": "xterm-256color"}, "sixel"),
            ("-A in a pty 80x25, kitty graphics, 640x480", ["-A"], {"TERM": "xterm-256color"}, "kitty"),
            ("-T in a pty 80x25, 24-bit colour", ["-T"],
             {"TERM": "xterm-256color", "COLORTERM": "truecolor"}),
        ]
        for name, switches, extra, *pixels in cases:
            row(name, run_pty(copy, switches, {**base, **extra}, seconds, *pixels))
        print()
        true_colour = {**base, "TERM": "xterm-256color", "COLORTERM": "truecolor"}
        for switch in ("-A", "-T"):
            median, fastest, slowest = median_start_ms(copy, [switch], true_colour, starts)
            print(f"KELPO.EXE {switch} from exec to the first painted screen: {median:.1f} ms "
                  f"(median of {starts}; {fastest:.1f}-{slowest:.1f} ms)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
