// Texts: flat forms of joined texts (cells written as bytes), lengths,
// elements, order, reversal, first units, list and nested forms, and joins
// that are long chains or shared many times over.
#include <gtest/gtest.h>

#include <string>

#include "front/char.h"
#include "graph/atom.h"
#include "reduce/prnt.h"
#include "values/shot.h"

namespace {

Hand leaf(std::string_view s) { return nodeleaf(s); }

std::string flat(const Hand& t) {
  std::string out;
  EXPECT_TRUE(shotflat(t.n, out));
  return out;
}

TEST(Shot, FlatFormOfJoins) {
  Hand j = leaf("[ab]")(leaf("[c]"));
  EXPECT_EQ(flat(j), "[ab[c]]");
  EXPECT_EQ(shotsize(j.n), 7u);
  // An element that is the cell of a byte is written as the byte, and counted as one.
  Hand z = leaf("[]")(leaf(cellbyte('z')));
  EXPECT_EQ(flat(z), "[z]");
  EXPECT_EQ(shotsize(z.n), 3u);
  // Joins inside joins.
  Hand deep = leaf("[x]")(leaf("[]")(leaf("[y]")));
  EXPECT_EQ(flat(deep), "[x[[y]]]");
  EXPECT_EQ(nodestrg(shotflap(deep.n)), "[x[[y]]]");
}

TEST(Shot, FrontAndLast) {
  EXPECT_EQ(nodestrg(shotfrnt(leaf("[a[[]]]").n)), "[a]");
  EXPECT_EQ(nodestrg(shotlast(leaf("[a[[]]]").n)), "[[]]");
  EXPECT_EQ(nodestrg(shotlast(leaf("[ab]").n)), cellbyte('b'));
  Hand j = leaf("[ab]")(leaf("[c]"));
  EXPECT_EQ(shotfrnt(j.n), handfunc(j));
  EXPECT_EQ(shotlast(j.n), handargu(j));
  EXPECT_TRUE(shotleaf(leaf("[]").n));
  EXPECT_FALSE(shotleaf(j.n));
}

TEST(Shot, OrderReversalUnits) {
  EXPECT_LT(shotcomp("ab", "b"), 0);
  EXPECT_LT(shotcomp("ab", "abc"), 0);
  EXPECT_GT(shotcomp("b", "ab"), 0);
  EXPECT_GT(shotcomp("\xff", "a"), 0);  // bytes compare unsigned
  EXPECT_EQ(shotflip("ab[cd]e"), "e[cd]ba");
  EXPECT_EQ(shotunit("[]"), '!');
  EXPECT_EQ(shotunit("[[q]x]"), '[');
  EXPECT_EQ(shotunit("[[x]]"), '!');
  EXPECT_EQ(shotunit("[ab]"), 'a');
  EXPECT_TRUE(shotbals("a[b[]]c"));
  EXPECT_FALSE(shotbals("ab]c"));
  EXPECT_FALSE(shotbals("[ab"));
}

TEST(Shot, ListForms) {
  EXPECT_EQ(nodestrg(shotlist(leaf("[]").n)), "K");
  EXPECT_EQ(prntvalu(shotlist(leaf("[[]]").n)), "JKK");
  EXPECT_EQ(prntvalu(shotlist(leaf("[[][[]]]").n)), "(J JKK JKK)");
  // A byte stands for its cell; the joined form gives the same list.
  Hand a = shotlist(leaf("[a]").n);
  EXPECT_EQ(prntvalu(a), prntvalu(shotlist(leaf("[]")(leaf(cellbyte('a'))).n)));
  EXPECT_EQ(nodestrg(handargu(handfunc(a))), "K");
  EXPECT_EQ(prntvalu(handargu(a)), prntvalu(shotlist(leaf(cellbyte('a')).n)));
}

TEST(Shot, NestedForm) {
  EXPECT_EQ(nodestrg(shotnest(leaf("[]").n)), "[]");
  Hand n = shotnest(leaf("[[]ab]").n);
  EXPECT_EQ(nodestrg(handargu(n)), cellbyte('b'));
  EXPECT_EQ(nodestrg(handargu(handfunc(n))), cellbyte('a'));
  EXPECT_EQ(nodestrg(handfunc(handfunc(n))), "[[]]");
  EXPECT_EQ(nodestrg(shotnest(leaf("[a[]]").n)), "[a[]]");
}

TEST(Shot, LongChainsAndSharedJoins) {
  // 200000 joins in a row: every walk keeps its own stack.
  Hand t = leaf("[]");
  for (int i = 0; i < 200000; ++i) t = t(leaf("[x]"));
  EXPECT_EQ(shotsize(t.n), 2u + 200000u * 3);
  std::string out = flat(t);
  EXPECT_EQ(out.substr(0, 7), "[[x][x]");
  Hand list = shotlist(t.n);
  EXPECT_TRUE(handappl(list));
  // A join of itself 70 times over: 2^70 elements, measured by visiting each
  // node once, and too large to write out.
  Hand s = leaf("[ab]");
  for (int i = 0; i < 70; ++i) s = s(s);
  EXPECT_EQ(shotsize(s.n), UINT64_MAX);
  std::string none;
  EXPECT_FALSE(shotflat(s.n, none));
  EXPECT_EQ(nodestrg(shotflap(s.n)), "Z");
  EXPECT_TRUE(handappl(shotlist(s.n)));  // shared parts stay shared in the list form
}

}  // namespace
