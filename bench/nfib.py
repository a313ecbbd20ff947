# Naive doubly recursive Fibonacci; the result's low byte is the exit status.
import sys


def fib(k):
    return 1 if k < 2 else fib(k - 1) + fib(k - 2)


sys.exit(fib(int(sys.argv[1]) if len(sys.argv) > 1 else 27) % 256)
