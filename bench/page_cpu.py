#!/usr/bin/python3
"""How much CPU the graphics show costs in a web page: every process of a
headless chromium (browser, renderer, GPU process) together, over 20 s of
show in a 960 x 720 picture, as a percentage of one core, to set beside
bench/window_cpu.sh, which measures the same for the window; beside it the
same for a bare frame loop on the same canvas, the floor of any page that
paints at each frame; and how long after the page began to load its first
picture was painted.

  /usr/bin/python3 bench/page_cpu.py [SITE_DIR] [SECONDS]

SITE_DIR is a built site (default build-web/site, from bash setup.sh web).
Needs chromium, python3-websocket and python3-pil (bash setup.sh test
installs them).
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from devtools import Browser, Site  # noqa: E402


def process_tree(root):
    """root and every process below it."""
    children = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(name))
            except OSError:
                pass
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def cpu_ticks(pids):
    """User and system CPU time of the processes, in clock ticks."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


# The browser's floor: the same canvas, scaled the same, and a frame loop
# that paints nothing. What the show costs above it is the program's and its
# painting's.
BARE_FRAME_LOOP = """<!DOCTYPE html>
<html><body style="margin:0;background:#000;display:flex;justify-content:center">
<canvas width="320" height="200"
  style="width:960px;height:720px;image-rendering:pixelated;will-change:transform"></canvas>
<script>
document.body.dataset.state = 'running';
const frame = () => requestAnimationFrame(frame);
requestAnimationFrame(frame);
</script></body></html>
"""


def measure(folder, seconds):
    """The CPU (% of one core) of chromium's processes while the page in
    folder runs, and when its first picture came (ms, or None)."""
    site = Site(folder)
    browser = Browser(viewport=(960, 720))
    try:
        browser.open(site.url)
        browser.wait_for("document.body.dataset.state === 'running'")
        first_picture_ms = browser.evaluate("document.body.dataset.firstPictureMs")
        # The browser's own start-up work settles first.
        time.sleep(5)
        pids = process_tree(browser.process.pid)
        start_ticks, start_s = cpu_ticks(pids), time.monotonic()
        time.sleep(seconds)
        end_ticks, end_s = cpu_ticks(pids), time.monotonic()
        assert browser.evaluate("document.body.dataset.state") == "running", "the page stopped"
    finally:
        browser.close()
        site.close()
    cpu = 100 * (end_ticks - start_ticks) / os.sysconf("SC_CLK_TCK") / (end_s - start_s)
    return cpu, first_picture_ms


def main():
    site_folder = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    show_cpu, first_picture_ms = measure(site_folder, seconds)
    with tempfile.TemporaryDirectory() as bare:
        with open(os.path.join(bare, "index.html"), "w") as f:
            f.write(BARE_FRAME_LOOP)
        bare_cpu, _ = measure(bare, seconds)
    print(f"page 960x720 in headless chromium, {seconds:g} s of show")
    print(f"first picture {first_picture_ms} ms after the page started loading")
    print(f"CPU of one core, chromium's processes together: the show {show_cpu:.2f}%,"
          f" a bare frame loop {bare_cpu:.2f}%")


if __name__ == "__main__":
    main()
