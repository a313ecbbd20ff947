#!/usr/bin/env python3
"""The options: --help, --version and -e, recognised only as the first argument; usage reports for
bad ones; a program file named like an option still runs, as ./NAME. (The session, -i, has
session_test.py.)

usage: options_test.py QEL
"""
import re
import sys
import unittest

from qelrun import REPORT, USAGE, Qel

QEL = sys.argv[1]

RANGE_H = b"\x1b[mError.\n Type: Range\n Name: H\nThe program must return an integer. Instead we encountered:\nH\n\\/\n"
# Programs that read their argument vector: the first byte of argv[2], plus 100 when argv[3] is
# the null pointer that ends the vector; and the second byte of argv[1].
ARG0_AND_END = "x\\getx(getw(x+16))+((getw(x+24)=0)100 0)"
OPTION_BYTE = "x\\getx(getw(x+8)+1)"


class Options(unittest.TestCase):
    def test_help(self):
        with Qel(QEL) as q:
            status, out, err = q.run(["--help"])
            self.assertEqual((status, err), (0, b""))
            self.assertTrue(out.startswith(b"Usage: qel file arg0 arg1 arg2 ...\n"), out)
            options = re.findall(rb"^  (-\S+)", out, re.M)
            self.assertEqual(options, [b"-e", b"-i", b"--stats", b"--help", b"--version"])

    def test_version(self):
        with Qel(QEL) as q:
            status, out, err = q.run(["--version"])
            self.assertEqual((status, err), (0, b""))
            self.assertRegex(out, rb"\Aqel \d+\.\d+\.\d+\n\Z")

    def test_inline_program(self):
        # (what, arguments after -e, status, stdout, stderr)
        cases = [
            ("a result", ["x\\6*7"], 42, b"", b""),
            ("arguments after the text", ["x\\(fib 20)%256,fib\\k\\(k<2)1(fib(k-1)+fib(k-2))", "a", "-e"], 194, b"", b""),
            ("a report, as for a file", ["x\\H"], REPORT, b"", RANGE_H),
            ("the text is no file name", ["x.qel"], REPORT, b"",
             b"\x1b[mError.\n Type: Alive\n Name: qel\nAlive [qel] referenced by [TOP] but not defined.\n\\/\n"),
        ]
        with Qel(QEL) as q:
            q.write("x.qel", b"x\\5")
            for what, args, status, out, err in cases:
                with self.subTest(what):
                    self.assertEqual(q.run(["-e"] + args), (status, out, err))

    def test_usage_reports(self):
        # (arguments, the report's name line and its lines before the closing one)
        cases = [
            (["-x"], b"-x", b"Unknown option; a program file of that name runs as ./-x\n"
                            b"Usage: qel file arg0 arg1 arg2 ...\n"),
            (["--hel"], b"--hel", b"Unknown option; a program file of that name runs as ./--hel\n"
                                  b"Usage: qel file arg0 arg1 arg2 ...\n"),
            (["-e"], b"-e", b"Usage: qel -e TEXT arg0 ...\n"),
            (["-i", "a.qel", "b"], b"-i", b"Usage: qel -i [file]\n"),
            (["--stats"], b"--stats", b"Usage: qel --stats file arg0 ...\n"),
            (["--help", "x"], b"--help", b"Usage: qel --help\n"),
            (["--version", "x"], b"--version", b"Usage: qel --version\n"),
        ]
        with Qel(QEL) as q:
            for args, name, body in cases:
                with self.subTest(args):
                    expected = b"Error.\n Type: Usage\n Name: " + name + b"\n" + body + b"qel --help lists the options.\n\\/\n"
                    self.assertEqual(q.run(args), (USAGE, b"", expected))

    def test_options_only_first(self):
        """A file named like an option runs when named with its directory; an option after a
        program file is the program's argument; "-" alone is a file name, as before."""
        with Qel(QEL) as q:
            q.write("--help", b"x\\7")
            q.write("-e", b"x\\9")
            q.write("p.qel", b"x\\3")
            self.assertEqual(q.run(["./--help"]), (7, b"", b""))
            self.assertEqual(q.run(["./-e", "--help"]), (9, b"", b""))
            self.assertEqual(q.run(["p.qel", "--version"]), (3, b"", b""))
            status, out, _ = q.run(["--help"])
            self.assertEqual(status, 0)
            self.assertTrue(out.startswith(b"Usage:"))
            self.assertEqual(q.run(["-"]), (REPORT, b"Error.\n", b" Type: Start\n Name: \"-\"\nCould not read program file.\n\\/\n"))



class ArgumentVector(unittest.TestCase):
    def test_inline_program(self):
        """The program sees [qel, -e, arg0, ...]: arg0 where it stands after a file name."""
        with Qel(QEL) as q:
            self.assertEqual(q.run(["-e", OPTION_BYTE]), (ord("e"), b"", b""))
            self.assertEqual(q.run(["-e", ARG0_AND_END, "A"]), (ord("A") + 100, b"", b""))
            self.assertEqual(q.run(["-e", ARG0_AND_END, "A", "B"]), (ord("A"), b"", b""))


if __name__ == "__main__":
    # usage: options_test.py QEL [CLASS]. A run of one class that skipped exits with 77, which
    # CTest shows as a skipped test rather than a pass.
    wanted = sys.argv[2:] or ["Options"]
    suite = unittest.TestLoader().loadTestsFromNames(wanted, sys.modules[__name__])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(77 if result.skipped else 0)
