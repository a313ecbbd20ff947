#!/usr/bin/env python3
"""The location line under a report: with standard error on a terminal, a report about the program
is followed by `file:line:column: ` with the source line and a caret under the place; through a
pipe or into a file the report's bytes are exactly those without it.

usage: location_test.py QEL
"""
import os
import subprocess
import sys
import unittest

from qelrun import REPORT, Qel, drain

QEL = sys.argv[1]

TAB = "\x1b[32mI\x1b[m"  # how a tab of the source line shows: its glyph, as in reports


def params(count):
    """fn with `count` distinct named parameters: more than 26 need more letters than there are."""
    return "fn\\" + "".join("n%s%s\\" % (chr(97 + i // 26), chr(97 + i % 26)) for i in range(count)) + "0"


def located(prefix, shown, column):
    """The location lines: prefix and shown source, then a caret under shown[column]."""
    return prefix + shown + "\n" + " " * (len(prefix) + column) + "^\n"


LONG = "x\\" + "1+" * 100 + "(" + "1+" * 100 + "1"

# (what, program text, location lines under the report; None: the report has no place)
CASES = [
    ("Match: the dangling bracket", "x\\(1+2", located("p.qel:1:3: ", "x\\(1+2", 2)),
    ("Match: a tab shows as its glyph and the caret still lines up", "main,\n\tmain\\a\\(a",
     located("p.qel:2:9: ", TAB + "main\\a\\(a", 8)),
    ("Comma: the comma of the parenthesization", "x\\g (a,b)", located("p.qel:1:7: ", "x\\g (a,b)", 6)),
    ("Built: the definition", "0,\n  [\\]\\a\\a", located("p.qel:2:3: ", "  [\\]\\a\\a", 2)),
    ("Alive: the first reference", "main,\nmain\\argv\\\n  foo+bar",
     located("p.qel:3:7: ", "  foo+bar", 6)),
    ("Alive: not inside a text nor a longer word", "x\\[bar] barn+bar",
     located("p.qel:1:14: ", "x\\[bar] barn+bar", 13)),
    ("Local in the entry: the variable, not inside a text", "x\\[a y] x+y",
     located("p.qel:1:11: ", "x\\[a y] x+y", 10)),
    ("Local in a definition: the variable there", "main,fn\\k\\k+x,main\\argv\\fn 1",
     located("p.qel:1:13: ", "main,fn\\k\\k+x,main\\argv\\fn 1", 12)),
    ("Local: the later of two definitions is the one that runs", "main,fn\\k\\x,fn\\k\\k+x,main\\argv\\fn 1",
     located("p.qel:1:20: ", "main,fn\\k\\x,fn\\k\\k+x,main\\argv\\fn 1", 19)),
    ("Arity: the definition", "main,\nmain\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\0",
     located("p.qel:2:1: ", "main\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\0", 0)),
    ("Funky in the entry, after blank lines", "\n\n  x\\(1 2)\\0", located("p.qel:3:3: ", "  x\\(1 2)\\0", 2)),
    ("Funky in a definition", "fn,fn\\x\\(1 2)\\x", located("p.qel:1:4: ", "fn,fn\\x\\(1 2)\\x", 3)),
    ("Place: the definition, at the start of a long line", "0,\n" + params(27),
     located("p.qel:2:1: ", params(27)[:60] + "...", 0)),
    ("a long line shows a window around the place", LONG,
     located("p.qel:1:203: ", "..." + LONG[162:262] + "...", 3 + 40)),
    ("a result that is not an integer has no place", "x\\H", None),
    ("nor has a cycle", "x\\loop,loop\\loop", None),
]


class Location(unittest.TestCase):
    def term_stderr(self, q, args):
        proc, master = q.spawn_term(args, on_term=("stderr",), raw=True)
        err = drain(master)
        proc.communicate()
        return proc.returncode, err

    def test_terminal_and_pipe(self):
        with Qel(QEL) as q:
            for what, program, lines in CASES:
                with self.subTest(what):
                    q.write("p.qel", program.encode("latin-1"))
                    status, _, piped = q.run(["p.qel"])
                    self.assertEqual(status, REPORT)
                    self.assertTrue(piped.startswith(b"\x1b[mError.\n") and piped.endswith(b"\\/\n"), piped)
                    status, shown = self.term_stderr(q, ["p.qel"])
                    self.assertEqual(status, REPORT)
                    self.assertEqual(shown, piped + (lines or "").encode("latin-1"))

    def test_inline_program_is_named_dash_e(self):
        with Qel(QEL) as q:
            _, _, piped = q.run(["-e", "x\\foo"])
            _, shown = self.term_stderr(q, ["-e", "x\\foo"])
            self.assertEqual(shown, piped + located("-e:1:3: ", "x\\foo", 2).encode())

    def test_nothing_added_in_a_file(self):
        with Qel(QEL) as q:
            q.write("p.qel", b"x\\(1+2")
            path = os.path.join(q.dir, "err")
            with open(path, "wb") as err:
                done = subprocess.run([q.binary, "p.qel"], stderr=err, cwd=q.dir, env=q.env)
            self.assertEqual(done.returncode, REPORT)
            with open(path, "rb") as err:
                self.assertEqual(err.read(), b"\x1b[mError.\n Type: Match\nMatch[,,,,a]Right dangling parenthesis.\n\\/\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
