#!/usr/bin/python3
"""The page as a user's browser shows it: serves the built site on 127.0.0.1
and drives Debian's chromium, headless, through the DevTools protocol.

  page_test.py SITE_DIR SNAPSHOT_PNG FONT_FILE

SNAPSHOT_PNG is the headless backend's picture of seed 4242 at 70000 ms;
FONT_FILE the site's vga.font, for reading the text screen off the canvas.
Prints "N passed, N failed" and exits 1 on any failure.
"""
import json
import os
import re
import sys
import tempfile
import urllib.parse

from PIL import Image  # python3-pil

from devtools import Browser, Site, canvas_picture


def read_text_screen(picture, font):
    """The 80 x 25 text screen read off its 720 x 400 picture: each 9 x 16
    cell is matched against the font's glyphs (ink where a dot differs from
    the cell's most common colour)."""
    glyph_of = {}
    for code in range(255, 31, -1):  # the lowest code wins for look-alikes
        glyph_of[font[code * 16:code * 16 + 16]] = chr(code)
    lines = []
    for row in range(25):
        line = ""
        for column in range(80):
            dots = [[picture.getpixel((column * 9 + x, row * 16 + y)) for x in range(8)]
                    for y in range(16)]
            colours = [c for dot_row in dots for c in dot_row]
            paper = max(set(colours), key=colours.count)
            bits = bytes(sum(0x80 >> x for x in range(8) if dot_row[x] != paper) for dot_row in dots)
            line += glyph_of.get(bits, "?")
        lines.append(line.rstrip())
    return lines


# Counts the page's timer and frame callbacks that run while it is hidden:
# a hidden page that wakes at all costs something, even where what it runs
# draws nothing.
COUNT_HIDDEN_WAKE_UPS = """(() => {
  globalThis.hiddenWakeUps = 0;
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const ask = globalThis[name];
    globalThis[name] = (callback, ...rest) => ask((...args) => {
      if (document.hidden) ++globalThis.hiddenWakeUps;
      return callback(...args);
    }, ...rest);
  }
})()"""


def times_used(browser, font):
    """The count the exit report shows after End is pressed."""
    browser.wait_for("document.body.dataset.state === 'running'")
    browser.wait_for("document.getElementById('screen').width === 320")
    browser.press("End", "End", 35)
    browser.wait_for("document.body.dataset.state === 'ended'")
    lines = read_text_screen(canvas_picture(browser), font)
    for line in lines:
        found = re.match(r"Times used\s*:\s*(\d+)", line)
        if found:
            return int(found.group(1))
    raise AssertionError("no count on the exit report:\n" + "\n".join(lines))


