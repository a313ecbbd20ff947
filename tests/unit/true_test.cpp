// Reals: leaves with zero bytes, exact conversions to and from dyads at the
// edges of the double range, and the bit tree a real unfolds into.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "values/rake.h"
#include "values/true.h"

namespace {

double back(const Hand& dyad) {
  std::string r;
  EXPECT_TRUE(dyadrake(dyad, r));
  return truerake(r);
}

TEST(True, LeafKeepsEveryByte) {
  Hand one = truemake(1.0);  // 00 00 00 00 00 00 F0 3F
  EXPECT_EQ(nodeview(one).size(), 9u);
  EXPECT_TRUE(truesane(one.n));
  EXPECT_EQ(truegetd(one.n), 1.0);
  EXPECT_EQ(truepatt(truegetd(truemake(-0.0).n)), uint64_t{1} << 63);
}

TEST(True, DyadsOfReals) {
  EXPECT_EQ(nodestrg(truedyad(1.5)), "00000");
  EXPECT_EQ(nodestrg(truedyad(-0.5)), "002");
  EXPECT_EQ(nodestrg(truedyad(0.0)), "000");
  EXPECT_EQ(nodestrg(truedyad(-0.0)), "00");
  EXPECT_EQ(nodestrg(truedyad(std::numeric_limits<double>::infinity())), "00");
  EXPECT_EQ(nodestrg(truedyad(std::nan(""))), "00");
}

TEST(True, RoundTripsAtTheEdges) {
  const double cases[] = {1.5,
                          -0.5,
                          std::ldexp(1.0, -1074),  // the smallest subnormal
                          std::ldexp(1.0, -1022),  // the smallest normal
                          std::ldexp(0x1.fffffffffffffp0, -1023),
                          std::numeric_limits<double>::max(),
                          -std::numeric_limits<double>::max(),
                          0.1,
                          -12345.678e100};
  for (double d : cases) EXPECT_EQ(back(truedyad(d)), d) << d;
  std::string r;
  ASSERT_TRUE(dyadrake(truedyad(std::ldexp(1.0, -1074)), r));
  EXPECT_TRUE(rakebita(r, -1074));
  EXPECT_EQ(r.find_first_not_of('\0', 1), r.size() - 1);  // that one position only
}

TEST(True, DyadsBeyondTheRangeAreNaN) {
  EXPECT_EQ(truepatt(back(nodecstr("00"))), TRUE_NAN);
  EXPECT_EQ(back(nodecstr("000")), 0.0);
  // Position 1024 set.
  mpz_t a;
  mpz_init(a);
  mpz_setbit(a, 1024);
  EXPECT_EQ(truepatt(truerake(rakemake(true, a, 0))), TRUE_NAN);
  mpz_set_ui(a, 1);
  EXPECT_EQ(truepatt(truerake(rakemake(true, a, 1075))), TRUE_NAN);  // 2^-1075
  mpz_clear(a);
}

TEST(True, DyadsTruncateTowardZero) {
  // 1 + 2^-53 + 2^-60 keeps only what fits 53 bits: 1.
  mpz_t a;
  mpz_init(a);
  mpz_setbit(a, 60);
  mpz_setbit(a, 7);
  mpz_setbit(a, 0);
  EXPECT_EQ(truerake(rakemake(true, a, 60)), 1.0);
  EXPECT_EQ(truerake(rakemake(false, a, 60)), -1.0);
  mpz_clear(a);
}

TEST(True, IntegersAndDyadsCastToReals) {
  double d = 0;
  EXPECT_TRUE(truecast(nodecstr("05").n, d));
  EXPECT_EQ(d, -5.0);
  EXPECT_TRUE(truecast(nodecstr("K").n, d));
  EXPECT_EQ(d, 0.0);
  EXPECT_TRUE(truecast(nodecstr("0001").n, d));
  EXPECT_EQ(d, 0.5);
  EXPECT_FALSE(truecast(nodecstr("[1]").n, d));
}

// The leaf reached by always taking the first (or always the second) half.
std::string edge(const Hand& tree, bool second) {
  Node* n = tree.n;
  for (int level = 0; level < 6; ++level) n = second ? nodeargu(n) : nodeargu(nodefunc(n));
  return nodestrg(Hand(n));
}

TEST(True, TreeHoldsBitZeroLeftmost) {
  EXPECT_EQ(edge(truetree(1), false), "K");
  EXPECT_EQ(edge(truetree(1), true), "H");
  EXPECT_EQ(edge(truetree(uint64_t{1} << 63), true), "K");
}

}  // namespace
