# Builds the list 1000000, 999999, ..., 1 and sums it. The qel version builds its list lazily as
# the sum takes it apart; here the list is built first, by a loop like the one in qel.
import sys

xs = []
k = 1000000
while k >= 1:
    xs.append(k)
    k -= 1
total = 0
for x in xs:
    total += x
sys.exit(total % 256)
