// The bracket check and the expression parser: the exact error messages, the
// trees of the twelve levels, commas that no rule cuts, and inputs deep or long
// enough to expose host recursion or work that grows faster than the text.
#include "front/pars.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "front/text.h"

namespace {

// A tree as nested parentheses: a leaf is its text, an application "(f a)".
std::string treetext(const Hand& tree) {
  // An explicit work stack takes the place of recursion, so the deep trees of the later tests
  // print without host recursion.
  struct Step {
    Node* n;  // null: append `c`
    char c;
  };
  std::string out;
  std::vector<Step> work = {{tree.n, 0}};
  while (!work.empty()) {
    Step s = work.back();
    work.pop_back();
    if (!s.n) {
      out.push_back(s.c);
    } else if (nodegetu(s.n)) {
      out += nodeview(s.n);
    } else {
      // The pushes run in reverse: the function pops first, then the space, the argument and the
      // closing parenthesis, giving (f a).
      out.push_back('(');
      work.push_back({nullptr, ')'});
      work.push_back({nodeargu(s.n), 0});
      work.push_back({nullptr, ' '});
      work.push_back({nodefunc(s.n), 0});
    }
  }
  return out;
}

// Reserves the final size once, because the ten-megabyte program and the million-byte chains are
// built with this.
std::string repeat(std::string_view s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// The shared tail of every comma message; the Comma[...] tag before it changes with the site.
const char* const COMMA_WHY = "Comma encountered in parenthesization which is not a call list.";

// Rows give the raw text, the offset parsbrak must report and the exact message. A mismatch is
// reported at the open bracket, and the message names the closing byte and its place. g (a,b) and
// x+(a,b) fail, while (x)(a,b), [x](a,b), x!(a,b) and g(a,b) pass. Brackets inside a [ ] literal
// are not matched.
TEST(Pars, BracketCheck) {
  struct Case {
    std::string raw;
    int64_t site;  // -1: accepted
    std::string mesg;
  };
  const std::vector<Case> cases = {
      {")", 0, "Match[,,,,,]Left dangling parenthesis."},
      {"ab}", 2, "Match[,,,,a]Left dangling wing."},
      {"(]", 0, "Match[,,,,,]Doesn't fit ']' at [,,,,_]."},
      {"a{(b})", 2, "Match[,,,,a]Doesn't fit '}' at [,,,,c]."},
      {"g(x", 1, "Match[,,,,_]Right dangling parenthesis."},
      {"[ab", 0, "Match[,,,,,]Right dangling bracket."},
      {"{[x](", 4, "Match[,,,,c]Right dangling parenthesis."},  // the innermost open bracket
      {"[(]", -1, ""},
      {"[a]]", 3, "Match[,,,,b]Left dangling bracket."},
      {"g(a,b)", -1, ""},
      {"g (a,b)", 4, "Comma[,,,,c]" + std::string(COMMA_WHY)},
      {"(a,b)", 2, "Comma[,,,,a]" + std::string(COMMA_WHY)},
      {"x+(a,b)", 4, "Comma[,,,,c]" + std::string(COMMA_WHY)},
      {"(a,b,c)", 2, "Comma[,,,,a]" + std::string(COMMA_WHY)},  // the group's leftmost comma
      {"((a,b),c)", 6, "Comma[,,,,e]" + std::string(COMMA_WHY)},
      {"f(x,(a,b))", 6, "Comma[,,,,e]" + std::string(COMMA_WHY)},
      {"f(x,\n(a))", -1, ""},
      {"{a,b}", -1, ""},
      {"[a,b]", -1, ""},
      {"a,b,", -1, ""},
      {"f(a{b,c},d)", -1, ""},
      {"(x)(a,b)", -1, ""},
      {"[x](a,b)", -1, ""},
      {"((a,b))", -1, ""},  // the inner group follows "(": left to the parser
      {"x!(a,b)", -1, ""},
      {"([,])+[)](a,b)", -1, ""},
      {"x+(a,[)],b)", 4, "Comma[,,,,c]" + std::string(COMMA_WHY)},  // the literal is passed whole
  };
  // The streamed message is evaluated only when the expectation fails, so fail->mesg is read only
  // when a failure is present.
  for (const Case& c : cases) {
    std::optional<ParsFail> fail = parsbrak(c.raw, 0);
    if (c.site < 0) {
      EXPECT_FALSE(fail) << c.raw << ": " << fail->mesg;
      continue;
    }
    ASSERT_TRUE(fail) << c.raw;
    EXPECT_EQ(fail->site, c.site) << c.raw;
    EXPECT_EQ(fail->mesg, c.mesg) << c.raw;
  }
}

// The second argument is added to each reported site, and the message tag follows the shifted
// site: a(] at base 64 reports 65, the open bracket's place.
TEST(Pars, BracketCheckAddsTheBaseOffset) {
  std::optional<ParsFail> fail = parsbrak(")", 12);
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->site, 12);
  EXPECT_EQ(fail->mesg, "Match[,,,,k]Left dangling parenthesis.");
  fail = parsbrak("a(]", 64);
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->site, 65);
  EXPECT_EQ(fail->mesg, "Match[,,,__]Doesn't fit ']' at [,,,_a].");
}

