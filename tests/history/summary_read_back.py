#!/usr/bin/env python3
"""Reads back, with Python's csv module, the history's summary CSV that
history_summary_csv wrote, and compares its rows with the listed rows of the table
(listed.json): the list's cells, the client's name after the ID, the channels' figures.

    summary_read_back.py FOLDER
"""
import csv
import io
import json
import sys
from pathlib import Path


def main():
    folder = Path(sys.argv[1])
    listed = json.loads((folder / "listed.json").read_text(encoding="ascii"))
    data = (folder / "summary.csv").read_bytes()
    failures = []
    if not data.startswith(b"\xef\xbb\xbf"):
        failures.append("no UTF-8 byte-order mark")
    rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""), strict=True))
    header, body = rows[0], rows[1:]
    width = len(listed["headings"])
    if header[:width] != listed["headings"]:
        failures.append(f"heading row {header[:width]!r}, meant {listed['headings']!r}")
    if len(body) != len(listed["rows"]):
        failures.append(f"{len(body)} rows read, {len(listed['rows'])} listed")
    for number, (read, meant) in enumerate(zip(body, listed["rows"]), 1):
        if len(read) != len(header):
            failures.append(f"row {number} has {len(read)} cells, the heading row {len(header)}")
        if read[:width] != meant:
            failures.append(f"row {number} reads {read[:width]!r}, listed {meant!r}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(body)} rows read back, {len(failures)} differences")
    return 1 if failures or not body else 0


if __name__ == "__main__":
    sys.exit(main())
