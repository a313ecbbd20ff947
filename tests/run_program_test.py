#!/usr/bin/env python3
"""Checks that run_program.py passes matching runs and catches every kind of mismatch.

A stand-in for qel (a small script) echoes what it was given: the program file's bytes and
standard input on standard output, its arguments joined by "|" on standard error, and their
count as exit status. Special inputs make it hang or crash.
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

RUNNER = Path(__file__).resolve().parent / "run_program.py"

FAKE = """#!{python}
import os, signal, sys, time
args = [os.fsencode(a) for a in sys.argv[1:]]
data = sys.stdin.buffer.read()
if data == b"sleep":
    time.sleep(30)
if data == b"crash":
    os.kill(os.getpid(), signal.SIGSEGV)
if data == b"log":
    with open(os.environ["QEL_LOG"], "ab") as log:
        log.write(b"First f: x\\n")
if data == b"limit":
    import resource
    sys.stderr.buffer.write(b"limit %d MB|" % (resource.getrlimit(resource.RLIMIT_AS)[0] >> 20))
if data == b"abort":
    os.abort()
if data == b"files":
    names = sorted(os.listdir("."))
    sys.stdout.buffer.write(",".join(names).encode() + b"|" + os.environb.get(b"QEL_T", b"-") + b"|")
    open("made", "wb").write(b"new")
    if os.path.exists("gone"):
        os.remove("gone")
if args:
    try:
        sys.stdout.buffer.write(open(args[0], "rb").read())
    except OSError:
        sys.stderr.buffer.write(b"no file " + args[0] + b"\\n")
sys.stdout.buffer.write(data)
sys.stderr.buffer.write(b"|".join(args))
sys.exit(len(args))
"""

PROGRAM = b"hi\x00\xff"
GOOD = {"args": ["a\u00e9"], "stdin": "in", "status": 2,
        "stdout": "hi\u0000\u00ffin", "stderr": "t.qel|a\u00e9"}

# (what, program bytes or None, test description or None, runner status, text in its output)
CASES = [
    ("every stream matches", PROGRAM, GOOD, 0, ""),
    ("one stdout byte differs", PROGRAM, {**GOOD, "stdout": "hi\u0000\u00feinx"}, 1,
     "stdout differs at byte 3"),
    ("status differs", PROGRAM, {**GOOD, "status": 3}, 1, "status differs: expected 3, got 2"),
    ("stderr lacks a part", PROGRAM, {"args": [], "status": 1, "stderr_contains": ["t.qel", "zz"]},
     1, "stderr does not contain b'zz'"),
    ("stderr holds every part", PROGRAM, {"status": 1, "stderr_contains": ["t.q", "qel"]}, 0, ""),
    ("no program file", None, {"no_program": True, "status": 0, "stdout": "", "stderr": ""}, 0, ""),
    ("named missing file", None, {"program_file": "gone\\x.qel", "status": 1,
                                  "stderr": "no file gone\\x.qel\ngone\\x.qel"}, 0, ""),
    ("hang", PROGRAM, {"stdin": "sleep", "timeout": 0.5, "status": 1}, 1, "timed out after 0.5 s"),
    ("crash", PROGRAM, {"stdin": "crash", "status": 1}, 1, "killed by SIGSEGV"),
    ("status missing", PROGRAM, {"stdout": ""}, 2, "\"status\" is required"),
    ("misspelt key", PROGRAM, {"status": 1, "stdrr": ""}, 2, "unknown keys ['stdrr']"),
    ("character above a byte", PROGRAM, {"status": 1, "stdout": "\u0100"}, 2, "U+0100 is not a byte"),
    ("program without expectations", PROGRAM, None, 2, "t.json is missing"),
    ("both a program and no_program", PROGRAM, {"no_program": True, "status": 0}, 2, "exactly one"),
    ("log matches", PROGRAM, {"stdin": "log", "status": 1, "log": "First f: x\n"}, 0, ""),
    ("log differs", PROGRAM, {"stdin": "log", "status": 1, "log": "First g: x\n"}, 1,
     "diagnostics log differs"),
    ("log expected but none written", PROGRAM, {"status": 1, "log": "First f: x\n"}, 1,
     "diagnostics log differs"),
    ("memory limit set", PROGRAM, {"stdin": "limit", "status": 1, "memory_limit_mb": 512,
                                   "stderr_contains": ["limit 512 MB|"]}, 0, ""),
    ("killed by the expected signal", PROGRAM, {"stdin": "abort", "signal": "SIGABRT"}, 0, ""),
    ("killed by another signal", PROGRAM, {"stdin": "crash", "signal": "SIGABRT"}, 1,
     "expected killed by SIGABRT, got killed by SIGSEGV"),
    ("signal and status both", PROGRAM, {"signal": "SIGABRT", "status": 0}, 2, "no \"status\""),
    ("private files and environment", PROGRAM,
     {"stdin": "files", "status": 1, "env": {"QEL_T": "v\u00e9"}, "files": {"d/": None, "gone": "x", "k/f": "y"},
      "stdout_contains": ["d,gone,k,t.qel|v\u00e9|"], "files_after": {"made": "new", "gone": None, "k/f": "y"}},
     0, ""),
    ("a file after the run differs", PROGRAM,
     {"stdin": "files", "status": 1, "files": {}, "files_after": {"made": "old"}}, 1, "file made differs"),
    ("a file after the run is missing", PROGRAM,
     {"stdin": "files", "status": 1, "files": {}, "files_after": {"absent": ""}}, 1, "found none"),
    ("a file without content", PROGRAM, {"status": 1, "files": {"f": None}}, 2, "needs its content"),
    ("files after without files", PROGRAM, {"status": 1, "files_after": {}}, 2, "needs \"files\""),
    ("a file outside the directory", PROGRAM, {"status": 1, "files": {"../x": ""}}, 2, "relative paths"),
    ("an unset variable", PROGRAM, {"stdin": "files", "status": 1, "env": {"QEL_T": None}, "files": {},
                                    "stdout_contains": ["|-|"]}, 0, ""),
    ("memory limit malformed", PROGRAM, {"status": 1, "memory_limit_mb": "big"}, 2, "positive integer"),
]


class RunnerTest(unittest.TestCase):
    def test_cases(self):
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            fake = tmp / "fakeqel"
            fake.write_text(FAKE.format(python=sys.executable))
            fake.chmod(0o755)
            env = {k: v for k, v in os.environ.items() if k not in ("QEL_TIMEOUT_SCALE", "QEL_SANITIZED")}
            for what, program, desc, status, text in CASES:
                with self.subTest(what):
                    case = tmp / what.replace(" ", "_")
                    case.mkdir()
                    if program is not None:
                        (case / "t.qel").write_bytes(program)
                    if desc is not None:
                        (case / "t.json").write_text(json.dumps(desc))
                    test = case / ("t.qel" if program is not None else "t.json")
                    run = subprocess.run([sys.executable, str(RUNNER), str(fake), str(test)],
                                         capture_output=True, text=True, timeout=60, env=env)
                    self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                    self.assertIn(text, run.stdout)


if __name__ == "__main__":
    unittest.main()
