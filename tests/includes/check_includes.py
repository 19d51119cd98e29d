#!/usr/bin/env python3
"""Fails on a quoted include of one of the tree's own headers that is not written from the
repository root: "BlockFile.h" or "msf/Archive.h" for "sessionstore/msf/...". Such an
include is found through the including file's own folder or through a folder that a
target exports whole, past the layers' include roots (cmake/Layers.cmake).

    check_includes.py ROOT

Names each such include with its file and line, and the path to write; exit 1 if any.
System, third-party and generated headers (none in the tree) are not ours.
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".c.in", ".cpp.in", ".h.in")
HEADER_SUFFIXES = (".h", ".hpp", ".inl")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def tree_files(root):
    """The tree's files as root paths, without hidden folders and the builds at the top."""
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs if not d.startswith(".") and not (rel == "." and d.startswith("build"))]
        for name in files:
            yield os.path.normpath(os.path.join(rel, name)).replace(os.sep, "/")


def unqualified_includes(root):
    """(file, line number, written, root path) of every include of ours not written from the root."""
    files = sorted(tree_files(root))
    headers = {f for f in files if f.endswith(HEADER_SUFFIXES)}
    by_name = {}
    for header in headers:
        by_name.setdefault(os.path.basename(header), []).append(header)
    found = []
    for path in files:
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = QUOTED_INCLUDE.match(line)
                if not match or match.group(1) in headers:
                    continue
                written = match.group(1)
                beside = os.path.normpath(os.path.join(os.path.dirname(path), written)).replace(os.sep, "/")
                ours = [beside] if beside in headers else [
                    h for h in by_name.get(os.path.basename(written), []) if ("/" + h).endswith("/" + written.lstrip("./"))]
                if ours:
                    found.append((path, number, written, " or ".join(sorted(ours))))
    return found


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_includes.py ROOT", file=sys.stderr)
        return 2
    found = unqualified_includes(argv[1])
    for path, number, written, ours in found:
        print(f'{path}:{number}: "{written}" is one of ours: write "{ours}"')
    if found:
        print(f"{len(found)} include(s) of the tree's own headers not written from the repository root", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