// Each row pairs normalized text with the tree printed by treetext. The leaf } stands for each
// empty operand, as in g() and a+. x-y-z, a*b/c, a?b?c and a:b.c group to the left; x^y^z, x&y&z
// and a;b;c nest to the right. Lines joined by newlines apply each later line to the earlier one.
TEST(Pars, Trees) {
  struct Case {
    std::string norm, tree;
  };
  const std::vector<Case> cases = {
      // adjacency and tokens
      {"a b(c)", "(a (b c))"},
      {"a c b(c)", "((a c) (b c))"},
      {"12ab", "(12 ab)"},
      {"a1", "(a 1)"},
      {"_x1", "(_x 1)"},
      {"Vb", "(V b)"},
      {"BKK", "((B K) K)"},
      {"aS", "(a S)"},
      {"g(x,y)", "((g x) y)"},
      {"g()", "(g })"},
      {"(f)(x,y)", "((f x) y)"},
      {"(a+b)*c", "((* ((+ a) b)) c)"},
      {"[x](y)", "([x] y)"},
      {"[x]y[z]", "(([x] y) [z])"},
      {"", "}"},
      // binary levels and their nesting
      {"x+y*z", "((+ x) ((* y) z))"},
      {"x-y-z", "((- ((- x) y)) z)"},
      {"x^y^z", "((^ x) ((^ y) z))"},
      {"x&y&z", "((& x) ((& y) z))"},
      {"a=b<c", "((= a) ((< b) c))"},
      {"a:b.c", "((. ((: a) b)) c)"},
      {"a*b/c", "((/ ((* a) b)) c)"},
      {"a?b?c", "((? ((? a) b)) c)"},
      {"a@b c", "(((@ a) b) c)"},
      {"g x+1", "(g ((+ x) 1))"},
      {"a\nb\nc", "(c (b a))"},
      {"a;b;c", "((; a) ((; b) c))"},
      {"a+", "((+ a) })"},
      // lambdas and wings
      {"x\\y\\x", "((\\ x) ((\\ y) x))"},
      {"\\x\\x", "((\\ }) ((\\ x) x))"},
      {"f\\x\\g x\nh", "((\\ f) ((\\ x) (h (g x))))"},
      {"a{c}b", "((({ a) c) b)"},
      {"a{p,q,r}b", "((({ a) ((, ((, p) q)) r)) b)"},
      {"a{g(p,q),r}b", "((({ a) ((, ((g p) q)) r)) b)"},
      {"a{}", "((({ a) }) })"},
      {"{x}\\y", "((({ }) x) ((\\ }) y))"},
      // tight operators
      {"!x", "(! x)"},
      {"x!", "(! x)"},
      {"x~y", "(x (~ y))"},
      {"x!~", "(~ (! x))"},
      {"!~x", "(! (~ x))"},
      {"!!!", "(! (! (! })))"},
      {"a~~b", "(a (~ (~ b)))"},
      {"a~b!c", "((a (~ b)) (! c))"},
      {"f(a~b)$", "($ (f (a (~ b))))"},
      {"a(~b)!c", "((a (~ b)) (! c))"},
      {"a[~]!c", "((a [~]) (! c))"},
      // literals and odd bytes
      {std::string("[a\nb\0c]", 7), "[ab\nc]"},
      {std::string("a\0", 2), "(a \n)"},
      {"A\x80\x01z", "(((A \x80) \x01) z)"},
  };
  // The failure message wraps the input in brackets, so an empty text still shows.
  for (const Case& c : cases) EXPECT_EQ(treetext(parsexpr(c.norm)), c.tree) << "[" << c.norm << "]";
}

