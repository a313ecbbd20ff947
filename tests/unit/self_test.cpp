// Expression analysis: arities with their saturation, variable sets, the work
// mark, text literals and the node kinds, on trees built by the parser.
#include <gtest/gtest.h>

#include <string>

#include "front/pars.h"
#include "link/load.h"
#include "reduce/self.h"

namespace {

struct SelfTest : ::testing::Test {
  // Every test parses against the loader's tables, and one test writes a definition into oath, so
  // the loader is set up afresh each time.
  void SetUp() override { loadinit(); }
};

Hand leaf(const char* t) { return nodecstr(t); }

// Turns each letter into one bit of a variable set, with 'a' as bit 0; for example "cq" gives bits
// 2 and 16, which is 0x10004.
uint32_t bits(const char* letters) {
  uint32_t b = 0;
  for (const char* p = letters; *p; ++p) b |= uint32_t{1} << (*p - 'a');
  return b;
}

TEST_F(SelfTest, AritiesAndValues) {
  struct Case {
    const char* text;
    int arity;
    bool done;
  };
  const Case cases[] = {
      {"K", 2, true},          {"K 1", 1, true},        {"K 1 2", 0, false},  {"K 1 2 3", -1, false},
      {"x", 11, true},         {"x 1 2 3", 11, true},  {"123", 1, true},     {"123 4", 0, false},
      {"[ab]", 1, true},       {"x\\x", 1, true},       {"S", 3, true},       {"K (S 1 2 3)", 1, false},
  };
  // An unbound variable such as "x" reads as arity 11, the unknown value, however many arguments
  // follow it. "K 1 2" is saturated at 0 and "K 1 2 3" has one surplus argument at -1; neither
  // counts as done. "K (S 1 2 3)" has arity 1 but is not done because it holds a redex.
  for (const Case& c : cases) {
    Hand t = parsexpr(c.text);
    EXPECT_EQ(selfarit(t), c.arity) << c.text;
    EXPECT_EQ(selfdone(t), c.done) << c.text;
  }
}

TEST_F(SelfTest, VariableSetsFollowBinders) {
  struct Case {
    const char* text;
    const char* free;
  };
  const Case cases[] = {
      {"a\\a b", "b"},         {"q c", "cq"},            {"a\\b\\a c", "c"},
      {"K (x\\y) z", "yz"},    {"n{5}n*2", ""},          {"n{m}n*q", "mq"},
      {"[xyz] a", "a"},        {"17", ""},
  };
  // Binders remove their variable: "n{5}n*2" binds n and leaves nothing free, while the bracketed
  // text in "[xyz] a" adds no variables.
  for (const Case& c : cases) EXPECT_EQ(selfvars(parsexpr(c.text)), bits(c.free)) << c.text;
}

TEST_F(SelfTest, LambdaNodesNeverNeedWork) {
  Hand lambda = parsexpr("a\\a b");
  EXPECT_EQ(selfarit(lambda), 1);
  EXPECT_FALSE(selfneed(lambda));
  EXPECT_EQ(selfkind(lambda.n), 'u');
  EXPECT_EQ(selfkind(parsexpr("n{5}n").n), 'i');
  EXPECT_EQ(selfkind(parsexpr("K 1 2").n), 'o');
  EXPECT_TRUE(selfneed(parsexpr("K (K 1 2)")));
}

TEST_F(SelfTest, TextLiteralsJoinWithTheirLengths) {
  // Calling a Hand applies it, so this joins two text literals into one application.
  Hand joined = leaf("[ab]")(leaf("[c]"));
  EXPECT_TRUE(selflitr(joined));
  EXPECT_EQ(selfarit(joined), 1);
  EXPECT_TRUE(selfdone(joined));
  EXPECT_EQ(selfvars(joined), 0u);
  // 7 is the length of the joined flat form "[ab[c]]"; 0 stands for an unknown length.
  EXPECT_EQ(nodecach(joined.n), 7u);
  EXPECT_FALSE(nodemark(joined.n));
  // A long, uncached part leaves the joined length unknown.
  Hand big = nodeleaf("[" + std::string(70000, 'a') + "]");
  Hand joined2 = big(leaf("[c]"));
  EXPECT_TRUE(selflitr(joined2));
  EXPECT_EQ(nodecach(joined2.n), 0u);
}

TEST_F(SelfTest, AritiesSaturate) {
  // Sixty surplus arguments stop at -51 (-52 would read as "not analysed").
  Hand t = leaf("K");
  // K takes two arguments, so 62 applications leave 60 surplus, which is more than the floor
  // allows.
  for (int i = 0; i < 62; ++i) t = t(leaf("1"));
  EXPECT_EQ(selfarit(t), -51);
  // More than eleven parameters read as unknown.
  oath["many"] = parsexpr("a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\a");
  // The definition has twelve parameters, a through l.
  EXPECT_EQ(selfarit(leaf("many")), 11);
}

TEST_F(SelfTest, NativeHeads) {
  EXPECT_TRUE(selfnatv(parsexpr("K 1 2").n));
  // Built by applying the leaf directly rather than by parsing text.
  EXPECT_TRUE(selfnatv(leaf("&")(leaf("1")).n));
  EXPECT_FALSE(selfnatv(parsexpr("S 1 2").n));
  // A bracketed text literal in head position is a value, not the K combinator.
  EXPECT_FALSE(selfnatv(parsexpr("[K] 1").n));
}

TEST_F(SelfTest, DeepTreesAnalyseWithoutHostRecursion) {
  Hand left = leaf("K");
  // A left spine a million applications deep would exhaust the host stack if the analysis recursed
  // over it; its arity saturates at -51 as above.
  for (int i = 0; i < 1'000'000; ++i) left = left(leaf("1"));
  EXPECT_EQ(selfarit(left), -51);
  Hand right = leaf("1");
  for (int i = 0; i < 1'000'000; ++i) right = leaf("I")(right);
  EXPECT_TRUE(selfneed(right));
}

}  // namespace
