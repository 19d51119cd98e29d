#!/usr/bin/env python3
"""Reads back, with Python's csv module, the documents that csv_read_back_cases wrote,
and compares each one, row by row and cell by cell, with the rows it must read as.

    csv_read_back.py FOLDER
"""
import csv
import json
import sys
from pathlib import Path


def read_rows(path):
    # Latin-1 gives each byte the character of its number, as cases.json spells them.
    with open(path, newline="", encoding="latin-1") as f:
        return list(csv.reader(f, strict=True))


def first_difference(rows, expected):
    for number, (read, meant) in enumerate(zip(rows, expected), 1):
        if read != meant:
            return f"row {number} reads {read!r}, meant {meant!r}"
    return f"{len(rows)} rows read, {len(expected)} meant"


def main():
    folder = Path(sys.argv[1])
    cases = json.loads((folder / "cases.json").read_text(encoding="ascii"))
    failures = []
    for case in cases:
        try:
            rows = read_rows(folder / case["file"])
        except csv.Error as error:
            failures.append(f"{case['name']}: not valid CSV: {error}")
            continue
        if rows != case["rows"]:
            failures.append(f"{case['name']}: {first_difference(rows, case['rows'])}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(cases) - len(failures)} of {len(cases)} CSV documents read back as meant")
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