// parsprog returns no value on success and fills segs with one tree per piece; comma is the offset
// of the comma that opens the piece, or -1 for the first. In main,f\x\x,,g(a,b) the splitting
// commas sit at 4, 10 and 11, the empty piece parses to }, and the commas of the call g(a,b) do
// not split.
TEST(Pars, ProgramPieces) {
  std::vector<ParsSegm> segs;
  ASSERT_FALSE(parsprog("main,f\\x\\x,,g(a,b)", segs));
  struct Want {
    int64_t comma;
    std::string tree;
  };
  const std::vector<Want> want = {{-1, "main"}, {4, "((\\ f) ((\\ x) x))"}, {10, "}"}, {11, "((g a) b)"}};
  ASSERT_EQ(segs.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(segs[i].comma, want[i].comma) << i;
    EXPECT_EQ(treetext(segs[i].tree), want[i].tree) << i;
  }
  // The same vector is passed again and ends up holding one piece, so parsprog discards what segs
  // held before. An empty program still yields one empty tree.
  ASSERT_FALSE(parsprog("", segs));
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(treetext(segs[0].tree), "}");
}

// A comma inside a parenthesised expression (one that is no call list) is
// reported at the leftmost such comma of the program.
TEST(Pars, CommaThatNoRuleCuts) {
  // parsbrak lets each row pass, yet parsprog returns a comma offset and leaves segs empty. In
  // main,y!(A,B) that comma sits at 9, after the nine bytes m a i n , y ! ( A.
  struct Case {
    std::string norm;
    int64_t site;
  };
  const std::vector<Case> cases = {
      {"((a,b))", 3},     {"x!(a,b)", 4},     {"{(a,b)}", 3},           {"main,y!(A,B)", 9},
      {"x!((a,b),c)", 5}, {"x!(a,f(b,c))", 4}, {"a,f!(p,q)+g!(r,s)", 6}, {"(((A,B)))", 4},
      {"(f)!(x,y,z)", 6}, {"k{a,b,x!(c,d)}", 10},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(parsbrak(c.norm, 0)) << c.norm;  // the bracket check lets each of them pass
    std::vector<ParsSegm> segs;
    std::optional<int64_t> comma = parsprog(c.norm, segs);
    ASSERT_TRUE(comma) << c.norm;
    EXPECT_EQ(*comma, c.site) << c.norm;
    EXPECT_TRUE(segs.empty());
  }
}

// parsexpr expects text in which every comma has already been cut. Given such a comma, it stops on
// an assertion whose text matches cstrlone(u), with the parentheses escaped for the regular
// expression.
TEST(ParsDeathTest, ParsexprAssertsOnAnUncutComma) {
  EXPECT_DEATH(parsexpr("x!(A,B)"), "cstrlone\\(u\\)");
  EXPECT_DEATH(parsexpr("a,b"), "cstrlone\\(u\\)");
}

