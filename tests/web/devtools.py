"""A small client of chromium's DevTools protocol for the page's tests and
benchmark: the built site served on 127.0.0.1, Debian's chromium headless
with a fresh profile, and the page's canvas as a picture."""
import base64
import functools
import http.server
import io
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket  # python3-websocket
from PIL import Image  # python3-pil

VIEWPORT = (1280, 960)  # 4 units of 320 x 240: the canvas shows at 1280 x 960
CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--remote-debugging-port=0",
]


class Site:
    """The site on an address of the loopback, on a port the system picks."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Browser:
    """Debian's chromium with a fresh profile, and one page of it."""

    def __init__(self, viewport=VIEWPORT):
        self.profile = tempfile.mkdtemp(prefix="kelpo-chromium-")
        flags = CHROMIUM_FLAGS + [f"--user-data-dir={self.profile}"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(
            ["chromium", *flags, "about:blank"], stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = None
        deadline = time.monotonic() + 30
        while port is None and time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line and self.process.poll() is not None:
                raise RuntimeError("chromium did not start")
            found = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if found:
                port = int(found.group(1))
        if port is None:
            raise RuntimeError("chromium did not open its DevTools port")
        # Its later messages are read and dropped, so that it never blocks.
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
            page = next(t for t in json.load(answer) if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=30)
        self.next_id = 0
        self.call("Emulation.setDeviceMetricsOverride", width=viewport[0], height=viewport[1],
                  deviceScaleFactor=1, mobile=False)

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result["result"].get("value")

    def open(self, url):
        # The page being left is marked, so that nothing is read from it
        # while the new one has not yet replaced it.
        self.evaluate("document.documentElement.dataset.left = 'yes'")
        self.call("Page.navigate", url=url)
        self.wait_for("document.documentElement.dataset.left === undefined &&"
                      " document.readyState === 'complete' && document.body.dataset.state !== undefined")

    def wait_for(self, expression, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        raise RuntimeError(f"waited in vain for {expression}")

    def press(self, code, key, key_code, modifiers=0):
        """A key pressed and let go; modifiers: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift."""
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, code=code, key=key,
                      windowsVirtualKeyCode=key_code, modifiers=modifiers)

    def double_click(self, x, y):
        for count in (1, 2):
            for kind in ("mousePressed", "mouseReleased"):
                self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                          clickCount=count)

    def screenshot(self):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def close(self):
        self.socket.close()
        self.process.terminate()
        self.process.wait(timeout=10)
        shutil.rmtree(self.profile, ignore_errors=True)


def canvas_picture(browser):
    """The screen's pixels as the page shows them: the screenshot sampled at
    the centre of each screen pixel of the scaled canvas."""
    box = browser.evaluate(
        "(() => { const c = document.getElementById('screen'); const r = c.getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
    left, top, width, height, columns, rows = box
    shot = browser.screenshot()
    picture = Image.new("RGB", (columns, rows))
    for y in range(rows):
        sy = int(top + (y + 0.5) * height / rows)
        for x in range(columns):
            picture.putpixel((x, y), shot.getpixel((int(left + (x + 0.5) * width / columns), sy)))
    return picture
