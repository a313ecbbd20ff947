#!/usr/bin/env python3
"""The run command of the README, ./qel at the top of the tree, hands the process over to qel:
the program's exit status, standard output and standard error come through untouched, and a
build that is up to date adds nothing to them.

usage: run_command_test.py RUN_SCRIPT BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT, BUILD = sys.argv[1], sys.argv[2]

REPORT = b"\x1b[mError.\n Type: Range\n Name: H\nThe program must return an integer. Instead we encountered:\nH\n\\/\n"

# (what, program bytes or None for no file at all, arguments, status, stdout, stderr)
CASES = [
    ("a result of 194 is the status", b"x\\(fib 20)%256,fib\\k\\(k<2)1(fib(k-1)+fib(k-2))", [], 194, b"", b""),
    ("arguments reach the program", b"x\\7", ["a b", "c"], 7, b"", b""),
    ("an error report is the program's own", b"x\\H", [], 128, b"", REPORT),
    ("no program file", None, [], 1, b"", b"Error.\n Type: Usage\nUsage: qel file arg0 arg1 arg2 ...\n\\/\n"),
]


class RunCommand(unittest.TestCase):
    def test_cases(self):
        env = dict(os.environ, QEL_BUILD=BUILD)
        with tempfile.TemporaryDirectory() as tmp:
            env["QEL_LOG"] = os.path.join(tmp, "log")
            for what, program, args, status, out, err in CASES:
                with self.subTest(what):
                    command = [SCRIPT]
                    if program is not None:
                        path = os.path.join(tmp, "p.qel")
                        with open(path, "wb") as f:
                            f.write(program)
                        command += [path] + args
                    run = subprocess.run(command, capture_output=True, env=env, timeout=600)
                    self.assertEqual((run.returncode, run.stdout, run.stderr), (status, out, err))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
