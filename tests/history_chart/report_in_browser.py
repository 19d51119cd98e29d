#!/usr/bin/env python3
"""Opens the progress report that progress_report_files wrote in a real browser,
headless Chromium: the page as the browser read it (its DOM) has the clinic and the
client at the top, a summary table of the one recorded channel, the chart in two panels
and one table row per session with only channel A's columns, the windows-1252 accents
read right; its screenshot shows every series' colour inside its panel's box; printed to
PDF, pdftotext finds every session's date once, on the pages the fixture takes, and no
word beyond the printed page's margins; so does the widest table (wide.html: both
channels, German words). Ends with 77, which ctest takes as skipped, when
no Chromium is installed.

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
PAGES = 2  # the heading, summary and panels fill the first page; the table goes on the second
WINDOW = (1240, 1754)
PANEL = (680, 250)  # CSS pixels of each chart panel
A4 = (595.3, 841.9)  # points
MARGIN = 15 / 25.4 * 72  # the page's 15 mm, in points


class Dom(html.parser.HTMLParser):
    """The tags by where they are, the text, the tables by class and the series' colours
    of the page as dumped."""

    def __init__(self):
        super().__init__()
        self.open = []
        self.counts = {}
        self.text = []
        self.strokes = []
        self.lang = None
        self.tables = {}  # class: {"rows": body rows, "cells": cells of the body, "headings": texts}
        self.table = None
        self.heading = None

    def handle_starttag(self, tag, attrs):
        where = "/".join(self.open[-1:] + [tag])
        self.counts[where] = self.counts.get(where, 0) + 1
        self.counts[tag] = self.counts.get(tag, 0) + 1
        attrs = dict(attrs)
        if tag == "html":
            self.lang = attrs.get("lang")
        if tag == "polyline":
            self.strokes.append(attrs["stroke"])
        if tag == "table":
            self.table = self.tables.setdefault(attrs.get("class", ""), {"rows": 0, "cells": 0, "headings": []})
        if self.table is not None and "tbody" in self.open:
            self.table["rows"] += tag == "tr"
            self.table["cells"] += tag == "td"
        if self.table is not None and tag == "th" and "thead" in self.open:
            self.heading = []
        if tag not in ("br", "meta", "line", "rect", "path", "circle", "polyline"):
            self.open.append(tag)

    def handle_endtag(self, tag):
        if tag == "th" and self.heading is not None:
            self.table["headings"].append("".join(self.heading))
            self.heading = None
        if tag == "table":
            self.table = None
        if tag in self.open:
            del self.open[len(self.open) - 1 - self.open[::-1].index(tag):]

    def handle_data(self, data):
        self.text.append(data)
        if self.heading is not None:
            self.heading.append(data)


def fail(message, name="report.html"):
    print(f"{name}: {message}")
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
    if dom.lang != "en":
        fail(f"the page's language is {dom.lang!r}")
    sessions, summary = dom.tables.get("sessions"), dom.tables.get("summary")
    if not sessions or sessions["rows"] != SESSIONS or sessions["cells"] != SESSIONS * 6:
        fail(f"the sessions' table is {sessions}: not {SESSIONS} rows of date, duration, script and channel A's three")
    if "Channel A (uV)" not in sessions["headings"] or any("Channel B" in h for h in sessions["headings"]):
        fail(f"the sessions' table is headed {sessions['headings']}: not channel A's alone")
    if len(dom.tables) != 2 or not summary or summary["rows"] != 3 or summary["cells"] != 3 * 4:
        fail(f"the tables are {dom.tables}: not one summary of channel A's three figures")
    if dom.counts.get("svg", 0) != 2 or dom.counts.get("div/h3", 0) != 2 or len(dom.strokes) != 3:
        fail(f"{dom.counts.get('svg', 0)} panels, {len(dom.strokes)} lines")
    if dom.counts.get("script", 0):
        fail("holds a script")
    text = "".join(dom.text)
    for shown in ("Clinique du Lac", "Salle 4", "Progress report", "Client: Ana B\u00e9la", "ID: 05", "Initials: AB",
                  "Period: 2026 Oct 05 - 2026 Dec 21", "Report date: 2026 Dec 22", "Channel A R\u00e9cup\u00e9ration",
                  "Type: EMG Biofeedback", "Device S/N: 123456", "Progress summary", "First session", "+44.0"):
        if shown not in text:
            fail(f"does not show {shown!r}")


def check_screenshot(raw, strokes):
    """Each series' pixels lie within a panel's box; the boxes are not blank."""
    width = WINDOW[0]
    colours = [tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) for c in strokes]
    near = [0] * len(colours)
    boxes = [[width, WINDOW[1], -1, -1] for _ in colours]
    for offset in range(0, len(raw), 3):
        r, g, b = raw[offset], raw[offset + 1], raw[offset + 2]
        if r > 240 and g > 240 and b > 240:
            continue
        for i, (cr, cg, cb) in enumerate(colours):
            if abs(r - cr) + abs(g - cg) + abs(b - cb) < 24:
                near[i] += 1
                x, y = (offset // 3) % width, (offset // 3) // width
                box = boxes[i]
                boxes[i] = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    if min(near) < 40:
        fail(f"the series' colours {strokes} show in {near} pixels")
    for (left, top, right, bottom), stroke in zip(boxes, strokes):
        # A panel is 680 by 250 CSS pixels, in the middle of the page's 180 mm.
        if right - left > PANEL[0] or bottom - top > PANEL[1] or left < (width - 690) // 2 or right > (width + 690) // 2:
            fail(f"the series {stroke} lies in {[left, top, right, bottom]}, outside a panel's box")
        inked = sum(1 for y in range(top, bottom + 1) for x in range(left, right + 1)
                    if min(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) < 200)
        if inked / ((right - left + 1) * (bottom - top + 1)) < 0.02:
            fail(f"the series {stroke}'s box is nearly blank")
    return boxes


def session_dates(english):
    """The twelve sessions' dates as the table writes them, in English or in German."""
    dates = []
    for week in range(SESSIONS):
        day = 5 + 7 * week
        month, day = (0, day) if day <= 31 else (1, day - 31) if day <= 61 else (2, day - 61)
        dates.append(f"2026 {('Oct', 'Nov', 'Dec')[month]} {day:02d} 09:36:00" if english
                     else f"{day}. {('Okt', 'Nov', 'Dez')[month]} 2026 09:36:00")
    return dates


