#!/usr/bin/env python3
"""Reads back, with Python's csv module, the summary and the phase table msftool wrote of
the demo card and of summary_card.json (given in that order), by default (summary.csv,
phases.csv: ',' and '.') and with --separator ';' --decimal ',' (summary_fr.csv,
phases_fr.csv), and checks their form, their columns, their order, that the session both
files hold is there once, that one which only shares its device, serial and start with it
is there too, the figures of some sessions as numbers and the dates as ISO 8601.

    summary_read_back.py FOLDER
"""
import csv
import io
import re
import sys
from datetime import datetime
from pathlib import Path

LIST_HEADINGS = ["Date and Time", "Duration", "Initials", "ID", "Type", "Script / Open Session", "Device S/N"]
CHANNEL_HEADINGS = [f"Channel {ch} {h} (uV)" for ch in "AB" for h in ("Work Mean", "Work Max.", "Rest Mean")]
STATISTICS = [f"{rest}{s} (uV)" for rest in ("", "Rest ") for s in ("Min.", "Max.", "Mean", "S.Dev")]
PHASE_HEADINGS = ["Date and Time", "Initials", "ID", "Script / Open Session", "Phase", "Activity", "Channel"] + STATISTICS
STYLES = {"": (",", "."), "_fr": (";", ",")}


def read(path, delimiter, check):
    data = path.read_bytes()
    check(data.startswith(b"\xef\xbb\xbf"), f"{path.name}: no UTF-8 byte-order mark")
    check(data.endswith(b"\r\n") and data.count(b"\n") == data.count(b"\r\n"), f"{path.name}: a line end that is not CRLF")
    rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""), delimiter=delimiter, strict=True))
    return rows[0], rows[1:]


def check_numbers(name, rows, headings, decimal, check):
    """Every cell of the headings an empty one or a number of one decimal with the decimal symbol."""
    number = re.compile(r"^-?\d+" + re.escape(decimal) + r"\d$")
    for r in rows:
        for heading in headings:
            cell = r[heading]
            check(cell == "" or number.match(cell), f"{name}: {heading} of {r['Date and Time']} is {cell!r}")


def check_summary(folder, suffix, check):
    """The summary's rows by date, its numbers in their style read as numbers with a point."""
    delimiter, decimal = STYLES[suffix]
    name = f"summary{suffix}.csv"
    header, body = read(folder / name, delimiter, check)
    check(header == LIST_HEADINGS + CHANNEL_HEADINGS, f"{name}: heading row {header!r}")
    check(all(len(r) == len(header) for r in body), f"{name}: a row of another length than the heading row")
    rows = [dict(zip(header, r)) for r in body]
    check_numbers(name, rows, CHANNEL_HEADINGS, decimal, check)
    rows_by_date = {}
    for r in rows:
        for heading in CHANNEL_HEADINGS:
            r[heading] = r[heading].replace(decimal, ".")
        rows_by_date.setdefault(r["Date and Time"], []).append(r)

    # 17 sessions of this device on the demo card, two more on the other card; the other
    # card's session of another device left out, the one both hold once, the one of the
    # same start but another client (a clock reset) after it.
    check(len(body) == 19, f"{name}: {len(body)} sessions")
    starts = [datetime.fromisoformat(r[0]) for r in body]
    check(starts == sorted(starts, reverse=True), f"{name}: not newest first")
    twice = {date: [r["Initials"] for r in rows] for date, rows in rows_by_date.items() if len(rows) > 1}
    check(twice == {"2026-01-08 10:32:05": ["JD", "XX"]}, f"{name}: sessions of one start: {twice}")
    check(all(r[6] == "OX-00123" for r in body), f"{name}: a session of another device")
    check(all(re.match(r"^\d+:\d\d:\d\d$", r[1]) for r in body), f"{name}: a duration not h:mm:ss")
    return rows_by_date


