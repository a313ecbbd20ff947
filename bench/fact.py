# Factorial of 3000 by plain recursion as an exact integer, reduced modulo 1000000007.
import sys

sys.setrecursionlimit(10000)  # 3000 nested calls exceed the default limit of 1000


def fact(n):
    return 1 if n < 2 else n * fact(n - 1)


sys.exit(fact(3000) % 1000000007 % 256)
