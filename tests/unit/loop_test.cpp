// The run stage and the constant rules, seen through the definitions map: a
// shared constant's value replaces its body once, an unshared one is left to
// be evaluated at every use, and the result replaces the entry.
#include <gtest/gtest.h>

#include <string>

#include "link/load.h"
#include "reduce/loop.h"
#include "reduce/prnt.h"

namespace {

Report run(const char* text) {
  loadinit();
  Report r = loadprog(text, 0);
  if (!reptokay(r)) return r;
  char* argv[] = {nullptr};
  return loopstag(argv);
}

TEST(Loop, SharedConstantKeepsItsValue) {
  ASSERT_TRUE(reptokay(run("x\\nine+nine,\nnine\\3^2")));
  EXPECT_EQ(prntexpr(oath.at("nine")), "9");
  EXPECT_EQ(bike.at("nine"), 1);
  EXPECT_EQ(prntexpr(loadfetc()), "18");
}

TEST(Loop, UnsharedConstantKeepsItsBody) {
  ASSERT_TRUE(reptokay(run("x\\nine+nine,\nnine()\\3^2")));
  EXPECT_EQ(prntexpr(oath.at("nine")), "(I (^3 2))");
  EXPECT_EQ(bike.at("nine"), 1);
}

TEST(Loop, ConstantLambdaIsStoredBehindI) {
  ASSERT_TRUE(reptokay(run("x\\twice 4,\ntwice\\K(a\\a*2)0")));
  EXPECT_EQ(prntexpr(oath.at("twice")), "(I (\\a (*a 2)))");
  EXPECT_EQ(prntexpr(loadfetc()), "8");
}

TEST(Loop, ConstantNeedingItselfGetsItsCycleMarker) {
  Report r = run("x\\again,\nagain\\again");
  EXPECT_EQ(r.type, "Cycle");
  EXPECT_EQ(r.name, "again");
  EXPECT_EQ(r.mesg, "Cycle detected on function [again].");
}

TEST(Loop, EvaluateLeavesValuesAlone) {
  run("x\\0");
  Hand k = nodecstr("K");
  Hand one = nodecstr("1");
  Hand partial = k(one);
  EXPECT_TRUE(loopeval(partial) == partial);  // a value is its own value, not a copy
}

}  // namespace
