// The expression and value printers: leaves, the joining rules, and trees far
// deeper than any host stack.
#include "reduce/prnt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/char.h"

namespace {

Hand leaf(std::string_view t) { return nodeleaf(t); }

std::string realtext() { return std::string(" \0\0\0\0\0\xF0\x3F", 9); }

TEST(PrntLeaf, BothPrinters) {
  struct Case {
    std::string text;
    const char* expr;
    const char* valu;
  };
  const std::vector<Case> cases = {
      {"K", "K", "K"},
      {"plus", "plus", "plus"},
      {"12345", "12345", "12345"},
      {"[]", "[]", "[]"},
      {"[abc]", "[abc]", "[abc]"},
      {realtext(), "()", "()"},
      {"(_)x", "()", "()"},
      {"", "()", "()"},
      {")main", "()", "()"},    // a cycle marker
      {"]x", "()", "()"},
      {"\xC8", "\xC8", "()"},   // byte 200 is a name, not printable as a value
      {"\x07", "\x07", "()"},
      {"+", "+", "+"},
  };
  for (const Case& c : cases) {
    Hand h = leaf(c.text);
    EXPECT_EQ(prntexpr(h), c.expr) << c.text;
    EXPECT_EQ(prntvalu(h), c.valu) << c.text;
  }
}

TEST(PrntLeaf, NewlineAndZeroTradePlaces) {
  EXPECT_EQ(prntexpr(leaf(std::string("[a\0b\nc]", 7))), std::string("[a\nb\0c]", 7));
  // In a value, the zero byte (which became a newline) has no cell and vanishes;
  // the newline (which became a zero byte) shows as the cell of byte 0.
  EXPECT_EQ(prntvalu(leaf(std::string("[a\0b\nc]", 7))), "[ab" + std::string(cellbyte(0)) + "c]");
}

TEST(PrntValu, TextsShowControlBytesAsCells) {
  std::string cell1(cellbyte(1));
  std::string cell200(cellbyte(200));
  EXPECT_EQ(prntvalu(leaf("[a\x01]")), "[a" + cell1 + "]");
  EXPECT_EQ(prntvalu(leaf("[\xC8\x7F]")), "[" + cell200 + std::string(cellbyte(127)) + "]");
  EXPECT_EQ(prntexpr(leaf("[a\x01]")), "[a\x01]");
}

TEST(PrntValu, LongTextsShowAsEmpty) {
  struct Case {
    std::string text;
    bool shown;
  };
  size_t fits = 997 / cellbyte(1).size();  // control bytes whose cells still fit in 999
  const std::vector<Case> cases = {
      {"[" + std::string(997, 'a') + "]", true},            // 999 bytes
      {"[" + std::string(998, 'a') + "]", false},           // 1000 bytes
      {"[" + std::string(fits, '\x01') + "]", true},
      {"[" + std::string(fits + 1, '\x01') + "]", false},  // the cells pass 999
  };
  for (const Case& c : cases) {
    std::string got = prntvalu(leaf(c.text));
    if (c.shown) {
      EXPECT_NE(got, "()") << c.text.size();
      EXPECT_LE(got.size(), 999u);
    } else {
      EXPECT_EQ(got, "()") << c.text.size();
    }
  }
  // A text too long to have its length from birth is not measured by the value
  // printer; the expression printer shows it in full.
  Hand big = leaf("[" + std::string(70000, 'a') + "]");
  EXPECT_EQ(nodecach(big.n), 0u);
  EXPECT_EQ(prntvalu(big), "()");
  EXPECT_EQ(prntexpr(big).size(), 70002u);
}

TEST(PrntAppl, JoiningRules) {
  Hand x = leaf("x"), y = leaf("y"), z = leaf("z"), K = leaf("K"), B = leaf("B");
  Hand real = leaf(realtext());
  struct Case {
    Hand tree;
    const char* text;
  };
  const std::vector<Case> cases = {
      {x(y), "(x y)"},
      {x(y, z), "(x y z)"},
      {x(y, z, K), "(x y z K)"},
      {K(x), "Kx"},
      {B(K, K), "BKK"},
      {B(K, K, K), "BKKK"},
      {K(leaf("5")), "K5"},
      {K(leaf("_t")), "K_t"},
      {K(leaf("+")), "K+"},
      {leaf("+")(x), "+x"},
      {leaf("+")(x, y), "(+x y)"},
      {K(leaf("++")), "(K ++)"},
      {K(leaf("Kx")), "(K Kx)"},
      {K(leaf("[a]")), "(K [a])"},
      {x(K), "(x K)"},
      {K(x, y), "(Kx y)"},
      {x(y(z)), "(x (y z))"},
      {K(K(x)), "(K Kx)"},
      {K(x(y)), "(K (x y))"},
      {real(x), "(() x)"},
      {real(x, y), "(() x y)"},
      {x(real), "(x ())"},
      {K(leaf("\x07")), "K\x07"},
      {leaf("\xC8")(x), "\xC8x"},
  };
  for (const Case& c : cases) EXPECT_EQ(prntexpr(c.tree), c.text) << c.text;
}

TEST(PrntAppl, ValueLeavesJoinTheSameWay) {
  Hand J = leaf("J"), K = leaf("K");
  EXPECT_EQ(prntvalu(J(leaf("[a]"), K)), "(J [a] K)");
  EXPECT_EQ(prntvalu(J(leaf("7"))), "J7");
  EXPECT_EQ(prntvalu(J(leaf("7"), K)), "(J7 K)");
  // Unprintable leaves become "()" first, then join like any "()".
  EXPECT_EQ(prntvalu(J(leaf("\xC8"), leaf("\x07"))), "(J () ())");
  EXPECT_EQ(prntvalu(leaf("\xC8")(J, K)), "(() J K)");
}

// Trees built bottom-up in a loop; node release does not recurse either.
TEST(PrntDeep, MillionLevels) {
  constexpr size_t kDeep = 1000000;
  Hand x = leaf("x"), y = leaf("y"), K = leaf("K");
  {
    Hand t = x;
    for (size_t i = 0; i < kDeep; ++i) t = t(y);
    std::string s = prntexpr(t);
    ASSERT_EQ(s.size(), 2 + 1 + 2 * kDeep);
    EXPECT_EQ(s.substr(0, 6), "(x y y");
    EXPECT_EQ(s.substr(s.size() - 4), "y y)");
    EXPECT_EQ(prntvalu(t), s);
  }
  {
    Hand t = y;
    for (size_t i = 0; i < kDeep; ++i) t = x(t);
    std::string s = prntexpr(t);
    ASSERT_EQ(s.size(), 1 + 4 * kDeep);
    EXPECT_EQ(s.substr(0, 9), "(x (x (x ");
    EXPECT_TRUE(s.ends_with("(x y" + std::string(kDeep, ')')));
  }
  {
    Hand t = K;
    for (size_t i = 0; i < kDeep; ++i) t = t(K);
    EXPECT_EQ(prntexpr(t), std::string(kDeep + 1, 'K'));
  }
}

}  // namespace
