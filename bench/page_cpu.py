#!/usr/bin/python3
"""How much CPU the graphics show costs in a web page: every process of a
headless chromium (browser, renderer, GPU process) together, over SECONDS of
show in a 960 x 720 page, as a percentage of one core, with the frames a
second the page painted; beside it, in the same run, the window's cost of
the same show (bench/window_cpu.sh's KELPO.EXE row: the program and the X
server together), and the browser's own floor: a bare frame loop on the same
canvas that paints nothing, and one that paints one row at every frame,
from which follows what the browser alone costs for as many painted frames
as the show painted. Also how long after the page began to load its first
picture was painted.

  /usr/bin/python3 bench/page_cpu.py [SITE_DIR] [SECONDS] [PROGRAM_FOLDER] [SEED]

SITE_DIR is a built site (default build-web/site, from bash setup.sh web);
PROGRAM_FOLDER a built program folder for the window's row (default
build/KELPO; no window row when it is missing). The show is random, as the
window's is; with SEED the page replays the show of that seed (?seed=SEED),
the same in every run, to set one version of the page beside another. Chromium runs as the page's
tests run it (tests/web/devtools.py): headless, software compositing.
Needs chromium, python3-websocket and python3-pil, and for the window's row
what bench/window_cpu.sh needs (bash setup.sh test installs them all).
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from devtools import CHROMIUM_FLAGS, Browser, Site  # noqa: E402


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
# that paints nothing; and one that paints one row of the canvas at every
# frame, what any page that shows a change at each frame costs at least.
FRAME_LOOP = """<!DOCTYPE html>
<html><body style="margin:0;background:#000;display:flex;justify-content:center">
<canvas width="320" height="200"
  style="width:960px;height:720px;image-rendering:pixelated;will-change:transform"></canvas>
<script>
document.body.dataset.state = 'running';
const context = document.querySelector('canvas').getContext('2d', { alpha: false });
const image = new ImageData(320, 200);
let n = 0;
const frame = () => {
  if (PAINTS) {
    image.data[(n % 200) * 320 * 4] = n & 255;
    image.data[(n % 200) * 320 * 4 + 3] = 255;
    context.putImageData(image, 0, 0, 0, n % 200, 320, 1);
  }
  ++n;
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
</script></body></html>
"""

# Counts the page's paints (putImageData calls) without changing the page.
COUNT_PAINTS = """(() => {
  let paints = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    ++paints;
    return put.apply(this, args);
  };
  globalThis.benchPaints = () => paints;
})()"""


def measure(folder, seconds, query=""):
    """The CPU (% of one core) of chromium's processes while the page in
    folder runs (with the query string query), its paints a second, and
    when its first picture came (ms from the page's start, or None)."""
    site = Site(folder)
    browser = Browser(viewport=(960, 720))
    try:
        browser.call("Page.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_PAINTS)
        browser.open(site.url + query)
        browser.wait_for("document.body.dataset.state === 'running'")
        # The browser's own start-up work settles first.
        time.sleep(5)
        first_picture_ms = browser.evaluate("document.body.dataset.firstPictureMs")
        pids = process_tree(browser.process.pid)
        start_ticks, start_paints, start_s = cpu_ticks(pids), browser.evaluate("benchPaints()"), time.monotonic()
        time.sleep(seconds)
        end_ticks, end_paints, end_s = cpu_ticks(pids), browser.evaluate("benchPaints()"), time.monotonic()
        assert browser.evaluate("document.body.dataset.state") == "running", "the page stopped"
    finally:
        browser.close()
        site.close()
    wall_s = end_s - start_s
    cpu = 100 * (end_ticks - start_ticks) / os.sysconf("SC_CLK_TCK") / wall_s
    return cpu, (end_paints - start_paints) / wall_s, first_picture_ms


def frame_loop(paints, seconds):
    """measure() of FRAME_LOOP, painting or not."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(FRAME_LOOP.replace("PAINTS", "true" if paints else "false"))
        return measure(folder, seconds)


def window_row(program_folder, seconds):
    """The window's KELPO.EXE row of bench/window_cpu.sh, by its columns'
    names, or None when there is no program to run."""
    if not os.path.exists(os.path.join(program_folder, "KELPO.EXE")):
        return None
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "window_cpu.sh")
    output = subprocess.run(["bash", script, program_folder, f"{seconds:g}"], capture_output=True,
                            text=True, check=True).stdout
    def cells(line):
        return [cell.strip() for cell in line.strip().strip("|").split("|")]
    lines = output.splitlines()
    names = cells(next(line for line in lines if line.startswith("| | window |")))
    row = cells(next(line for line in lines if line.startswith("| KELPO.EXE |")))
    return dict(zip(names, row))


def main():
    site_folder = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    program_folder = sys.argv[3] if len(sys.argv) > 3 else "build/KELPO"
    query = f"?seed={int(sys.argv[4])}" if len(sys.argv) > 4 else ""
    show_cpu, show_paints, first_picture_ms = measure(site_folder, seconds, query)
    bare_cpu, _, _ = frame_loop(False, seconds)
    painting_cpu, painting_paints, _ = frame_loop(True, seconds)
    window = window_row(program_folder, seconds)
    floor_cpu = painting_cpu * show_paints / painting_paints
    print(f"{seconds:g} s of each, a 960x720 page in chromium {' '.join(CHROMIUM_FLAGS)}, {os.cpu_count()} cores")
    print()
    print("| | CPU of one core | painted frames/s |")
    print("|---|---|---|")
    shown = f"the show of seed {query[6:]}" if query else "the show"
    print(f"| {shown} in the page (chromium's processes together) | {show_cpu:.2f}% | {show_paints:.1f} |")
    print(f"| a bare frame loop on the same canvas, painting nothing | {bare_cpu:.2f}% | 0 |")
    print(f"| a frame loop painting one row at every frame | {painting_cpu:.2f}% | {painting_paints:.1f} |")
    print(f"| that loop's cost at the show's {show_paints:.1f} painted frames/s | {floor_cpu:.2f}% | |")
    if window:
        print(f"| the show in a {window['window']} window (program {window['program']} + X server"
              f" {window['X server']}; {window['wake-ups/s']} wake-ups/s) | {window['together']} |"
              f" {window.get('presents/s', '')} |")
    else:
        print(f"(no {program_folder}/KELPO.EXE: no window row)")
    print()
    print(f"The page's first picture came {first_picture_ms} ms after it began to load.")


if __name__ == "__main__":
    main()
