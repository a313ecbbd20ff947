# Factorial of 20000 as an exact integer, reduced modulo 1000000007. Recursion 20000 deep is more
# than CPython's C stack takes, so the product is built in a loop.
import sys

p = 1
for n in range(2, 20001):
    p *= n
sys.exit(p % 1000000007 % 256)
