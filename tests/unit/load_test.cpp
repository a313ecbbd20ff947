// The prelude and program loading: what ends up in the definitions map, the
// builtin stubs, unshared constants, and the "Built" report.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "builtins/bltn.h"
#include "front/prel.h"
#include "link/load.h"
#include "reduce/prnt.h"

namespace {

std::string show(const Hand& h) { return prntexpr(h); }

struct LoadTest : ::testing::Test {
  void SetUp() override { loadinit(); }
};

TEST_F(LoadTest, PreludeTextAndItsFiftyDefinitions) {
  EXPECT_EQ(PREL_TEXT.size(), 641u);
  std::set<std::string> keys;
  for (const auto& [key, body] : oath) keys.insert(key);
  std::set<std::string> expected;
  for (char c = 'A'; c <= 'Z'; ++c) expected.insert(std::string(1, c));
  for (char c : std::string("\\{&|<>=#+-*/%^$~@.;?:'\"!")) expected.insert(std::string(1, c));
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(keys.size(), 50u);
}

TEST_F(LoadTest, PreludeBodiesAsParsed) {
  struct Case {
    const char* key;
    const char* body;
  };
  const Case cases[] = {
      {"$", "(\\p (buck p))"},              // the spaces after the backslash are gone
      {"@", "T"},                           // no parameters: the bare body
      {"!", "VHK"},
      {"E", "(\\a (\\b (\\c (\\d (\\e (a b (c d e)))))))"},  // "c(d,e)" is a call list
      {"S", "(\\a (\\b (\\c (a c (b c)))))"},
      {"+", "(\\q (\\r (plus q r)))"},
  };
  for (const Case& c : cases) EXPECT_EQ(show(oath.at(c.key)), c.body) << c.key;
}

TEST_F(LoadTest, ProgramDefinitionsStubsAndEntry) {
  Report r = loadprog("main,\nmain\\x\\7,\n[+]\\a\\b\\a,\nplus\\a\\a,\nval\\1,\nval\\2,\nonce()\\3,\nAb\\1,\n[ab]\\2,\njunk", 0);
  ASSERT_TRUE(reptokay(r)) << r.mesg;
  EXPECT_EQ(show(oath.at("")), "main");
  EXPECT_EQ(show(oath.at("main")), "(\\x 7)");
  EXPECT_EQ(show(oath.at("+")), "(\\a (\\b a))");    // a prelude operator defined again
  EXPECT_EQ(show(oath.at("plus")), "(\\a a)");        // a builtin's stub replaced
  EXPECT_EQ(show(oath.at("val")), "2");               // the later definition wins
  EXPECT_EQ(show(oath.at("once")), "I3");             // unshared: behind "I", flagged 1
  EXPECT_EQ(bike.at("once"), 1);
  EXPECT_EQ(oath.count("Ab") + oath.count("[ab]") + oath.count("ab") + oath.count("junk"), 0u);
  // Every other builtin has its stub: arity lambda nodes around "Z".
  EXPECT_EQ(show(oath.at("less")), "(\\a (\\b Z))");
  EXPECT_EQ(show(oath.at("rand")), "Z");
  EXPECT_EQ(bltntabl().size(), 224u);
}

TEST_F(LoadTest, LaterPlainDefinitionDropsTheUnsharedFlag) {
  ASSERT_TRUE(reptokay(loadprog("0,\nonce()\\3,\nonce\\4", 0)));
  EXPECT_EQ(show(oath.at("once")), "4");
  EXPECT_EQ(bike.count("once"), 0u);
}

TEST_F(LoadTest, BuiltReportsTheProtectedKeys) {
  struct Case {
    const char* text;
    const char* mesg;
    int64_t site;
  };
  const Case cases[] = {
      {"0,\n[\\]\\a\\a", "Built in function [\\] cannot be re-defined.", 2},
      {"some more,[{]\\a\\Z", "Built in function [{] cannot be re-defined.", 10},
      // Positions count in the normalised text: the leading blank line is gone.
      {"\n\n  abcdefgh ,[{]\\a\\Z", "Built in function [{] cannot be re-defined.", 9},
  };
  for (const Case& c : cases) {
    loadinit();
    Report r = loadprog(c.text, 0);
    EXPECT_EQ(r.type, "Built") << c.text;
    EXPECT_EQ(r.mesg, c.mesg) << c.text;
    EXPECT_EQ(r.site, c.site) << c.text;
    EXPECT_EQ(r.name, "") << c.text;
  }
}

TEST_F(LoadTest, BracketReportsLeaveTheMapAlone) {
  Report r = loadprog("x\\g(a", 0);
  EXPECT_EQ(r.type, "Match");
  EXPECT_EQ(r.mesg, "Match[,,,,b]Right dangling parenthesis.");
  EXPECT_EQ(r.site, 3);
  EXPECT_EQ(oath.count(""), 0u);
  EXPECT_EQ(oath.count("plus"), 0u);
}

TEST_F(LoadTest, FetchReturnsTheEntry) {
  ASSERT_TRUE(reptokay(loadprog("x\\0", 0)));
  oath[""] = nodecstr("42");
  EXPECT_EQ(nodeview(loadfetc()), "42");
}

}  // namespace
