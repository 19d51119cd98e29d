#!/usr/bin/env python3
"""Reads back, with Python's csv module, the history window's summary and phase statistics
exported for an English user (en_History.csv, en_Phases.csv: list separator ',', decimal
symbol '.') and for a French user (fr_*.csv: ';' and ','), each with its user's separator
and decimal symbol: every figure a number with that decimal symbol, every date ISO 8601
(datetime.fromisoformat), every duration h:mm:ss; and the French documents hold the same
values as the English ones.

    locale_csv_read_back.py FOLDER
"""
import csv
import io
import re
import sys
from datetime import datetime
from pathlib import Path

USERS = {"en": (",", "."), "fr": (";", ",")}
DURATION = re.compile(r"^\d+:\d\d:\d\d$")


def read(path, delimiter, fail):
    data = path.read_bytes()
    if not data.startswith(b"\xef\xbb\xbf"):
        fail("no UTF-8 byte-order mark")
    rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""), delimiter=delimiter, strict=True))
    if len(rows) < 2 or any(len(r) != len(rows[0]) for r in rows):
        fail(f"{len(rows)} rows, not all as wide as the heading row")
    return rows[0], [dict(zip(rows[0], r)) for r in rows[1:]]


def values(header, rows, decimal, fail):
    """The rows' cells as values: the figures as floats, the date as a datetime."""
    out = []
    for n, row in enumerate(rows, 1):
        cells = []
        for heading in header:
            cell = row[heading]
            if heading == "Date and Time":
                try:
                    cells.append(datetime.fromisoformat(cell))
                except ValueError:
                    fail(f"row {n}: {heading} {cell!r} is not an ISO 8601 date")
            elif heading == "Duration":
                if cell and not DURATION.match(cell):
                    fail(f"row {n}: {heading} {cell!r} is not h:mm:ss")
                cells.append(cell)
            elif heading.endswith("(uV)") and cell:
                if decimal != "." and "." in cell:
                    fail(f"row {n}: {heading} {cell!r} has a point")
                try:
                    cells.append(float(cell.replace(decimal, ".")))
                except ValueError:
                    fail(f"row {n}: {heading} {cell!r} is not a number")
            else:
                cells.append(cell)
        out.append(cells)
    return out


def main():
    folder = Path(sys.argv[1])
    failures = []
    read_values = {}
    for table in ("History", "Phases"):
        for user, (delimiter, decimal) in USERS.items():
            name = f"{user}_{table}.csv"

            def fail(message, name=name):
                failures.append(f"{name}: {message}")

            header, rows = read(folder / name, delimiter, fail)
            figures = sum(1 for r in rows for h in header if h.endswith("(uV)") and r[h])
            if figures == 0:
                fail("no figure at all")
            read_values[user] = (header, values(header, rows, decimal, fail))
            print(f"{name}: {len(rows)} rows, {figures} figures read back")
        if read_values["en"] != read_values["fr"]:
            failures.append(f"{table}: the French user's document holds other values than the English user's")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
