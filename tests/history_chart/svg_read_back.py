#!/usr/bin/env python3
"""Reads back, with Python's XML parser, the chart that progress_report_files wrote: a
well-formed SVG of the size asked for, its texts the labels as given (so escaped where
they had to be), six lines and a titled marker per session, all inside its box, no
script and no event attribute.

    svg_read_back.py FOLDER
"""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

SVG = "{http://www.w3.org/2000/svg}"
WIDTH, HEIGHT = 680, 340
SESSIONS = 3


def fail(message):
    print(f"chart.svg: {message}")
    sys.exit(1)


def main():
    try:
        root = ET.parse(Path(sys.argv[1]) / "chart.svg").getroot()
    except ET.ParseError as error:
        fail(f"not well-formed: {error}")
    if root.tag != SVG + "svg":
        fail(f"the root is {root.tag}")
    if (root.get("width"), root.get("height"), root.get("viewBox")) != (str(WIDTH), str(HEIGHT), f"0 0 {WIDTH} {HEIGHT}"):
        fail(f"size {root.get('width')} x {root.get('height')}, view box {root.get('viewBox')}")

    for element in root.iter():
        if element.tag in (SVG + "script", SVG + "foreignObject"):
            fail(f"holds a {element.tag}")
        for name in element.attrib:
            if name.lower().startswith("on"):
                fail(f"{element.tag} has the event attribute {name}")

    texts = ["".join(t.itertext()) for t in root.iter(SVG + "text")]
    for label in ['Channel B <Work> & "Max"', "uV <&>", "Channel A Work Mean", "2026 Oct 05"]:
        if label not in texts:
            fail(f"no text {label!r} among {texts}")

    lines = list(root.iter(SVG + "polyline"))
    if len(lines) != 6:
        fail(f"{len(lines)} lines")
    for line in lines:
        points = [tuple(int(v) for v in p.split(",")) for p in line.get("points").split()]
        xs = [x for x, _ in points]
        if len(points) != SESSIONS or xs != sorted(xs) or len(set(xs)) != SESSIONS:
            fail(f"a line through {points}")
        if not all(0 <= x <= WIDTH and 0 <= y <= HEIGHT for x, y in points):
            fail(f"a line leaves the chart: {points}")

    markers = list(root.iter(SVG + "circle"))
    titles = ["".join(m.find(SVG + "title").itertext()) for m in markers if m.find(SVG + "title") is not None]
    if len(markers) != 6 * SESSIONS or len(titles) != len(markers):
        fail(f"{len(markers)} markers, {len(titles)} with a title")
    if sum(t.startswith('Channel B <Work> & "Max", 2026 ') for t in titles) != SESSIONS:
        fail(f"the titles are {titles}")
    print(f"chart.svg: well-formed, {len(texts)} texts, {len(lines)} lines, {len(markers)} titled markers")


if __name__ == "__main__":
    main()
