#!/usr/bin/env python3
"""Randomised check of qel's integers and bit strings against Python's integers.

Usage: ntgr_oracle.py TOOL [SEED] [CASES]

Generates operands of 1 to 500 digits and both signs (weighted toward the
18/19-digit border where the word path hands over to the long one, and toward
2^63 and 2^64), some of them as list forms, runs them through TOOL (built from
ntgr_oracle_tool.cpp) and compares every answer with what Python computes from
the definitions of the digit text and its bit sequence. Exits 1 on a mismatch.
"""
import random
import subprocess
import sys

# ---- the text forms, from their definitions ----


def enc(n):
    """Digit text of an integer: a single leading "0" is the minus sign."""
    if n == 0:
        return "0"
    return str(n) if n > 0 else "0" + str(-n)


def stored(text):
    """The stored bit string of a digit text, as a number: N * 2^(z+1) + 2^z - 1."""
    z = len(text) - len(text.lstrip("0"))
    n = int(text[z:] or "0")
    return (n << (z + 1)) | ((1 << z) - 1)


def seq_of(text):
    v = stored(text)
    return [int(c) for c in reversed(bin(v)[3:])]  # bits below the end marker, first bit first


def text_of(seq):
    v = int("1" + "".join(str(b) for b in reversed(seq)), 2)
    z = (v ^ (v + 1)).bit_length() - 1  # low run of ones, end marker included
    n = v >> (z + 1)
    return "0" * z + (str(n) if n else "")


def value_of(text):
    """The integer of a digit text, or None for a dyad text."""
    if text == "0":
        return 0
    if text.startswith("00"):
        return None
    return -int(text[1:]) if text[0] == "0" else int(text)


# ---- operands ----

SPECIAL = [0, 1, 2, 10**18 - 1, 10**18, 10**18 + 1, 10**19 - 1, 10**19, 2**63 - 1, 2**63, 2**63 + 1,
           2**64 - 1, 2**64, 2**64 + 1, 10**36, 10**40 + 1]


def rand_int(rng, most=500):
    r = rng.random()
    if r < 0.15:
        n = rng.choice(SPECIAL)
    else:
        if r < 0.55:
            digits = rng.randint(1, 18)
        elif r < 0.7:
            digits = rng.randint(17, 21)
        else:
            digits = rng.randint(1, most)
        n = rng.randint(10 ** (digits - 1) if digits > 1 else 0, 10**digits - 1)
    return -n if rng.random() < 0.5 else n


def as_list(rng, text):
    """A list form spelling text's sequence: some bits as cells, the rest as an end leaf."""
    seq = seq_of(text)
    if not seq:
        return None
    k = rng.randint(1, min(len(seq), 12))
    end = "K" if k == len(seq) and rng.random() < 0.5 else text_of(seq[k:])
    return "L" + "".join(map(str, seq[:k])) + ":" + end, seq[:k]


def operand(rng, n):
    """(case text, integer or None when the operations must answer "Z")."""
    r = rng.random()
    if n == 0 and r < 0.2:
        return "K", 0
    if r < 0.1:
        form = as_list(rng, enc(n))
        if form:
            return form[0], n  # a list form reads as the integer its bit sequence spells
    if r < 0.12:
        form = as_list(rng, "00" + enc(abs(n)).lstrip("0"))  # a list spelling a dyad text
        if form:
            return form[0], None
    return enc(n), n


# ---- expected answers ----


def expect(op, x, y):
    if x is None or y is None:
        return "Z"
    if op == "plus":
        return enc(x + y)
    if op == "dash":
        return enc(x - y)
    if op == "mult":
        return enc(x * y)
    if op == "over":
        if y == 0:
            return "Z"
        q = abs(x) // abs(y)
        return enc(-q if (x < 0) != (y < 0) else q)
    if op == "cent":
        return "Z" if y == 0 else enc(x % y)  # Python's remainder takes the sign of y
    if op == "powa":
        if y < 0:
            return "0"
        return "1" if y == 0 else enc(x**y)
    if op == "less":
        return "K" if x < y else "H"
    if op == "gteq":
        return "K" if x >= y else "H"
    raise ValueError(op)


