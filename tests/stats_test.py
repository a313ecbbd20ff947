#!/usr/bin/env python3
"""qel --stats: the program runs as it would without the option, then one block of work counters
goes to standard error. The counters also measure growth: work that must be linear in the size of
a program or of a loop is counted here in steps and nodes, never in seconds.

usage: stats_test.py QEL
"""
import re
import sys
import unittest

from qelrun import REPORT, Qel

QEL = sys.argv[1]

FIELDS = ["steps", "builtin", "native combinator", "definition", "lambda", "wing", "constant",
          "value unfolding", "nodes allocated", "nodes released", "peak live nodes"]


def counters(err):
    """The block at the end of err, as a dict; asserts its shape."""
    at = err.rindex(b"qel stats\n")
    lines = err[at:].decode().splitlines()[1:]
    found = {}
    for line in lines:
        m = re.fullmatch(r" +([a-z ]+?) +(\d+(?:\.\d+)?)(?: (KiB|s))?", line)
        assert m, line
        found[m.group(1)] = float(m.group(2)) if m.group(3) == "s" else int(m.group(2))
    assert list(found) == FIELDS + ["peak resident memory", "wall time"], list(found)
    return err[:at], found


def loop(n):
    return f"x\\(go 0 {n})%256,go\\a\\n\\(n<1)a(go(a+1,n-1))".encode()


def chain(count):
    names = [f"zq{chr(97 + i // 676)}{chr(97 + i // 26 % 26)}{chr(97 + i % 26)}" for i in range(count)]
    defs = [f"{a}\\v\\{b}(v+1)" for a, b in zip(names, names[1:])] + [f"{names[-1]}\\v\\v"]
    return ("x\\" + names[0] + "(0)%256,\n" + ",\n".join(defs)).encode()


class Stats(unittest.TestCase):
    def stats(self, q, program, *args):
        path = q.write("p.qel", program)
        plain = q.run([path, *args])
        status, out, err = q.run(["--stats", path, *args])
        before, found = counters(err)
        self.assertEqual((status, out, before), plain)
        return status, found

    def test_same_run(self):
        """Status, output and reports are those of the plain run; the block follows a report."""
        cases = [("a result", b"x\\6*7", 42), ("a report", b"x\\H", REPORT), ("a loop", loop(300), 300 % 256)]
        with Qel(QEL) as q:
            for what, program, want in cases:
                with self.subTest(what):
                    status, found = self.stats(q, program)
                    self.assertEqual(status, want)
                    self.assertEqual(found["steps"], sum(found[k] for k in FIELDS[1:8]))
                    self.assertLessEqual(found["nodes released"], found["nodes allocated"])
                    self.assertLessEqual(found["peak live nodes"], found["nodes allocated"])

    def test_loop_counts(self):
        """Each turn of a loop costs the same steps and nodes (past the shared small integers),
        and the live nodes stay flat."""
        with Qel(QEL) as q:
            runs = [self.stats(q, loop(n))[1] for n in (2000, 3000, 4000)]
            for key in ("steps", "builtin", "definition", "nodes allocated", "nodes released"):
                with self.subTest(key):
                    self.assertEqual(runs[2][key] - runs[1][key], runs[1][key] - runs[0][key])
                    self.assertGreater(runs[1][key], runs[0][key])
            # a turn calls go and the operators "<", "+" and "-", each running its builtin
            self.assertEqual(runs[1]["definition"] - runs[0]["definition"], 4 * 1000)
            self.assertEqual(runs[1]["builtin"] - runs[0]["builtin"], 3 * 1000)
            self.assertLess(runs[2]["peak live nodes"] - runs[1]["peak live nodes"], 50)

    def test_linear_loading(self):
        """Parsing a long sum and loading a long chain of definitions cost nodes in proportion."""
        cases = [
            ("a sum of n terms", lambda n: b"x\\(" + b"+".join([b"1"] * n) + b")%256", 20000),
            ("a chain of n definitions", chain, 10000),
        ]
        with Qel(QEL) as q:
            for what, make, n in cases:
                with self.subTest(what):
                    small = self.stats(q, make(n))[1]["nodes allocated"]
                    large = self.stats(q, make(2 * n))[1]["nodes allocated"]
                    self.assertGreater(large, small + n)
                    self.assertLess(large, 2.2 * small)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
