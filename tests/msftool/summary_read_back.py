#!/usr/bin/env python3
"""Reads back, with Python's csv module, the summary msftool wrote of the demo card and of
summary_card.json (given in that order), and checks its form, its columns, its order, that
the session both files hold is there once, that one which only shares its device, serial and
start with it is there too, and the figures of some sessions.

    summary_read_back.py SUMMARY.csv
"""
import csv
import io
import re
import sys
from datetime import datetime

LIST_HEADINGS = ["Date and Time", "Duration", "Initials", "ID", "Type", "Script / Open Session", "Device S/N"]
CHANNEL_HEADINGS = [f"Channel {ch} {h} (uV)" for ch in "AB" for h in ("Work Mean", "Work Max.", "Rest Mean")]
PHASE_STATISTICS = ["Min.", "Max.", "Mean", "S.Dev"]


def phase_headings(p):
    return [f"{p}. Activity"] + [f"{p}. Channel {ch} {rest}{s} (uV)"
                                 for ch in "AB" for rest in ("", "Rest ") for s in PHASE_STATISTICS]


def main():
    data = open(sys.argv[1], "rb").read()
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    check(data.startswith(b"\xef\xbb\xbf"), "no UTF-8 byte-order mark")
    check(data.endswith(b"\r\n") and data.count(b"\n") == data.count(b"\r\n"), "a line end that is not CRLF")
    rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""), strict=True))
    header, body = rows[0], rows[1:]
    # The longest script of the demo card has five phases.
    expected_header = LIST_HEADINGS + CHANNEL_HEADINGS + sum((phase_headings(p) for p in range(1, 6)), [])
    check(header == expected_header, f"heading row {header!r}")
    check(all(len(r) == len(header) for r in body), "a row of another length than the heading row")
    rows_by_date = {}
    for r in body:
        rows_by_date.setdefault(r[0], []).append(dict(zip(header, r)))

    # 17 sessions of this device on the demo card, two more on the other card; the other
    # card's session of another device left out, the one both hold once, the one of the
    # same start but another client (a clock reset) after it.
    check(len(body) == 19, f"{len(body)} sessions")
    starts = [datetime.strptime(r[0], "%Y %b %d %H:%M:%S") for r in body]
    check(starts == sorted(starts, reverse=True), "not newest first")
    twice = {date: [r["Initials"] for r in rows] for date, rows in rows_by_date.items() if len(rows) > 1}
    check(twice == {"2026 Jan 08 10:32:05": ["JD", "XX"]}, f"sessions of one start: {twice}")
    check(all(r[6] == "OX-00123" for r in body), "a session of another device")

    number = re.compile(r"^-?\d+\.\d$")
    for r in body:
        for heading, cell in zip(header, r):
            if heading.endswith("(uV)"):
                check(cell == "" or number.match(cell), f"{heading} of {r[0]} is {cell!r}")

    def expect(date, **cells):
        found = rows_by_date.get(date)
        if not found:
            failures.append(f"no session of {date}")
            return
        for heading, value in cells.items():
            heading = heading.replace("_", " ").replace("MAX", "Max.").replace("SDEV", "S.Dev")
            check(found[0].get(heading) == value, f"{date}: {heading} is {found[0].get(heading)!r}, not {value!r}")

    # The newest: a formula-looking text keeps its apostrophe; a comma and quotes read back.
    expect("2026 Jun 01 08:00:00", **{"Initials": "'=1+2", "Script / Open Session": 'Knee, "left"',
                                      "Channel A Work Mean (uV)": "12.0", "Channel A Work Max. (uV)": "30.3",
                                      "Channel A Rest Mean (uV)": "2.5", "Channel B Work Mean (uV)": "",
                                      "1. Activity": "Work/Rest", "1. Channel A Min. (uV)": "0.5",
                                      "1. Channel A Rest S.Dev (uV)": "0.5", "2. Activity": ""})
    check(body[0][0] == "2026 Jun 01 08:00:00", "the newest session is not first")
    # The session both files hold: the first file's, its work figures from the work/rest
    # phase's work record and the endurance phase, its rest mean from the rest record.
    expect("2026 Jan 08 10:32:05", **{"Initials": "JD", "ID": "1027", "Type": "EMG Biofeedback",
                                      "Channel A Work Mean (uV)": "18.1", "Channel A Work Max. (uV)": "42.1",
                                      "Channel A Rest Mean (uV)": "3.7", "Channel B Work Mean (uV)": "18.5",
                                      "Channel B Work Max. (uV)": "49.0", "Channel B Rest Mean (uV)": "2.7",
                                      "1. Activity": "Pre-baseline", "1. Channel A Min. (uV)": "1.6",
                                      "2. Channel B Rest Mean (uV)": "2.7", "4. Channel B S.Dev (uV)": "0.8",
                                      "5. Activity": ""})
    # An open session: its own statistics, no rest, no phases.
    expect("2026 Jan 14 14:02:51", **{"Script / Open Session": "Line graph open session",
                                      "Channel A Work Mean (uV)": "7.5", "Channel A Work Max. (uV)": "32.9",
                                      "Channel A Rest Mean (uV)": "", "1. Activity": ""})

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