def check_pdf(pdf, name, dates, expected_pages, unbroken=()):
    """The page printed to pdf: its pages, every session's date once, each of unbroken
    (text, times) whole that many times, every word within the margins."""
    info = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, check=True, timeout=60, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    if expected_pages and pages != expected_pages:
        fail(f"printed on {pages} pages, not {expected_pages}", name)
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True, check=True, timeout=60,
                          text=True).stdout
    for date in dates:
        if text.count(date) != 1:
            fail(f"printed, shows {date} {text.count(date)} times", name)
    for whole, times in unbroken:
        if text.count(whole) != times:
            fail(f"printed, shows {whole} whole {text.count(whole)} times, not {times}", name)
    bbox = subprocess.run(["pdftotext", "-bbox", str(pdf), "-"], capture_output=True, check=True, timeout=60,
                          text=True).stdout
    words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', bbox)
    if len(words) < 100:
        fail(f"printed, holds {len(words)} words", name)
    for x0, y0, x1, y1, word in words:
        if float(x0) < MARGIN - 1 or float(x1) > A4[0] - MARGIN + 1 or float(y0) < MARGIN - 1 or float(y1) > A4[1] - MARGIN + 1:
            fail(f"printed, the word {word!r} at {x0},{y0} - {x1},{y1} is outside the page's margins", name)
    return pages, len(words)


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
        boxes = check_screenshot(pixels(shot), dom.strokes)
        pdf = profile / "report.pdf"
        run(browser, profile, f"--print-to-pdf={pdf}", "--no-pdf-header-footer", page.as_uri())
        pages, words = check_pdf(pdf, "report.html", session_dates(True), PAGES)
        # The widest table, every column shown, still within the printed page.
        wide = page.with_name("wide.html")
        dom = Dom()
        dom.feed(run(browser, profile, "--dump-dom", wide.as_uri()).decode("utf-8"))
        if dom.lang != "de" or dom.tables.get("sessions", {}).get("cells") != SESSIONS * 10:
            fail(f"the language {dom.lang!r}, the sessions' table {dom.tables.get('sessions')}", "wide.html")
        run(browser, profile, f"--print-to-pdf={pdf}", "--no-pdf-header-footer", wide.as_uri())
        wide_pages, wide_words = check_pdf(pdf, "wide.html", session_dates(False), None,
                                          [("OX-00456", 4), ("OX-00123", 8), ("Beckenbodentraining", 6)])
    print(f"report.html: {SESSIONS} rows, the series in {boxes}; printed on {pages} pages, {words} words within the margins;"
          f" wide.html on {wide_pages} pages, {wide_words} words within them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
