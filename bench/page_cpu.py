#!/usr/bin/python3
"""How much CPU the graphics show costs in a web page: every process of a
headless chromium (browser, renderer, GPU process) together, over SECONDS of
show in a 960 x 720 page, as a percentage of one core, with the frames a
second the page painted; beside it, in the same run, the window's cost of
the same show (bench/window_cpu.sh's KELPO.EXE row: the program and the X
server together), and the browser's own floor for each way a page can
present its pictures: a bare frame loop on the same canvas that paints
nothing, and loops that paint one row as many times a second as the show
painted frames, paced by the browser's animation frames or by a timer, on a
plain or a desynchronized canvas, in the page or in a worker (an
OffscreenCanvas). Also how long after the page began to load its first
picture was painted.

  /usr/bin/python3 bench/page_cpu.py [SITE_DIR] [SECONDS] [PROGRAM_FOLDER] [SEED]

SITE_DIR is a built site (default build-web/site, from bash setup.sh web),
or several separated by commas, each a row (the loops' timers follow the
first); PROGRAM_FOLDER a built program folder for the window's row (default
build/KELPO; no window row when it is missing). The show is random, as the
window's is; with SEED the page replays the show of that seed (?seed=SEED),
the same in every run, to set one version of the page beside another, and
the window shows the same show (bench/window_cpu.sh with the seed, where
the benchmarks are built beside the program folder).
Chromium runs as the page's tests run it (tests/web/devtools.py): headless,
software compositing.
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
    """User and system CPU time of the processes, in clock ticks, by
    chromium's kind of process: 'renderer' (the page's), 'gpu-process'
    (which composites and draws the browser's pictures) and the rest."""
    ticks = {"renderer": 0, "gpu-process": 0, "rest": 0}
    for pid in pids:
        try:
            with open(f"/proc/{pid}/cmdline") as f:
                words = f.read().replace("\0", " ").split()
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        kind = next((word[len("--type="):] for word in words if word.startswith("--type=")), "rest")
        ticks[kind if kind in ticks else "rest"] += int(fields[11]) + int(fields[12])
    return ticks


# The browser's floor: the same canvas, scaled the same, and a loop that
# paints one row of it every INTERVAL_MS (or nothing), what any page that
# shows as many changes costs at least; each way of presenting a picture
# that the page could take is one variant. PAINTS: whether it paints; PACING:
# 'frames' (the browser's animation frames, each asked for, a row painted
# at those that fall due) or 'timer' (a timer every INTERVAL_MS); OPTIONS:
# the 2D context's; WORKER: whether the canvas is handed to a worker (an
# OffscreenCanvas) that paints it on its own. Each loop counts its paints
# in benchPaints().
FRAME_LOOP = """<!DOCTYPE html>
<html><body style="margin:0;background:#000;display:flex;justify-content:center">
<canvas width="320" height="200"
  style="width:960px;height:720px;image-rendering:pixelated;will-change:transform"></canvas>
<script id="loop">
const loop = (canvas, post) => {
  const context = canvas.getContext('2d', OPTIONS);
  const image = new ImageData(320, 200);
  let n = 0;
  const paint = () => {
    if (PAINTS) {
      image.data[(n % 200) * 320 * 4] = n & 255;
      image.data[(n % 200) * 320 * 4 + 3] = 255;
      context.putImageData(image, 0, 0, 0, n % 200, 320, 1);
      post(++n);
    }
  };
  if ('PACING' === 'timer') {
    setInterval(paint, INTERVAL_MS);
  } else {
    // Every frame asked for, a row painted at those that fall due.
    let dueMs = 0;
    const frame = (now) => {
      if (now >= dueMs) {
        paint();
        dueMs = Math.max(dueMs + INTERVAL_MS, now);
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }
};
</script>
<script>
let paints = 0;
globalThis.benchPaints = () => paints;
const canvas = document.querySelector('canvas');
if (WORKER) {
  // The worker tells its paints once a second, so as not to wake the page
  // at each.
  const code = `${document.getElementById('loop').textContent}
    let told = 0, count = 0;
    setInterval(() => { if (count !== told) postMessage(told = count); }, 1000);
    onmessage = (event) => loop(event.data, (n) => { count = n; });`;
  const worker = new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
  worker.onmessage = (event) => { paints = event.data; };
  const offscreen = canvas.transferControlToOffscreen();
  worker.postMessage(offscreen, [offscreen]);
} else {
  loop(canvas, (n) => { paints = n; });
}
document.body.dataset.state = 'running';
</script></body></html>
"""

# The loops: (what the row says, PAINTS, PACING, OPTIONS, WORKER). Those
# that paint paint at the show's painted frames a second.
LOOPS = [
    ("a bare frame loop on the same canvas, painting nothing", False, "frames", "{ alpha: false }", False),
    ("a frame loop painting one row", True, "frames", "{ alpha: false }", False),
    ("a frame loop painting one row, desynchronized canvas", True, "frames",
     "{ alpha: false, desynchronized: true }", False),
    ("a timer painting one row", True, "timer", "{ alpha: false }", False),
    ("a timer painting one row, desynchronized canvas (as the page does)", True, "timer",
     "{ alpha: false, desynchronized: true }", False),
    ("a worker's frame loop painting one row of an OffscreenCanvas", True, "frames", "{ alpha: false }", True),
    ("a worker's timer painting one row of an OffscreenCanvas", True, "timer", "{ alpha: false }", True),
    ("a worker's timer painting one row of an OffscreenCanvas, desynchronized", True, "timer",
     "{ alpha: false, desynchronized: true }", True),
]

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


def measure(folder, seconds, query="", count_paints=True):
    """The CPU (% of one core) of chromium's processes while the page in
    folder runs, by cpu_ticks' kinds, (with the query string query), its paints a second, and
    when its first picture came (ms from the page's start, or None).
    count_paints: count the page's paints (else the page counts its own)."""
    site = Site(folder)
    browser = Browser(viewport=(960, 720))
    try:
        browser.call("Page.enable")
        if count_paints:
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
    cpu = {kind: 100 * (end_ticks[kind] - start_ticks[kind]) / os.sysconf("SC_CLK_TCK") / wall_s
           for kind in end_ticks}
    return cpu, (end_paints - start_paints) / wall_s, first_picture_ms


def frame_loop(loop, seconds, paints_per_s):
    """measure() of FRAME_LOOP as one of LOOPS sets it, painting
    paints_per_s."""
    _, paints, pacing, options, worker = loop
    page = (FRAME_LOOP.replace("PAINTS", "true" if paints else "false").replace("PACING", pacing)
            .replace("OPTIONS", options).replace("WORKER", "true" if worker else "false")
            .replace("INTERVAL_MS", f"{1000 / max(paints_per_s, 1):.1f}"))
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(page)
        return measure(folder, seconds, count_paints=False)


def window_row(program_folder, seconds, seed):
    """The window's KELPO.EXE row of bench/window_cpu.sh, by its columns'
    names, or None when there is no program to run. With a seed, the window
    shows the show of that seed too, where the benchmark's seeded twin of
    KELPO.EXE is built beside the program folder."""
    if not os.path.exists(os.path.join(program_folder, "KELPO.EXE")):
        return None
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "window_cpu.sh")
    seeded = os.path.join(os.path.dirname(os.path.abspath(program_folder)), "bench", "kelpo_seeded_window_show")
    arguments = ["bash", script, program_folder, f"{seconds:g}"]
    if seed is not None and os.access(seeded, os.X_OK):
        arguments.append(str(seed))
    output = subprocess.run(arguments, capture_output=True, text=True, check=True).stdout
    def cells(line):
        return [cell.strip() for cell in line.strip().strip("|").split("|")]
    lines = output.splitlines()
    names = cells(next(line for line in lines if line.startswith("| | window |")))
    row = cells(next(line for line in lines if line.startswith(("| KELPO.EXE |", "| KELPO.EXE, the show of seed"))))
    return dict(zip(names, row))