// Deep nesting, long operator chains and a large program: each must pass the
// bracket check and parse in linear time without deep host recursion.
TEST(Pars, DeepAndLongInputs) {
  // deep sets the nesting at 100000 levels and many sets the million-long flat chains. Each input
  // passes parsbrak and is normalized by textnorm before parsprog, and it must give a single
  // piece.
  const size_t deep = 100000, many = 1000000;
  struct Case {
    const char* name;
    std::string raw, tree;
  };
  // Grouping parentheses leave no node, so 100000 of them around x print as x. The infix chain
  // needs one more closing parenthesis than it has ~, for the outer (a application.
  const std::vector<Case> cases = {
      {"parentheses", repeat("(", deep) + "x" + repeat(")", deep), "x"},
      {"calls", repeat("g(", deep) + "x" + repeat(")", deep), repeat("(g ", deep) + "x" + repeat(")", deep)},
      {"sums", repeat("(a+", deep) + "b" + repeat(")", deep), repeat("((+ a) ", deep) + "b" + repeat(")", deep)},
      {"wings", repeat("{", deep) + repeat("}", deep), repeat("((({ }) ", deep) + "}" + repeat(") })", deep)},
      {"literal", repeat("[", deep) + repeat("]", deep), repeat("[", deep) + repeat("]", deep)},
      {"prefix", repeat("!", many) + "x", repeat("(! ", many) + "x" + repeat(")", many)},
      {"postfix", "x" + repeat("~", many), repeat("(~ ", many) + "x" + repeat(")", many)},
      {"infix", "a" + repeat("~", many) + "b", "(a " + repeat("(~ ", many) + "b" + repeat(")", many + 1)},
      {"lambdas", repeat("x\\", deep) + "x", repeat("((\\ x) ", deep) + "x" + repeat(")", deep)},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(parsbrak(c.raw, 0)) << c.name;
    std::vector<ParsSegm> segs;
    ASSERT_FALSE(parsprog(textnorm(c.raw), segs)) << c.name;
    ASSERT_EQ(segs.size(), 1u) << c.name;
    EXPECT_EQ(treetext(segs[0].tree), c.tree) << c.name;
  }
}

// With one closing parenthesis short, the only bracket still open is the outermost, at offset 0.
// In the second input the comma sits after 100000 open parentheses and the a, at offset deep + 1.
TEST(Pars, DeepErrorsAreFound) {
  const size_t deep = 100000;
  std::optional<ParsFail> fail = parsbrak(repeat("(", deep) + "x" + repeat(")", deep - 1), 0);
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->site, 0);
  EXPECT_EQ(fail->mesg, "Match[,,,,,]Right dangling parenthesis.");

  std::string inner = repeat("(", deep) + "a,b" + repeat(")", deep);
  ASSERT_FALSE(parsbrak(inner, 0));
  std::vector<ParsSegm> segs;
  std::optional<int64_t> comma = parsprog(inner, segs);
  ASSERT_TRUE(comma);
  EXPECT_EQ(*comma, static_cast<int64_t>(deep + 1));
}

// Each def piece begins with its comma and the program begins with the four bytes of main, so
// there are count + 1 pieces and the last comma is at 4 + (count - 1) * def.size(). The commas
// inside g(x,y) and h{a,b} do not split.
TEST(Pars, TenMegabyteProgram) {
  const std::string_view def = ",f\\x\\y\\g(x,y)+[a lit] 12*h{a,b}c!~d\n(k x)";
  const size_t count = (10u << 20) / def.size();
  std::string raw = "main" + repeat(def, count);
  ASSERT_FALSE(parsbrak(raw, 0));
  std::vector<ParsSegm> segs;
  ASSERT_FALSE(parsprog(textnorm(raw), segs));
  ASSERT_EQ(segs.size(), count + 1);
  EXPECT_EQ(treetext(segs[count].tree),
            "((\\ f) ((\\ x) ((\\ y) ((({ (((+ ((g x) y)) [a lit]) ((* 12) h))) ((, a) b)) ((k x) (c (! (~ d))))))))");
  EXPECT_EQ(segs[count].comma, static_cast<int64_t>(4 + (count - 1) * def.size()));
}

}  // namespace
