// The whole-program checks: one table of programs and the exact report each
// gets, the referrer rules of reachability, what survives it, and programs too
// deep or too large for a careless pass.
#include "link/chck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/atom.h"
#include "link/load.h"

namespace {

Report checked(const std::string& program) {
  loadinit();
  Report load = loadprog(program, 0);
  EXPECT_TRUE(reptokay(load)) << load.mesg;
  return chckprog();
}

// "f\\" followed by `count` distinct parameter names and a body.
std::string params(const std::string& name, int count, bool letters) {
  std::string text = name + "\\";
  for (int i = 0; i < count; ++i) {
    if (letters) {
      text += static_cast<char>('a' + i);
    } else {
      text += {'n', static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)};
    }
    text += "\\";
  }
  return text + "0";
}

TEST(ChckProg, ReportsByType) {
  struct Case {
    std::string program;
    std::string type, name, mesg;
  };
  const std::vector<Case> cases = {
      {"main, main\\x\\0", "Empty", "", ""},
      {"1+2", "Empty", "", ""},
      {"foo", "Alive", "foo", "Alive [foo] referenced by [TOP] but not defined."},
      {"main, main\\x\\foo x", "Alive", "foo", "Alive [foo] referenced by [main] but not defined."},
      // Pending from the entry and referred to again by fn: fn becomes the referrer.
      {"fn zz, fn\\x\\zz x", "Alive", "zz", "Alive [zz] referenced by [fn] but not defined."},
      {"zz yy", "Alive", "yy", "Alive [yy] referenced by [TOP] but not defined."},
      // Unreachable definitions are dropped before anything looks at them.
      {"0, fn\\x\\nowhere", "Empty", "", ""},
      {"fn, " + params("fn", 10, true), "Empty", "", ""},
      {"fn, " + params("fn", 11, true), "Arity", "fn", "Arity of function fn may not exceed ten."},
      {"0, " + params("fn", 11, true), "Empty", "", ""},
      // Lettering runs before reachability, on every definition.
      {"0, " + params("fn", 26, false), "Empty", "", ""},
      {"0, " + params("fn", 27, false), "Place", "fn", "Place error in function fn."},
      {"(1 2)\\0", "Funky", "", "Funky key in expression (\\ (1 2) 0)."},
      {"fn, fn\\x\\(1 2)\\x", "Funky", "", "Funky key in expression (\\ (1 2) x) in function fn."},
      // A wing binding a pair that is not two names stays a pair, and is funky.
      {"fn, fn\\x\\(x 5){1}x", "Funky", "", "Funky key in expression ({ (x 5) 1 x) in function fn."},
      {"x", "Local", "", "Local variable x unbound."},
      {"fn, fn\\y\\x", "Local", "fn", "Local variable x unbound in function [fn]."},
      {"fn, fn\\q c", "Local", "fn", "Local variable c unbound in function [fn]."},
      // Named binders are relettered, so the pair pattern and the lambda pass.
      {"fn 1, fn\\pair\\(left right){pair}left right", "Empty", "", ""},
  };
  for (const Case& c : cases) {
    Report r = checked(c.program);
    EXPECT_EQ(r.type, c.type) << c.program;
    EXPECT_EQ(r.name, c.name) << c.program;
    EXPECT_EQ(r.mesg, c.mesg) << c.program;
    EXPECT_EQ(r.site, -1) << c.program;
  }
}

TEST(ChckProg, AliveSwapsNewlineAndZeroInTheName) {
  loadinit();
  oath.insert_or_assign("", nodeleaf("\n"));  // a single control byte is a name
  Report r = chckprog();
  EXPECT_EQ(r.type, "Alive");
  EXPECT_EQ(r.name, std::string(1, '\0'));
  EXPECT_EQ(r.mesg, std::string("Alive [") + '\0' + "] referenced by [TOP] but not defined.");
}

TEST(ChckProg, KeepsWhatTheEntryReachesAndBindsRecordDescription) {
  ASSERT_TRUE(reptokay(checked("1+2")));
  for (const char* kept : {"", "+", "plus", "\\", "{", "_", "A", "Z"}) EXPECT_TRUE(oath.contains(kept)) << kept;
  for (const char* gone : {"&", "dash", "less"}) EXPECT_FALSE(oath.contains(gone)) << gone;
  EXPECT_EQ(nodeview(oath.at("_")).size(), 284u);
  // Bodies come out interned: the "q" of "+" is the process-wide atom.
  Hand plus = oath.at("+");
  EXPECT_TRUE(handargu(handfunc(plus)) == atomleaf('q'));
}

// A 100,000-level entry (left and right nesting, a quotation and a name pair at
// the bottom) goes through every step; deep lettering is covered with the rewrites.
TEST(ChckProg, HundredThousandLevelsDeep) {
  loadinit();
  Hand brace = nodeleaf("{"), lamb = nodeleaf("\\");
  Hand body = brace(nodeleaf("p")(nodeleaf("q")), nodeleaf("`")(nodeleaf("K")),
                    lamb(nodeleaf("r"), nodeleaf("r")(nodeleaf("p"), nodeleaf("q"))));
  for (int i = 0; i < 100000; ++i) body = (i % 2 ? atomleaf('I')(std::move(body)) : std::move(body)(nodeleaf("0")));
  oath.insert_or_assign("", body);
  body = Hand();
  Report r = chckprog();
  EXPECT_EQ(r.type, "Empty") << r.mesg;
  // The same depth with an unbound variable at the bottom still gets its report.
  loadinit();
  Hand free = nodeleaf("w");
  for (int i = 0; i < 100000; ++i) free = lamb(nodeleaf("v"), std::move(free));
  oath.insert_or_assign("", atomleaf('I')(free));  // no leading lambda: not an arity error
  free = Hand();
  r = chckprog();
  EXPECT_EQ(r.mesg, "Local variable w unbound.");
}

TEST(ChckProg, TenThousandDefinitionsInOneChain) {
  // d0 calls d1 calls d2 ...; every definition is reachable.
  auto name = [](int i) {
    std::string s = "d";
    for (; i; i /= 26) s += static_cast<char>('a' + i % 26);
    return s + "_";
  };
  std::string program = name(0);
  for (int i = 0; i < 10000; ++i) {
    program += ", " + name(i) + "\\x\\y\\" + (i + 1 < 10000 ? name(i + 1) : std::string("K")) + " (x+y) [text] y";
  }
  loadinit();
  ASSERT_TRUE(reptokay(loadprog(program, 0)));
  Report r = chckprog();
  EXPECT_EQ(r.type, "Empty") << r.mesg;
  EXPECT_TRUE(oath.contains(name(9999)));
}

}  // namespace
