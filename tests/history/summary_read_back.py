#!/usr/bin/env python3
"""Reads back, with Python's csv module, the history's summaries and phase tables that
history_summary_csv wrote, and compares their rows with the listed rows of the table
(NAME.json for NAME.csv): the list's cells, the client's name after the ID, the channels'
figures. Each document is read in the style it was written in (NAME.csv an English
user's: ',' and '.'; NAME_fr.csv a French user's: ';' and ','): every figure must read as
a number with that decimal symbol, every date as ISO 8601 (datetime.fromisoformat). The
documents must be UTF-8, strictly: the odd client's ill-formed texts read as U+FFFD, one
for each piece that cannot be a character, and its ID -5 as a number.

    summary_read_back.py FOLDER
"""
import csv
import io
import json
import sys
from datetime import datetime
from pathlib import Path

R = "\ufffd"
# What odd.csv's rows must read as (newest first), whatever the table says.
ODD_ROWS = [{"Initials": R + "(", "ID": "-5", "Script / Open Session": R * 4 + " hip", "Device S/N": "OX-" + R},
            {"Initials": R + "(", "ID": "-5", "Script / Open Session": "Knee " + R * 3, "Device S/N": "OX-" + R}]
STYLES = {"": (",", "."), "_fr": (";", ",")}
FIGURES_FROM = 8  # the summary's cells after the list's and the client's name are figures
PHASE_HEADINGS = ["Date and Time", "Initials", "ID", "Client Name", "Script / Open Session", "Phase", "Activity",
                  "Channel", "Min. (uV)", "Max. (uV)", "Mean (uV)", "S.Dev (uV)", "Rest Min. (uV)", "Rest Max. (uV)",
                  "Rest Mean (uV)", "Rest S.Dev (uV)"]


def read_rows(path, delimiter, fail):
    """The rows of a CSV file, UTF-8 with a byte-order mark; None when it is not."""
    data = path.read_bytes()
    if not data.startswith(b"\xef\xbb\xbf"):
        fail("no UTF-8 byte-order mark")
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError as e:
        fail(f"not UTF-8: {e}")
        return None
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=delimiter, strict=True))


def number(cell, decimal, fail):
    """The cell as a number written with the decimal symbol; None when empty."""
    if cell == "":
        return None
    if decimal != "." and "." in cell:
        fail(f"{cell!r} has a point, not the decimal symbol {decimal!r}")
    try:
        return float(cell.replace(decimal, "."))
    except ValueError:
        fail(f"{cell!r} is not a number")
        return None


def date(cell, fail):
    try:
        return datetime.fromisoformat(cell)
    except ValueError:
        fail(f"{cell!r} is not an ISO 8601 date")
        return None


def read_summary(folder, name, suffix, failures):
    """The rows of NAME+suffix.csv after its heading row, compared with NAME.json's."""
    def fail(message):
        failures.append(f"{name}{suffix}.csv: {message}")

    delimiter, decimal = STYLES[suffix]
    rows = read_rows(folder / f"{name}{suffix}.csv", delimiter, fail)
    if rows is None:
        return None
    listed = json.loads((folder / f"{name}.json").read_text(encoding="utf-8"))
    header, body = rows[0], rows[1:]
    width = len(listed["headings"])
    if header[:width] != listed["headings"]:
        fail(f"heading row {header[:width]!r}, meant {listed['headings']!r}")
    if len(body) != len(listed["rows"]) or not body:
        fail(f"{len(body)} rows read, {len(listed['rows'])} listed")
    for n, (read, meant) in enumerate(zip(body, listed["rows"]), 1):
        if len(read) != len(header):
            fail(f"row {n} has {len(read)} cells, the heading row {len(header)}")
        if date(read[0], fail) != date(meant[0], fail):
            fail(f"row {n} date {read[0]!r}, listed {meant[0]!r}")
        if read[1:FIGURES_FROM] != meant[1:FIGURES_FROM]:
            fail(f"row {n} reads {read[1:FIGURES_FROM]!r}, listed {meant[1:FIGURES_FROM]!r}")
        figures = [number(c, decimal, fail) for c in read[FIGURES_FROM:width]]
        if figures != [float(c) if c else None for c in meant[FIGURES_FROM:]]:
            fail(f"row {n} figures {figures!r}, listed {meant[FIGURES_FROM:]!r}")
    print(f"{name}{suffix}.csv: {len(body)} rows read back")
    return [dict(zip(header, r)) for r in body]


def read_phases(folder, name, suffix, summary, failures):
    """The phase table's rows: its headings, ISO dates, numbers, one client's sessions of the summary."""
    def fail(message):
        failures.append(f"{name}_phases{suffix}.csv: {message}")

    delimiter, decimal = STYLES[suffix]
    rows = read_rows(folder / f"{name}_phases{suffix}.csv", delimiter, fail)
    if rows is None:
        return None
    if rows[0] != PHASE_HEADINGS:
        fail(f"heading row {rows[0]!r}")
    body = [dict(zip(rows[0], r)) for r in rows[1:]]
    dates = {r["Date and Time"] for r in summary or []}
    for n, row in enumerate(body, 1):
        if len(row) != len(PHASE_HEADINGS) or row["Date and Time"] not in dates:
            fail(f"row {n} {row!r} is not of a listed session")
        date(row["Date and Time"], fail)
        number(row["Phase"], decimal, fail)
        for heading in PHASE_HEADINGS[8:]:
            number(row[heading], decimal, fail)
    print(f"{name}_phases{suffix}.csv: {len(body)} rows read back")
    return body


def main():
    folder = Path(sys.argv[1])
    failures = []
    for suffix in STYLES:
        summary = read_summary(folder, "summary", suffix, failures)
        phases = read_phases(folder, "summary", suffix, summary, failures)
        # The script of the first session: phases 1 and 2 on channels A and B, the rest
        # record only the work/rest phase's (phase 1).
        knee = [r for r in phases or [] if r["Script / Open Session"] == 'Knee, "left"']
        meant = [("1", "Channel A", 1.0, 12.0, 10.0, 1.0, 1.0, 3.0, 2.0, 1.0),
                 ("1", "Channel B", 1.0, 150.0, 100.0, 1.0, 1.0, 5.0, 4.0, 1.0),
                 ("2", "Channel A", 1.0, 40.0, 30.0, 2.0, None, None, None, None),
                 ("2", "Channel B", 1.0, 90.0, 80.0, 3.0, None, None, None, None)]
        got = [(r["Phase"], r["Channel"]) + tuple(number(r[h], STYLES[suffix][1], failures.append)
                                                   for h in PHASE_HEADINGS[8:]) for r in knee]
        if got != meant:
            failures.append(f"summary_phases{suffix}.csv: the knee script's rows {got!r}, meant {meant!r}")
        odd = read_summary(folder, "odd", suffix, failures)
        read_phases(folder, "odd", suffix, odd, failures)
        for n, (read, meant_row) in enumerate(zip(odd or [], ODD_ROWS), 1):
            for heading, value in meant_row.items():
                if read.get(heading) != value:
                    failures.append(f"odd{suffix}.csv: row {n} {heading} is {read.get(heading)!r}, not {value!r}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
