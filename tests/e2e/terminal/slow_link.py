#!/usr/bin/env python3
"""Runs a command on a terminal of its own whose input arrives late, as over
a slow SSH connection: every byte typed (and every answer the outer terminal
gives to the program's questions) reaches the program DELAY seconds after it
was sent. What the program writes goes out at once.

    slow_link.py DELAY COMMAND [ARGUMENT...]

Exits with the command's exit code.
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time
import tty


def main():
    delay_s = float(sys.argv[1])
    command = sys.argv[2:]
    size = fcntl.ioctl(sys.stdin.fileno(), termios.TIOCGWINSZ, b"\0" * 8)
    pid, master = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    fcntl.ioctl(master, termios.TIOCSWINSZ, size)
    saved = termios.tcgetattr(sys.stdin.fileno())
    tty.setraw(sys.stdin.fileno())
    pending = []  # (due time, bytes) in the order they came
    try:
        while True:
            now = time.monotonic()
            while pending and pending[0][0] <= now:
                os.write(master, pending.pop(0)[1])
            timeout = max(0.0, pending[0][0] - now) if pending else 0.5
            ready, _, _ = select.select([sys.stdin.fileno(), master], [], [], timeout)
            if sys.stdin.fileno() in ready:
                data = os.read(sys.stdin.fileno(), 4096)
                if data:
                    pending.append((time.monotonic() + delay_s, data))
            if master in ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    break  # the program has ended and its terminal is gone
                if not data:
                    break
                os.write(sys.stdout.fileno(), data)
    finally:
        termios.tcsetattr(sys.stdin.fileno(), termios.TCSADRAIN, saved)
    _, status = os.waitpid(pid, 0)
    sys.exit(os.waitstatus_to_exitcode(status) if hasattr(os, "waitstatus_to_exitcode")
             else (status >> 8))


if __name__ == "__main__":
    main()