def rand_text(rng):
    """Any digit text: integers, dyad texts, runs of zeros."""
    r = rng.random()
    if r < 0.6:
        return enc(rand_int(rng, 120))
    if r < 0.8:
        return "0" * rng.randint(2, 6) + str(abs(rand_int(rng, 60)) or "")
    return "0" * rng.randint(1, 80)


def bits_case(rng, op):
    x = rand_text(rng)
    if op in ("tail", "rest"):
        if x == "0":
            x = "1"
        return f"{op} {x}", text_of(seq_of(x)[1:])
    if op == "unsg":
        return f"unsg {x}", str((stored(x) >> 1) % 2**64)
    if op == "flip":
        return f"flip {x}", text_of(seq_of(x)[::-1])
    y = rand_text(rng)
    seq = seq_of(x) + seq_of(y)
    form = as_list(rng, x) if rng.random() < 0.3 else None
    if form:
        x = form[0]
    return f"cats {x} {y}", text_of(seq)


def cases(rng, count):
    ops = ["plus", "dash", "mult", "over", "cent", "less", "gteq"]
    out = []
    for _ in range(count):
        op = rng.choice(ops)
        x = rand_int(rng)
        r = rng.random()
        if r < 0.1:
            y = x if rng.random() < 0.5 else -x
        elif op in ("over", "cent") and r < 0.5:
            y = rand_int(rng, 18)
        else:
            y = rand_int(rng)
        if op in ("over", "cent") and y == 0 and rng.random() < 0.8:
            y = 7
        xs, xv = operand(rng, x)
        ys, yv = operand(rng, y)
        out.append((f"{op} {xs} {ys}", expect(op, xv, yv)))
    # Long carries and borrows, and products whose length sits on a power of ten: runs of nines
    # and zeros across the chunks that sums and small products take at once.
    for _ in range(count // 5):
        op = rng.choice(["plus", "dash", "mult"])
        x = 10 ** rng.randint(1, 120) + rng.randint(-3, 3)
        y = rng.choice([rng.randint(-3, 3), 10 ** rng.randint(0, 19) + rng.randint(-2, 2),
                        (10 ** rng.randint(1, 120) - 1) // rng.choice([1, 9])])
        x, y = (x if rng.random() < 0.5 else -x), (y if rng.random() < 0.5 else -y)
        out.append((f"{op} {enc(x)} {enc(y)}", expect(op, x, y)))
    for _ in range(count // 5):
        if rng.random() < 0.5:
            x, y = rand_int(rng, 60), rng.randint(-3, 40)
        else:
            x, y = rng.randint(-20, 20), rng.randint(0, 300)
        out.append((f"powa {enc(x)} {enc(y)}", expect("powa", x, y)))
    for _ in range(count // 5):
        x = rand_int(rng)
        xs, xv = operand(rng, x)
        out.append((f"text {xs}", ("K" if xs == "K" else enc(x)) if xv is not None else None))
        out.append((f"sign {xs}", str((x + 2**63) % 2**64 - 2**63) if xv is not None else None))
        out.append((f"nega {enc(x)}", enc(-x)))
    for _ in range(count // 2):
        out.append(bits_case(rng, rng.choice(["tail", "rest", "unsg", "flip", "cats"])))
    return [(c, e) for c, e in out if e is not None]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tool = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 20240601
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 6000
    rng = random.Random(seed)
    todo = cases(rng, count)
    feed = "".join(c + "\n" for c, _ in todo)
    run = subprocess.run([tool], input=feed, capture_output=True, text=True, timeout=120)
    got = run.stdout.split("\n")
    bad = 0
    if run.returncode != 0:
        print(f"tool ended with status {run.returncode}: {run.stderr.strip()}")
        bad += 1
    for i, (case, want) in enumerate(todo):
        answer = got[i] if i < len(got) else "<no answer>"
        if answer != want:
            bad += 1
            if bad <= 10:
                print(f"case: {case}\n  want: {want}\n  got:  {answer}")
    print(f"seed {seed}: {len(todo)} cases, {bad} mismatches")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
