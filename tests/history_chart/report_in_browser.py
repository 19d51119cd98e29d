#!/usr/bin/env python3
"""Opens the progress report that progress_report_files wrote in a real browser,
headless Chromium: the page as the browser read it (its DOM) has the chart and one table
row per session, the windows-1252 accents read right; its screenshot shows the chart,
every series' colour in the chart's box, and the box is not blank. Ends with 77, which
ctest takes as skipped, when no Chromium is installed.

    report_in_browser.py FOLDER
"""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SKIPPED = 77
SESSIONS = 12
WINDOW = (1240, 1754)


class Dom(html.parser.HTMLParser):
    """The tags, the text and the series' stroke colours of the page as dumped."""

    def __init__(self):
        super().__init__()
        self.open = []
        self.counts = {}
        self.text = []
        self.strokes = []

    def handle_starttag(self, tag, attrs):
        where = "/".join(self.open[-1:] + [tag])
        self.counts[where] = self.counts.get(where, 0) + 1
        self.counts[tag] = self.counts.get(tag, 0) + 1
        attrs = dict(attrs)
        if tag == "polyline":
            self.strokes.append(attrs["stroke"])
        if tag not in ("br", "meta", "line", "rect", "path", "circle", "polyline"):
            self.open.append(tag)

    def handle_endtag(self, tag):
        if tag in self.open:
            del self.open[len(self.open) - 1 - self.open[::-1].index(tag):]

    def handle_data(self, data):
        self.text.append(data)


def fail(message):
    print(f"report.html: {message}")
    sys.exit(1)


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def run(browser, profile, *arguments):
    # A profile and a home of its own: the browser writes to both.
    command = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
               f"--user-data-dir={profile / 'data'}", *arguments]
    result = subprocess.run(command, capture_output=True, timeout=60,
                            env=dict(os.environ, HOME=str(profile)), stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        fail(f"{' '.join(command)} ended with {result.returncode}: {result.stderr.decode(errors='replace')[-2000:]}")
    return result.stdout


def pixels(png):
    """The screenshot's pixels, row by row, as RGB bytes, by ImageMagick's convert."""
    raw = subprocess.run(["convert", str(png), "-depth", "8", "rgb:-"], capture_output=True, check=True, timeout=60).stdout
    if len(raw) != WINDOW[0] * WINDOW[1] * 3:
        fail(f"a screenshot of {len(raw)} bytes, not {WINDOW[0]} x {WINDOW[1]} pixels")
    return raw


def check_dom(dom):
    if dom.counts.get("tbody/tr", 0) != SESSIONS or dom.counts.get("thead/tr", 0) != 1:
        fail(f"{dom.counts.get('tbody/tr', 0)} rows of sessions, {dom.counts.get('thead/tr', 0)} of headings")
    if dom.counts.get("tr/td", 0) != SESSIONS * 12:
        fail(f"{dom.counts.get('tr/td', 0)} cells")
    if dom.counts.get("svg", 0) != 1 or len(dom.strokes) != 6:
        fail(f"{dom.counts.get('svg', 0)} charts, {len(dom.strokes)} lines")
    if dom.counts.get("script", 0):
        fail("holds a script")
    text = "".join(dom.text)
    for shown in ("Channel A R\u00e9cup\u00e9ration", "AB 05 (Ana B\u00e9la)", "CD 07 (Chlo\u00eb D\u20acrk)",
                  "Progress report", "2026 Oct 05 - 2026 Dec 21"):
        if shown not in text:
            fail(f"does not show {shown!r}")


def check_screenshot(raw, strokes):
    width = WINDOW[0]
    colours = [tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) for c in strokes]
    near = [0] * len(colours)
    box = [width, WINDOW[1], -1, -1]
    for offset in range(0, len(raw), 3):
        r, g, b = raw[offset], raw[offset + 1], raw[offset + 2]
        if r > 240 and g > 240 and b > 240:
            continue
        for i, (cr, cg, cb) in enumerate(colours):
            if abs(r - cr) + abs(g - cg) + abs(b - cb) < 24:
                near[i] += 1
                x, y = (offset // 3) % width, (offset // 3) // width
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    if min(near) < 40:
        fail(f"the series' colours {strokes} show in {near} pixels")
    left, top, right, bottom = box
    # The chart is 680 by 340 CSS pixels, in the middle of the page's 180 mm.
    if right - left > 680 or bottom - top > 340 or left < (width - 690) // 2 or right > (width + 690) // 2:
        fail(f"the series lie in {box}, outside the chart's box")
    inked = sum(1 for y in range(top, bottom + 1) for x in range(left, right + 1)
                if min(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) < 200)
    share = inked / ((right - left + 1) * (bottom - top + 1))
    if share < 0.03:
        fail(f"the chart's box {box} is nearly blank: {share:.1%} inked")
    return box, share


def main():
    page = Path(sys.argv[1]).resolve() / "report.html"
    browser = chromium()
    if not browser:
        print("no Chromium installed: skipped")
        return SKIPPED
    with tempfile.TemporaryDirectory() as profile:
        profile = Path(profile)
        dom = Dom()
        dom.feed(run(browser, profile, "--dump-dom", page.as_uri()).decode("utf-8"))
        check_dom(dom)
        shot = profile / "report.png"
        run(browser, profile, f"--screenshot={shot}", f"--window-size={WINDOW[0]},{WINDOW[1]}", page.as_uri())
        box, share = check_screenshot(pixels(shot), dom.strokes)
    print(f"report.html: {SESSIONS} rows, the chart in {box}, {share:.0%} of it inked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
