#!/usr/bin/env python3
"""Reads back strictly what msftool wrote of the card odd_texts_card made, whose texts
are ill-formed UTF-8: its summary (UTF-8, read with Python's csv module) and its reports
(odd_report.txt, .csv, .html). Each piece of a text that cannot be a character reads as
U+FFFD in UTF-8; in the ANSI code page, which the reports take on Windows, as "?". The
client ID -5 is the summary's number.

    odd_texts_read_back.py FOLDER REPORT_ENCODING   (utf-8, or cp1252 on Windows)
"""
import csv
import io
import sys
from pathlib import Path


def shown_script(replacement):
    r = replacement
    return f"Knee {r}( {r * 3} {r * 4} {r} {r}"


def main():
    folder, encoding = Path(sys.argv[1]), sys.argv[2]
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    data = (folder / "odd_summary.csv").read_bytes()
    check(data.startswith(b"\xef\xbb\xbf"), "odd_summary.csv: no UTF-8 byte-order mark")
    try:
        rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""), strict=True))
        check(len(rows) == 2, f"odd_summary.csv: {len(rows) - 1} sessions")
        read = dict(zip(rows[0], rows[1]))
        meant = {"Initials": "\ufffd(", "ID": "-5", "Script / Open Session": shown_script("\ufffd"),
                 "Device S/N": "OX-\ufffd"}
        for heading, value in meant.items():
            check(read.get(heading) == value, f"odd_summary.csv: {heading} is {read.get(heading)!r}, not {value!r}")
    except UnicodeDecodeError as e:
        failures.append(f"odd_summary.csv: not UTF-8: {e}")

    script = shown_script("\ufffd" if encoding == "utf-8" else "?")
    for report in ("odd_report.txt", "odd_report.csv", "odd_report.html"):
        try:
            text = (folder / report).read_bytes().decode(encoding)
            check(script in text, f"{report}: no script {script!r} in {text!r}")
        except UnicodeDecodeError as e:
            failures.append(f"{report}: not {encoding}: {e}")

    for f in failures:
        print("FAIL", f)
    print(f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
