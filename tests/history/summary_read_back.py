#!/usr/bin/env python3
"""Reads back, with Python's csv module, the history's summaries that history_summary_csv
wrote, and compares their rows with the listed rows of the table (NAME.json for
NAME.csv): the list's cells, the client's name after the ID, the channels' figures. The
documents must be UTF-8, strictly: the odd client's ill-formed texts read as U+FFFD, one
for each piece that cannot be a character, and its ID -5 as a number.

    summary_read_back.py FOLDER
"""
import csv
import io
import json
import sys
from pathlib import Path

R = "\ufffd"
# What odd.csv's rows must read as (newest first), whatever the table says.
ODD_ROWS = [{"Initials": R + "(", "ID": "-5", "Script / Open Session": R * 4 + " hip", "Device S/N": "OX-" + R},
            {"Initials": R + "(", "ID": "-5", "Script / Open Session": "Knee " + R * 3, "Device S/N": "OX-" + R}]


def read_back(folder, name, failures):
    """The rows of NAME.csv after its heading row, compared with NAME.json's; None when unreadable."""
    def fail(message):
        failures.append(f"{name}.csv: {message}")

    data = (folder / f"{name}.csv").read_bytes()
    if not data.startswith(b"\xef\xbb\xbf"):
        fail("no UTF-8 byte-order mark")
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError as e:
        fail(f"not UTF-8: {e}")
        return None
    listed = json.loads((folder / f"{name}.json").read_text(encoding="utf-8"))
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    header, body = rows[0], rows[1:]
    width = len(listed["headings"])
    if header[:width] != listed["headings"]:
        fail(f"heading row {header[:width]!r}, meant {listed['headings']!r}")
    if len(body) != len(listed["rows"]) or not body:
        fail(f"{len(body)} rows read, {len(listed['rows'])} listed")
    for number, (read, meant) in enumerate(zip(body, listed["rows"]), 1):
        if len(read) != len(header):
            fail(f"row {number} has {len(read)} cells, the heading row {len(header)}")
        if read[:width] != meant:
            fail(f"row {number} reads {read[:width]!r}, listed {meant!r}")
    print(f"{name}.csv: {len(body)} rows read back")
    return [dict(zip(header, r)) for r in body]


def main():
    folder = Path(sys.argv[1])
    failures = []
    read_back(folder, "summary", failures)
    odd = read_back(folder, "odd", failures)
    if odd is not None:
        for number, (read, meant) in enumerate(zip(odd, ODD_ROWS), 1):
            for heading, value in meant.items():
                if read.get(heading) != value:
                    failures.append(f"odd.csv: row {number} {heading} is {read.get(heading)!r}, not {value!r}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
