// The argument getters of the C runtime families: which kinds each accepts,
// the machine values they read, and the views and leaves they make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "builtins/args.h"
#include "graph/atom.h"

namespace {

// Every text here is a C string literal, so cases with inner zero bytes are built through argspost
// or std::string instead.
Hand leaf(const char* s) { return nodecstr(s); }

// Integers wrap modulo 2^64: 2^64 - 1 reads as -1; both 2^63 and -2^63 read as INT64_MIN; "K"
// reads as 0; and a dyad, a text or "Z" is refused.
TEST(Args, IntegersWrapModulo64Bits) {
  struct Case {
    const char* text;
    bool integer;
    int64_t value;
  } cases[] = {
      {"0", true, 0},
      {"07", true, -7},
      {"K", true, 0},
      {"18446744073709551615", true, -1},
      {"9223372036854775808", true, std::numeric_limits<int64_t>::min()},
      {"09223372036854775808", true, std::numeric_limits<int64_t>::min()},
      {"007", false, 0},  // a dyad
      {"[7]", false, 0},
      {"Z", false, 0},
  };
  for (const Case& c : cases) {
    // Starting v at 12345 catches a getter that answers true for "0" or "K" without writing its
    // result.
    int64_t v = 12345;
    EXPECT_EQ(argsntgr(leaf(c.text).n, v), c.integer) << c.text;
    if (c.integer) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  uint64_t u;
  // The unsigned getter also wraps, so 2^64 + 1 reads as 1, but it refuses any negative text.
  EXPECT_TRUE(argsntrl(leaf("18446744073709551617").n, u));
  EXPECT_EQ(u, 1u);
  EXPECT_FALSE(argsntrl(leaf("01").n, u));
  void* p;
  ASSERT_TRUE(argspntr(leaf("4096").n, p));
  EXPECT_EQ(p, reinterpret_cast<void*>(4096));
  EXPECT_FALSE(argspntr(leaf("(a)x").n, p));
}

TEST(Args, AddressesThatAreReadThrough) {
  void* p;
  const void* q;
  // A load reads its address without a sign: a negative text reads as twice
  // its magnitude, as the bit string it is stored as.
  ASSERT_TRUE(argsload(leaf("4096").n, q));
  EXPECT_EQ(q, reinterpret_cast<const void*>(4096));
  ASSERT_TRUE(argsload(leaf("07").n, q));
  EXPECT_EQ(q, reinterpret_cast<const void*>(14));
  // The null address is refused wherever C would read or write through it.
  EXPECT_TRUE(argspntr(leaf("0").n, p));
  EXPECT_FALSE(argsaddr(leaf("0").n, p));
  EXPECT_FALSE(argsload(leaf("K").n, q));
  ArgsCstr v;
  // A C string getter accepts the null address, while the string getter, which is read through,
  // refuses it.
  EXPECT_TRUE(argscstr(leaf("0").n, v));
  EXPECT_FALSE(argsstrg(leaf("0").n, v));
  EXPECT_TRUE(argsstrg(leaf("[]").n, v));
}

TEST(Args, AnAddressAnsweredIsTheOneAGetterReads) {
  char own[] = "mine";
  void* p = nullptr;
  // A pointer made into a leaf by argsplac reads back as the same pointer through argspntr, null
  // included, and is written as its decimal value.
  ASSERT_TRUE(argspntr(argsplac(own).n, p));
  EXPECT_EQ(p, own);
  ASSERT_TRUE(argspntr(argsplac(nullptr).n, p));
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(nodestrg(argsplac(reinterpret_cast<void*>(4096))), "4096");
}

TEST(Args, RealsRoundTripEverySpecialClass) {
  // Bits are compared with memcmp because == would treat -0.0 as equal to 0.0 and a NaN as unequal
  // to itself; back starts at 7 so that a missing write is caught.
  double specials[] = {0.0, -0.0, 1.5, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::denorm_min(), std::nan("0x5a5")};
  for (double d : specials) {
    Hand r = argsreal(d);
    ASSERT_EQ(nodeview(r).size(), 9u);
    double back = 7;
    ASSERT_TRUE(argsdubl(r.n, back));
    EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0) << d;
  }
  double d;
  // An integer leaf is not a real, so the real getter refuses it rather than converting it.
  EXPECT_FALSE(argsdubl(leaf("1").n, d));
}

TEST(Args, ByteStringsCarryTheirLengthInBase64) {
  // The byte count is written in parentheses ahead of the bytes, so zero bytes inside survive and
  // a string longer than 64·64 bytes needs a longer count.
  EXPECT_EQ(nodestrg(argspost("")), "()");
  EXPECT_EQ(nodestrg(argspost("abc")), "(b)abc");
  std::string big(64 * 64 + 5, 'x');
  EXPECT_EQ(nodestrg(argspost(big)).substr(0, 6), "(_,d)x");
  std::string zeros("a\0b", 3);
  EXPECT_EQ(nodestrg(argspost(zeros)), std::string("(b)a\0b", 6));
}

TEST(Args, CStringViews) {
  ArgsCstr v;
  // A byte string's view stops at its first zero byte for C, and a joined text is viewed through
  // its flat form "[ab[c]]".
  ASSERT_TRUE(argscstr(argspost(std::string("hi\0there", 8)).n, v));
  EXPECT_STREQ(v.text, "hi");
  ASSERT_TRUE(argscstr(leaf("[abc]").n, v));
  EXPECT_STREQ(v.text, "[abc]");
  ASSERT_TRUE(argscstr(nodeappl(leaf("[ab]"), leaf("[c]")).n, v));
  EXPECT_STREQ(v.text, "[ab[c]]");
  char own[] = "mine";
  // An integer leaf is taken as an address, and the view points at the caller's own buffer.
  ASSERT_TRUE(argscstr(leaf(std::to_string(reinterpret_cast<intptr_t>(own)).c_str()).n, v));
  EXPECT_EQ(v.text, own);
  for (const char* refused : {"007", "H"}) EXPECT_FALSE(argscstr(leaf(refused).n, v)) << refused;
  EXPECT_FALSE(argscstr(argsreal(1.0).n, v));
}

TEST(Args, ViewsKnowTheExtentOfTheirValue) {
  ArgsCstr v;
  ASSERT_TRUE(argscstr(argspost(std::string("hi\0there", 8)).n, v));
  // The size counts every byte, zeros included; the joined text has 7 bytes; a bare address has no
  // known extent, so its size is SIZE_MAX.
  EXPECT_EQ(v.size, 8u);
  ASSERT_TRUE(argscstr(argspost("").n, v));
  EXPECT_EQ(v.size, 0u);
  ASSERT_TRUE(argscstr(nodeappl(leaf("[ab]"), leaf("[c]")).n, v));
  EXPECT_EQ(v.size, 7u);
  ASSERT_TRUE(argscstr(leaf("4096").n, v));
  EXPECT_EQ(v.size, SIZE_MAX);
}

TEST(Args, NullAddressesAreRefusedWhereTheCallWouldUseThem) {
  void* p;
  // "K" is refused like "0" because it also reads as zero, and a text is not an address at all.
  EXPECT_FALSE(argsaddr(leaf("0").n, p));
  EXPECT_FALSE(argsaddr(leaf("K").n, p));
  EXPECT_FALSE(argsaddr(leaf("[x]").n, p));
  ASSERT_TRUE(argsaddr(leaf("4096").n, p));
  EXPECT_EQ(p, reinterpret_cast<void*>(4096));
  ArgsCstr v;
  EXPECT_FALSE(argsstrg(leaf("0").n, v));
  EXPECT_FALSE(argsstrg(leaf("H").n, v));
  ASSERT_TRUE(argsstrg(leaf("[x]").n, v));
  EXPECT_STREQ(v.text, "[x]");
}

}  // namespace
