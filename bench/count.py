# Adds 1 to an accumulator one million times. The qel version is a tail-recursive function;
# CPython does not eliminate tail calls, and a million nested calls overflow its C stack even
# with a raised recursion limit, so the same loop is written here as a while loop.
import sys

acc, n = 0, 1000000
while n >= 1:
    acc, n = acc + 1, n - 1
sys.exit(acc % 256)
