#!/usr/bin/env python3
"""The include check on a small tree of its own: it passes the tree written from the root,
and fails, naming file and line, each way an include of ours escapes the root."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")

CLEAN = {
    "sessionstore/msf/BlockFile.h": "#pragma once\n",
    "sessionstore/msf/Archive.h": '#pragma once\n#include "sessionstore/msf/BlockFile.h"\n',
    "sessionstore/msf/Archive.cpp": '#include "sessionstore/msf/Archive.h"\n\n#include <string>\n',
    "history/HistoryView.cpp": '#include "sessionstore/msf/Archive.h"\n#include "EnglishTexts.h"  // generated\n'
                               "#include <windows.h>\n",
    "build/layers/msf/Stray.cpp": '#include "BlockFile.h"\n',  # a build's files are not the tree's
}


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class IncludeCheckTest(unittest.TestCase):
    def test_passes_the_tree_written_from_the_root(self):
        result = run_check(CLEAN)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_fails_on_each_include_not_written_from_the_root(self):
        cases = [
            # (file, the include planted in it, what the check must say)
            ("sessionstore/msf/Archive.cpp", '#include "BlockFile.h"',
             'sessionstore/msf/Archive.cpp:2: "BlockFile.h" is one of ours: write "sessionstore/msf/BlockFile.h"'),
            ("history/HistoryView.cpp", '#include "Archive.h"',
             'history/HistoryView.cpp:2: "Archive.h" is one of ours: write "sessionstore/msf/Archive.h"'),
            ("history/HistoryView.cpp", '#  include "msf/Archive.h"',
             'history/HistoryView.cpp:2: "msf/Archive.h" is one of ours: write "sessionstore/msf/Archive.h"'),
            ("sessionstore/msf/Archive.h", '#include "../msf/BlockFile.h"',
             'sessionstore/msf/Archive.h:2: "../msf/BlockFile.h" is one of ours: write "sessionstore/msf/BlockFile.h"'),
        ]
        for path, include, message in cases:
            with self.subTest(include=include, file=path):
                planted = dict(CLEAN)
                first, _, rest = planted[path].partition("\n")
                planted[path] = first + "\n" + include + "\n" + rest
                result = run_check(planted)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertEqual(result.stdout.strip(), message)


if __name__ == "__main__":
    unittest.main()
