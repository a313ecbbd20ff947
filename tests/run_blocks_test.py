#!/usr/bin/env python3
"""The Markdown block runner must itself catch every kind of mismatch and every malformed file:
a runner that passes everything would let a wrong guide through.

usage: run_blocks_test.py QEL_BINARY
"""
import os
import subprocess
import sys
import tempfile
import unittest

QEL = sys.argv[1]
RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_blocks.py")
F = "```"

RANGE_H = f"""Error:

{F}
Error.
 Type: Range
 Name: H
The program must return an integer. Instead we encountered:
H
\\/
{F}
"""

# (what, Markdown text, the runner's exit status: 0 as stated, 1 not as stated, 2 malformed)
CASES = [
    ("a status as stated", f"Text.\n\n{F}qel\nx\\6*7\n{F}\n\nExit status: 42 (six times seven)\n", 0),
    ("a status not as stated", f"{F}qel\nx\\6*7\n{F}\nExit status: 41\n", 1),
    ("stated nothing and ran without a report", f"{F}qel\nx\\0\n{F}\n", 0),
    ("stated nothing but wrote a report", f"{F}qel\nx\\H\n{F}\n", 1),
    ("a report as stated", f"{F}qel\nx\\H\n{F}\n{RANGE_H}\nExit status: 128\n", 0),
    ("a report other than stated", f"{F}qel\nx\\K\n{F}\n{RANGE_H}", 1),
    ("standard output other than stated", f"{F}qel\nx\\0\n{F}\nOutput:\n{F}\nhello\n{F}\n", 1),
    ("other fences are left alone", f"{F}sh\n$ qel --nonsense\n{F}\n{F}\nx\\(\n{F}\n", 0),
    ("a session as stated", f"{F}qel-session\n> sq\\x\\x*x\n> sq 7\n49\n> foo\n{F}\n"
                            f"Error:\n{F}\nError.\n Type: Alive\n Name: foo\n"
                            f"Alive [foo] referenced by [TOP] but not defined.\n\\/\n{F}\n", 0),
    ("a session's output other than stated", f"{F}qel-session\n> 2+2\n5\n{F}\n", 1),
    ("a session's report not stated", f"{F}qel-session\n> 2+2\n4\n> (\n{F}\n", 1),
    ("one block of several not as stated",
     f"{F}qel\nx\\1\n{F}\nExit status: 1\n\n{F}qel\nx\\2\n{F}\nExit status: 3\n", 1),
    ("status 128 without its report", f"{F}qel\nx\\H\n{F}\nExit status: 128\n", 2),
    ("an unknown kind of qel block", f"{F}qel-sesion\n> 1\n1\n{F}\n", 2),
    ("a statement without its block", f"{F}qel\nx\\0\n{F}\nOutput:\nnothing\n", 2),
    ("a statement made twice", f"{F}qel\nx\\0\n{F}\nExit status: 0\nExit status: 0\n", 2),
    ("a block never closed", f"{F}qel\nx\\0\n", 2),
]


class RunBlocks(unittest.TestCase):
    def test_cases(self):
        with tempfile.TemporaryDirectory(prefix="qel-blocks-") as folder:
            env = dict(os.environ, QEL_LOG=os.path.join(folder, "voza.log"))
            path = os.path.join(folder, "doc.md")
            for what, text, status in CASES:
                with self.subTest(what):
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                    done = subprocess.run([sys.executable, RUNNER, QEL, path], capture_output=True,
                                          text=True, env=env)
                    self.assertEqual(done.returncode, status, done.stdout + done.stderr)

    def test_names_the_line_of_the_block(self):
        with tempfile.TemporaryDirectory(prefix="qel-blocks-") as folder:
            path = os.path.join(folder, "doc.md")
            with open(path, "w", encoding="utf-8") as f:
                f.write(f"# Title\n\n{F}qel\nx\\1\n{F}\nExit status: 2\n")
            done = subprocess.run([sys.executable, RUNNER, QEL, path], capture_output=True, text=True,
                                  env=dict(os.environ, QEL_LOG=os.path.join(folder, "voza.log")))
            self.assertIn(f"{path}:3: exit status 1, stated 2", done.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
