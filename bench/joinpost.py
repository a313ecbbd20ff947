# Builds a byte string of 100,000 bytes one concatenation at a time, as the qel version does
# (each step copies what came before into a new byte string).
import sys

s = b""
for _ in range(100000):
    s = s + b"x"
sys.exit(len(s) % 256)