def check_phases(folder, suffix, dates, check):
    """The phase table's rows, each of a session of the summary; by date, phase and channel."""
    delimiter, decimal = STYLES[suffix]
    name = f"phases{suffix}.csv"
    header, body = read(folder / name, delimiter, check)
    check(header == PHASE_HEADINGS, f"{name}: heading row {header!r}")
    rows = [dict(zip(header, r)) for r in body]
    check_numbers(name, rows, STATISTICS, decimal, check)
    check(all(r["Date and Time"] in dates for r in rows), f"{name}: a row of no session of the summary")
    return {(r["Date and Time"], r["Phase"], r["Channel"]): r for r in rows}


def main():
    folder = Path(sys.argv[1])
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    for suffix in STYLES:
        rows_by_date = check_summary(folder, suffix, check)
        phases = check_phases(folder, suffix, rows_by_date, check)
        decimal = STYLES[suffix][1]
        check_expected(rows_by_date, phases, decimal, check)
    for f in failures:
        print(f)
    print(f"{len(failures)} differences")
    return 1 if failures else 0


def check_expected(rows_by_date, phases, decimal, check):
    """Some sessions' cells, as the summary and the phase table must hold them."""
    failures = []

    def expect(date, **cells):
        found = rows_by_date.get(date)
        if not found:
            failures.append(f"no session of {date}")
            return
        for heading, value in cells.items():
            heading = heading.replace("_", " ").replace("MAX", "Max.").replace("SDEV", "S.Dev")
            check(found[0].get(heading) == value, f"{date}: {heading} is {found[0].get(heading)!r}, not {value!r}")

    def phase(date, number, channel, **cells):
        row = phases.get((date, number, channel))
        if row is None:
            failures.append(f"no phase {number} {channel} of {date}")
            return
        for heading, value in cells.items():
            read = row[heading].replace(decimal, ".")
            check(read == value, f"{date} phase {number} {channel}: {heading} is {read!r}, not {value!r}")

    # The newest: a formula-looking text keeps its apostrophe; a comma and quotes read back.
    expect("2026-06-01 08:00:00", **{"Initials": "'=1+2", "Script / Open Session": 'Knee, "left"',
                                     "Channel A Work Mean (uV)": "12.0", "Channel A Work Max. (uV)": "30.3",
                                     "Channel A Rest Mean (uV)": "2.5", "Channel B Work Mean (uV)": ""})
    phase("2026-06-01 08:00:00", "1", "Channel A", **{"Activity": "Work/Rest", "Min. (uV)": "0.5",
                                                      "Rest S.Dev (uV)": "0.5"})
    check(("2026-06-01 08:00:00", "2", "Channel A") not in phases, "the one-phase script has a second phase")
    check(("2026-06-01 08:00:00", "1", "Channel B") not in phases, "a row of a channel not recorded")
    # The session both files hold: the first file's, its work figures from the work/rest
    # phase's work record and the endurance phase, its rest mean from the rest record.
    expect("2026-01-08 10:32:05", **{"Initials": "JD", "ID": "1027", "Type": "EMG Biofeedback",
                                     "Channel A Work Mean (uV)": "18.1", "Channel A Work Max. (uV)": "42.1",
                                     "Channel A Rest Mean (uV)": "3.7", "Channel B Work Mean (uV)": "18.5",
                                     "Channel B Work Max. (uV)": "49.0", "Channel B Rest Mean (uV)": "2.7"})
    phase("2026-01-08 10:32:05", "1", "Channel A", **{"Activity": "Pre-baseline", "Min. (uV)": "1.6",
                                                      "Rest Min. (uV)": ""})
    phase("2026-01-08 10:32:05", "2", "Channel B", **{"Rest Mean (uV)": "2.7"})
    phase("2026-01-08 10:32:05", "4", "Channel B", **{"S.Dev (uV)": "0.8"})
    check(("2026-01-08 10:32:05", "5", "Channel A") not in phases, "a fifth phase of a four-phase script")
    # An open session: its own statistics, no rest, no phases.
    expect("2026-01-14 14:02:51", **{"Script / Open Session": "Line graph open session",
                                     "Channel A Work Mean (uV)": "7.5", "Channel A Work Max. (uV)": "32.9",
                                     "Channel A Rest Mean (uV)": ""})
    check(not any(key[0] == "2026-01-14 14:02:51" for key in phases), "an open session has phase rows")
    for f in failures:
        check(False, f)


if __name__ == "__main__":
    sys.exit(main())
