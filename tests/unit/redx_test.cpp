// The reducer's shortcuts (direct combinator rules, builtin wrappers, gathered
// calls, native values taking their arguments from frames, prepared calls of
// definitions) must give exactly what the rules they stand for give. Random
// terminating programs run every way and must end with the same report and
// the same result.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "link/load.h"
#include "reduce/loop.h"
#include "reduce/prnt.h"
#include "reduce/redx.h"

namespace {

// Definitions that calls reach, among them bodies of every shape a call plan
// meets: a root spine taken off into frames (pick), a parameter in function
// position (apply), binders that shadow a parameter (shad, wng), a repeated
// binder (dup), a body deeper than substitution's recursion (deep), and calls
// gathered from a body with builtin calls for arguments: after a condition
// (loop), at the body's root with a call in between (tail), and with every
// argument a value at once (root).
const std::string kLibrary =
    ",\npick\\a\\b\\c\\(a<b)(b-c)(c*a)"
    ",\napply\\f\\a\\f a"
    ",\nshad\\a\\b\\(a\\a+b) (b*2)"
    ",\nwng\\a\\b\\(a{b+1}a*b)"
    ",\ndup\\a\\a\\a+1"
    ",\ndeep\\a\\" + [] {
      std::string s;
      for (int i = 0; i < 300; ++i) s += "(a+";
      return s + "0" + std::string(300, ')');
    }() + ",\nfact\\n\\(n<1)1(n*fact(n-1))"
    ",\nfib\\k\\(k<2)1(fib(k-1)+fib(k-2))"
    ",\nmake\\n\\(n<1)K(J n (make(n-1)))"
    ",\nlen\\l\\l 0 (h\\t\\1+len(t))"
    ",\nsum\\l\\l 0 (h\\t\\h+sum(t))"
    ",\ntwice\\f\\x\\f(f x)"
    ",\nseven()\\3+4"
    ",\nnine\\3*3"
    ",\nloop\\a\\n\\(n<1)a(loop(a+1,n-1))"
    ",\ntail\\a\\b\\pick(a+1,fact(b%4),b-a)"
    ",\nroot\\a\\b\\loop(a/b,b%5)";

// Integer-valued expressions that always terminate, over the variables in scope.
struct Gen {
  std::mt19937 rng;
  std::string vars;

  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  std::string small() {
    int v = pick(12);
    return pick(4) == 0 ? "0" + std::to_string(v + 1) : std::to_string(v);
  }

  std::string fresh() {
    for (char c = 'a'; c <= 'z'; ++c)
      if (vars.find(c) == std::string::npos && c != 'n' && c != 'k' && c != 'l' && c != 'h' && c != 't' &&
          c != 'f' && c != 'x')
        return std::string(1, c);
    return "";
  }

  std::string bound(int depth, const std::string& v) {
    vars += v;
    std::string body = expr(depth);
    vars.pop_back();
    return body;
  }