def main():
    site_folder, snapshot_path, font_path = sys.argv[1:4]
    with open(font_path, "rb") as f:
        font = f.read()
    expected = Image.open(snapshot_path).convert("RGB")
    site = Site(site_folder)
    browser = Browser()
    passed = failed = 0

    def check(name, test):
        nonlocal passed, failed
        try:
            test()
            print(f"ok: {name}")
            passed += 1
        except Exception as error:  # every failure is reported, then the rest run
            print(f"FAILED: {name}: {error}")
            failed += 1

    def counts_each_load():
        browser.open(site.url)
        first = times_used(browser, font)
        browser.open(site.url)
        second = times_used(browser, font)
        assert (first, second) == (1, 2), f"counts {first}, {second}"

    def seeded_still_matches_headless():
        browser.open(site.url + "?seed=4242&at=70000")
        browser.wait_for("document.body.dataset.state === 'held'")
        shown = canvas_picture(browser)
        assert shown.size == expected.size, f"canvas {shown.size}"
        wrong = sum(1 for a, b in zip(shown.getdata(), expected.getdata()) if a != b)
        if wrong:
            shown.save(os.path.join(tempfile.gettempdir(), "kelpo-page-ACTUAL.png"))
        assert wrong == 0, f"{wrong} pixels differ from the headless snapshot"

    def bad_message_noted_show_runs():
        browser.open(site.url + "?message=" + urllib.parse.quote("FINE LINE|CAF\u00c9 \u20ac"))
        browser.wait_for("document.body.dataset.state === 'running'")
        note = browser.evaluate(
            "(() => { const n = document.getElementById('note');"
            " return getComputedStyle(n).display === 'none' ? '' : n.textContent; })()")
        assert "line 2" in note and "cannot be drawn" in note, f"note: {note!r}"
        start_ms = browser.evaluate("performance.now()")
        browser.wait_for(f"performance.now() > {start_ms} + 1500")
        lit = sum(1 for p in canvas_picture(browser).getdata() if p != (0, 0, 0))
        assert lit > 0, "the show draws nothing"
        kept = browser.evaluate("localStorage.getItem('KELPO/KELPO.ADV')")
        assert kept is None, f"the refused message was kept: {kept!r}"

    def bad_still_noted_show_runs():
        # One past the latest still, a day, and a number with no end: each
        # gets the note at once and the show runs instead of the page freezing.
        for at in ("600001", "86400000", "1e308"):
            browser.open(site.url + "?seed=4242&at=" + at)
            browser.wait_for("document.body.dataset.state === 'running'", seconds=5)
            note = browser.evaluate("document.getElementById('note').textContent")
            assert note.startswith("at= not taken:") and at in note, f"at={at}: note {note!r}"

    def good_message_kept():
        browser.open(site.url + "?message=HELLO%20THERE|FROM%20THE%20PAGE")
        browser.wait_for("document.body.dataset.state === 'running'")
        assert browser.evaluate("document.getElementById('note').textContent") == ""
        kept = browser.evaluate("localStorage.getItem('KELPO/KELPO.ADV')")
        assert kept == "HELLO THERE\r\nFROM THE PAGE\r\n", f"kept {kept!r}"

    def fullscreen_by_double_click_and_alt_enter():
        browser.open(site.url)
        browser.wait_for("document.body.dataset.state === 'running'")
        x, y = browser.evaluate(
            "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        browser.double_click(x, y)
        browser.wait_for("document.fullscreenElement !== null", seconds=5)
        browser.press("Enter", "Enter", 13, modifiers=1)
        browser.wait_for("document.fullscreenElement === null", seconds=5)
        # Alt+Enter is the page's: the show goes on.
        assert browser.evaluate("document.body.dataset.state") == "running"

    def hidden_page_draws_nothing():
        # Seed 4242 draws all the time from the end of the titles (4 s) on.
        browser.call("Page.enable")
        hook = browser.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_HIDDEN_WAKE_UPS)
        browser.open(site.url + "?seed=4242")
        browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=hook["identifier"])
        browser.wait_for("document.body.dataset.firstPictureMs !== undefined")
        browser.wait_for("performance.now() > Number(document.body.dataset.firstPictureMs) + 4500")
        canvas = "document.getElementById('screen').toDataURL()"
        # Another tab in front hides this one: no frames, so the program
        # neither runs nor draws, and it goes on once the page shows again.
        other = browser.call("Target.createTarget", url="about:blank")["targetId"]
        browser.wait_for("document.visibilityState === 'hidden'", seconds=5)
        hidden_picture = browser.evaluate(canvas)
        browser.wait_for(f"performance.now() > {browser.evaluate('performance.now()')} + 1500")
        assert browser.evaluate(canvas) == hidden_picture, "the hidden page drew"
        wake_ups = browser.evaluate("hiddenWakeUps")
        assert wake_ups == 0, f"the hidden page woke {wake_ups} times"
        browser.call("Target.closeTarget", targetId=other)
        browser.wait_for("document.visibilityState === 'visible'", seconds=5)
        browser.wait_for(f"{canvas} !== {json.dumps(hidden_picture)}")

    try:
        check("the exit report counts each load of the page", counts_each_load)
        check("a seeded still is the headless snapshot of that moment", seeded_still_matches_headless)
        check("a message that cannot be drawn gets a note and the show runs", bad_message_noted_show_runs)
        check("a message that can be drawn is kept as the message file", good_message_kept)
        check("a still past the latest moment gets a note and the show runs", bad_still_noted_show_runs)
        check("a double click goes fullscreen and Alt+Enter comes back",
              fullscreen_by_double_click_and_alt_enter)
        check("a hidden page draws nothing and goes on when shown", hidden_page_draws_nothing)
    finally:
        browser.close()
        site.close()
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
