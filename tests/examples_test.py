#!/usr/bin/env python3
"""Every example says what it shows on its first line: the entry's name, a comma, and its one-line
description as a text literal standing alone between two commas, a piece that loading ignores:

    main,[Factorial: 20! ... exits with 0.],

The run of each example against its NAME.json is a program test of its own (example.NAME).

usage: examples_test.py EXAMPLES_DIR
"""
import os
import re
import sys
import unittest

FOLDER = sys.argv[1]
FIRST_LINE = re.compile(rb"\A[a-z_]+,\[[^\[\]\n]+\],\n")


class Examples(unittest.TestCase):
    def test_first_line_describes(self):
        names = sorted(n for n in os.listdir(FOLDER) if n.endswith(".qel"))
        self.assertTrue(names)
        for name in names:
            with self.subTest(name):
                with open(os.path.join(FOLDER, name), "rb") as f:
                    self.assertRegex(f.read(), FIRST_LINE)
                self.assertTrue(os.path.exists(os.path.join(FOLDER, name[:-4] + ".json")), "expectations")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