  std::string expr(int depth) {
    if (depth <= 0) {
      if (!vars.empty() && pick(2)) return std::string(1, vars[pick(static_cast<int>(vars.size()))]);
      return small();
    }
    int d = depth - 1;
    std::string v = fresh();
    switch (pick(30)) {
      case 0: return "(" + expr(d) + "+" + expr(d) + ")";
      case 1: return "(" + expr(d) + "-" + expr(d) + ")";
      case 2: return "(" + expr(d) + "*" + expr(d) + ")";
      case 3: return "(" + expr(d) + "/" + expr(d) + ")";
      case 4: return "(" + expr(d) + "%" + expr(d) + ")";
      case 5: return "((" + expr(d) + "<" + expr(d) + ")" + expr(d) + " " + expr(d) + ")";
      case 6: return "((" + expr(d) + "=" + expr(d) + ")" + expr(d) + " " + expr(d) + ")";
      case 7: return "(($" + expr(d) + ")" + expr(d) + " " + expr(d) + ")";
      case 8: return v.empty() ? small() : "((" + v + "\\" + bound(d, v) + ")" + expr(d) + ")";
      case 9: return v.empty() ? small() : "(" + v + "{" + expr(d) + "}" + bound(d, v) + ")";
      case 10: return "(K " + expr(d) + " " + expr(d) + ")";
      case 11: return "(I " + expr(d) + ")";
      case 12: return "(B (y\\y+1) (y\\y*2) " + expr(d) + ")";
      case 13: return "(C (y\\z\\y-z) " + expr(d) + " " + expr(d) + ")";
      case 14: return "(T " + expr(d) + " (y\\y+3))";
      case 15: return "(V " + expr(d) + " " + expr(d) + (pick(2) ? " K)" : " H)");
      case 16: return "(fact(" + std::to_string(pick(8)) + "))";
      case 17: return "(fib(" + std::to_string(pick(10)) + "))";
      case 18: return "(len(make(" + std::to_string(pick(6)) + "))+sum(make(" + std::to_string(pick(6)) + ")))";
      case 19: return "(twice(y\\y*2," + expr(d) + "))";
      case 20: return "(seven+nine+~" + expr(d) + ")";
      case 21: return "(pick(" + expr(d) + "," + expr(d) + "," + expr(d) + "))";
      case 22: return "((pick " + expr(d) + ") " + expr(d) + " " + expr(d) + ")";
      case 23: return "(apply(y\\y*3," + expr(d) + ")+shad(" + expr(d) + "," + expr(d) + "))";
      case 24: return "(wng(" + expr(d) + "," + expr(d) + ")-dup(" + expr(d) + "," + expr(d) + "))";
      case 25: return "(deep(" + expr(d) + ")%1000)";
      case 26: return "(loop(" + expr(d) + "," + std::to_string(pick(6)) + "))";
      case 27: return "(tail(" + expr(d) + "," + expr(d) + "))";
      case 28: return "(root(" + expr(d) + "," + expr(d) + "))";
      default: return "((" + expr(d) + ")&(" + expr(d) + ">" + expr(d) + ")) 1 2";
    }
  }
};

struct Outcome {
  std::string type, name, mesg, result;
};

Outcome run(const std::string& program, bool slow, bool prep = true, bool gath = true) {
  redxslow = slow;
  redxprep = prep;
  redxgath = gath;
  loadinit();
  Report r = loadprog(program, 0);
  if (reptokay(r)) {
    char* argv[] = {nullptr};
    r = loopstag(argv);
  }
  redxslow = false;
  redxprep = true;
  redxgath = true;
  return {r.type, r.name, r.mesg, reptokay(r) ? prntexpr(loadfetc()) : ""};
}

TEST(Redx, ShortcutsAgreeWithTheRules) {
  Gen gen{std::mt19937(20261212), ""};
  int results = 0;
  for (int i = 0; i < 400; ++i) {
    std::string program = "x\\" + gen.expr(1 + i % 5) + kLibrary;
    Outcome fast = run(program, false);
    // the long way: every shortcut off, calls substituting into whole bodies,
    // and plans without gathering calls from their bodies
    for (Outcome other : {run(program, true, false), run(program, false, false), run(program, true, true),
                          run(program, false, true, false)}) {
      EXPECT_EQ(fast.type, other.type) << program;
      EXPECT_EQ(fast.name, other.name) << program;
      EXPECT_EQ(fast.mesg, other.mesg) << program;
      EXPECT_EQ(fast.result, other.result) << program;
    }
    results += fast.type == "Empty";
  }
  // Most programs end in an integer; the rest in "Range" (a division by zero, a dyad).
  EXPECT_GT(results, 200);
}

TEST(Redx, RedefinedCombinatorsLoseTheirShortcut) {
  // K and + defined anew: the direct rules must step aside.
  const char* program = "x\\K 1 2+3,\nK\\a\\b\\b,\n[+]\\a\\b\\a*b";
  Outcome fast = run(program, false);
  EXPECT_EQ(fast.type, "Empty");
  EXPECT_EQ(fast.result, "6");
  EXPECT_EQ(run(program, true).result, "6");
}

}  // namespace
