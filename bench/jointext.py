# Builds a text of 100,000 elements "[x]" one join at a time and measures it: the qel
# version joins texts (each join shares what came before); here, a list of parts joined once.
import sys

parts = ["["]
for _ in range(100000):
    parts.append("[x]")
parts.append("]")
sys.exit(len("".join(parts)) % 256)
