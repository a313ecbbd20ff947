#!/usr/bin/env python3
"""Randomised check of qel's dyads against Python's fractions.

Usage: dyad_oracle.py TOOL [SEED] [CASES]

Generates dyads (sums of powers of two of either sign, near 1 and far from it,
positive zero and the empty shape "00") and reals (random 64-bit patterns, so
subnormals, infinities and NaN payloads too), runs sums, differences,
comparisons and both conversions between reals and dyads through TOOL (built
from dyad_oracle_tool.cpp), and compares every answer with what Python
computes from the definitions. Exits 1 on a mismatch.
"""
import math
import random
import struct
import subprocess
import sys
from fractions import Fraction

NAN = 0x7FF9000000000000


def index(p):
    """The bit of the signed position set that stands for position p."""
    return 2 * p + 1 if p >= 0 else -2 * p


def position(i):
    return (i - 1) // 2 if i % 2 else -(i // 2)


def digit_text(v):
    """The digit text of a stored bit string v: its low run of ones as "0"s, then the rest in decimal."""
    z = (v ^ (v + 1)).bit_length() - 1
    n = v >> (z + 1)
    return "0" * z + (str(n) if n else "")


def stored(text):
    z = len(text) - len(text.lstrip("0"))
    n = int(text[z:] or "0")
    return (n << (z + 1)) | ((1 << z) - 1)


def encode(f):
    """The dyad text of a fraction whose denominator is a power of two (zero: positive zero)."""
    r = 1 if f >= 0 else 0
    m = abs(f)
    den = m.denominator
    assert den & (den - 1) == 0
    k = den.bit_length() - 1  # m = num / 2^k
    num = m.numerator
    while num:
        low = num & -num
        p = low.bit_length() - 1
        r |= 1 << index(p - k)
        num ^= low
    return "00" + digit_text(r)


def decode(text):
    """The fraction of a dyad text, None for the empty shape."""
    r = stored(text) >> 2
    if r == 0:
        return None
    v = Fraction(0)
    i = 1
    rest = r >> 1
    while rest:
        if rest & 1:
            v += Fraction(2) ** position(i)
        rest >>= 1
        i += 1
    return v if r & 1 else -v


def random_dyad(rng):
    roll = rng.random()
    if roll < 0.04:
        return "00"
    if roll < 0.08:
        return "000"
    wide = rng.random() < 0.2
    span = 1100 if wide else 70
    count = rng.randint(1, 8 if wide else 30)
    v = sum(Fraction(2) ** rng.randint(-span, span) for _ in range(count))
    return encode(v if rng.random() < 0.5 else -v)


def double_of(pattern):
    return struct.unpack("<d", struct.pack("<Q", pattern))[0]


def pattern_of(d):
    return struct.unpack("<Q", struct.pack("<d", d))[0]


def expect_lord(pattern):
    d = double_of(pattern)
    if math.isnan(d) or math.isinf(d) or pattern == 1 << 63:
        return "00"
    return encode(Fraction(d))


def expect_real(text):
    v = decode(text)
    if v is None:
        return NAN
    if v == 0:
        return 0
    m = abs(v)
    e = m.numerator.bit_length() - m.denominator.bit_length()
    if Fraction(2) ** e > m:
        e -= 1
    if e >= 1024 or e < -1074:
        return NAN
    s = 1074 if e < -1022 else 52 - e
    t = math.floor(m * Fraction(2) ** s)
    d = math.ldexp(t, -s)
    return pattern_of(d if v > 0 else -d)


def expect_sum(x, y, minus):
    """The signed sum of the position sets, with the empty shape and positive zero left alone."""
    if minus:
        y = negate(y)
    fx, fy = decode(x), decode(y)
    if fx is None or x == "000":
        return y
    if fy is None or y == "000":
        return x
    return encode(fx + fy)


def negate(text):
    r = (stored(text) >> 2) ^ 1
    return "00" + digit_text(r) if r else "00"


def expect_order(x, y, less):
    fx, fy = decode(x), decode(y)
    if fx is None or fy is None:
        return "H"
    return "K" if (fx < fy if less else fx >= fy) else "H"


def random_pattern(rng):
    roll = rng.random()
    if roll < 0.15:
        return rng.getrandbits(52) | (rng.getrandbits(1) << 63)  # subnormal or zero
    if roll < 0.3:
        return rng.getrandbits(52) | (2047 << 52) | (rng.getrandbits(1) << 63)  # infinity or NaN
    if roll < 0.35:
        return rng.choice([0, 1 << 63, 1, pattern_of(1.0), pattern_of(-0.5), 0x7FEFFFFFFFFFFFFF])
    return rng.getrandbits(64)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: dyad_oracle.py TOOL [SEED] [CASES]")
    tool = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 20261213
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 400
    rng = random.Random(seed)
    cases = []
    for _ in range(count):
        x, y = random_dyad(rng), random_dyad(rng)
        if rng.random() < 0.1:
            y = x
        cases.append((f"plus {x} {y}", expect_sum(x, y, False)))
        cases.append((f"dash {x} {y}", expect_sum(x, y, True)))
        cases.append((f"less {x} {y}", expect_order(x, y, True)))
        cases.append((f"gteq {x} {y}", expect_order(x, y, False)))
        cases.append((f"real {x}", f"{expect_real(x):016x}"))
        p = random_pattern(rng)
        cases.append((f"lord {p:016x}", expect_lord(p)))
        # A real through its dyad and back is itself, unless it has no dyad.
        d = expect_lord(p)
        if d != "00":
            cases.append((f"real {d}", f"{p:016x}"))
    text = "".join(line + "\n" for line, _ in cases)
    out = subprocess.run([tool], input=text, capture_output=True, text=True, check=True).stdout.split("\n")
    bad = 0
    for (line, want), got in zip(cases, out):
        if got != want:
            bad += 1
            if bad <= 10:
                print(f"mismatch: {line}\n  expected {want}\n  got      {got}")
    print(f"{len(cases)} cases, {bad} mismatches (seed {seed})")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