def main():
    site_folders = (sys.argv[1] if len(sys.argv) > 1 else "build-web/site").split(",")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    program_folder = sys.argv[3] if len(sys.argv) > 3 else "build/KELPO"
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else None
    query = f"?seed={seed}" if seed is not None else ""
    shows = [(folder, *measure(folder, seconds, query)) for folder in site_folders]
    show_paints = shows[0][2]
    loops = [(loop, *frame_loop(loop, seconds, show_paints)) for loop in LOOPS]
    window = window_row(program_folder, seconds, seed)
    print(f"{seconds:g} s of each, a 960x720 page in chromium {' '.join(CHROMIUM_FLAGS)}, {os.cpu_count()} cores")
    print()
    print("| | CPU of one core | renderer / GPU process / rest | painted frames/s |")
    print("|---|---|---|---|")

    def row(name, cpu, paints):
        split = " / ".join(f"{cpu[kind]:.2f}" for kind in ("renderer", "gpu-process", "rest"))
        print(f"| {name} | {sum(cpu.values()):.2f}% | {split} | {paints} |")

    shown = f"the show of seed {query[6:]}" if query else "the show"
    for folder, cpu, paints, _ in shows:
        where = f" ({folder})" if len(shows) > 1 else ""
        row(f"{shown} in the page{where}", cpu, f"{paints:.1f}")
    for (name, *_), cpu, paints, _ in loops:
        row(name, cpu, f"{paints:.1f}")
    if window:
        print(f"| the show in a {window['window']} window (program {window['program']} + X server"
              f" {window['X server']}; {window['wake-ups/s']} wake-ups/s) | {window['together']} | |"
              f" {window.get('presents/s', '')} |")
    else:
        print(f"(no {program_folder}/KELPO.EXE: no window row)")
    print()
    for folder, _, _, first_picture_ms in shows:
        print(f"The page's first picture ({folder}) came {first_picture_ms} ms after it began to load.")


if __name__ == "__main__":
    main()
