#!/usr/bin/env python3
"""Programs too large or too deep to keep as files: deep nesting, huge texts,
long chains of definitions, deep recursion and deep results. Each must end with
its status (a report or a clean run), never with a crash. The time allowed is
only a guard against a run that never ends; speed is measured by bench/.

usage: limits.py QEL
"""
import os
import subprocess
import sys
import tempfile

SCALE = float(os.environ.get("QEL_TIMEOUT_SCALE", "1"))


def names(count):
    """count distinct lower-case names, none of them a builtin's: zqa, zqb, ..."""
    out = []
    for i in range(count):
        s = ""
        while True:
            s = chr(ord("a") + i % 26) + s
            i //= 26
            if i == 0:
                break
        out.append("zq" + s)
    return out


def chain(count):
    ns = names(count)
    defs = [f"{a}\\v\\{b}(v+1)" for a, b in zip(ns, ns[1:])] + [f"{ns[-1]}\\v\\v"]
    return ("x\\" + ns[0] + "(0)%256,\n" + ",\n".join(defs)).encode()


def report(kind):
    return lambda err: err.startswith(b"\x1b[mError.\n Type: " + kind + b"\n") and err.endswith(b"\\/\n")


def checks(binding, cases, defs=b""):
    """A program adding 2^i for each case i that holds: all of eight give 255."""
    terms = [b"((" + c + b") " + str(1 << i).encode() + b" 0)" for i, c in enumerate(cases)]
    return b"x\\" + binding + b"(" + b"+".join(terms) + b")" + defs


BIG_POST = checks(b"b{init[ab]*50000000}", [
    b"(rank (b+init[c]))=100000001",
    b"(look 01 (flip b))=[a]",
    b"(b-1)>b",
    b"(tail (b+init[z]))=b",
    b"(into 5 3 b)=init[bab]",
    b"(b=(b-0))&((b+b)#b)",
    b"(rank (cork 7 [q] b))=100000000",
    b"(first b)=init[a]",
], b",\nfirst\\s\\((rank s)<2) s (first (s I K))")

BIG_TEXT = checks(b"t{[ab]*5000000}", [
    b"(rank t)=10000002",
    b"(look 01 t)=~[b]",
    b"(rank (t-[c]))=10000005",
    b"(into 9999998 1 t)=[a]",
    b"(rows (lots t))=t",
    b"(init t)=(init[ab]*5000000)",
    b"(flip t)=([ba]*5000000)",
    b"(cork 01 [z] t)=((t-01)+[[z]])",
])


# name, program bytes, expected status, check of stderr, seconds before a run counts as hung
CASES = [
    ("100,000 nested parentheses", b"x\\" + b"(" * 100000 + b"7" + b")" * 100000, 7, None, 10),
    ("100,000 nested lambda nodes printed", b"x\\K(" + b"(a\\" * 100000 + b"5" + b")" * 100000 + b")", 128,
     report(b"Range"), 10),
    ("100,000 nested wing groups", b"x\\" + b"n{" * 100000 + b"1" + b"}n" * 100000, 1, None, 10),
    ("an uncut comma 100,000 groups deep", b"x\\" + b"(" * 100000 + b"a,b" + b")" * 100000, 128,
     report(b"Comma"), 10),
    ("a stray bracket after 100,000 open ones", b"x\\" + b"(" * 100000 + b"]", 128, report(b"Match"), 10),
    ("one million prefix operators", b"x\\" + b"~" * 1000000 + b"3", 3, None, 20),
    ("a 10 MB text literal", b"x\\K 9 [" + b"ab" * 5000000 + b"]", 9, None, 20),
    ("zero bytes and bytes above 127 in literals and names",
     b"x\\(K 4 [\x00\x80\xff\n])+(\xc8\\5)0,\n\x01\\7,\n\xfe\\\x00", 9, None, 10),
    ("a sum of 500,000 terms", b"x\\(" + b"+".join([b"1"] * 500000) + b")%256", 500000 % 256, None, 30),
    ("a chain of 10,000 definitions", chain(10000), 9999 % 256, None, 20),
    ("100,000 unreachable definitions", b"x\\3,\n" + b",\n".join(n.encode() + b"\\v\\v*2" for n in names(100000)),
     3, None, 20),
    ("a 100 MB byte string joined, cut, compared, reversed, changed and unfolded", BIG_POST, 255, None, 120),
    ("a 10 MB text measured, read, sliced, joined, reversed, changed and taken apart", BIG_TEXT, 255, None, 120),
    ("a list of 300,000 cells as the result", b"x\\make 300000,\nmake\\k\\(k<1)K(J k (make(k-1)))", 128,
     report(b"Range"), 30),
]


def main():
    qel = sys.argv[1]
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, program, status, check, seconds in CASES:
            path = os.path.join(tmp, "limit.qel")
            with open(path, "wb") as f:
                f.write(program)
            try:
                run = subprocess.run([qel, path], capture_output=True, timeout=seconds * SCALE,
                                     stdin=subprocess.DEVNULL, env=dict(os.environ, QEL_LOG=os.path.join(tmp, "log")))
            except subprocess.TimeoutExpired:
                print(f"FAIL {name}: no end within {seconds * SCALE:.0f} s")
                failed += 1
                continue
            problems = []
            if run.returncode != status:
                problems.append(f"status {run.returncode}, expected {status}")
            if check is None and run.stderr:
                problems.append(f"stderr {run.stderr[:300]!r}")
            if check is not None and not check(run.stderr):
                problems.append(f"stderr {run.stderr[:300]!r}")
            if problems:
                print(f"FAIL {name}: " + "; ".join(problems))
                failed += 1
            else:
                print(f"ok   {name}")
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
