// The whole-program rewrites: quotation, pair patterns, binder lettering with
// its log line, leaf interning, name lists, and bodies far deeper than the
// host stack.
#include "link/tran.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/vlog.h"
#include "graph/atom.h"
#include "link/load.h"
#include "reduce/prnt.h"

namespace {

Hand leaf(std::string_view t) { return nodeleaf(t); }
Hand lamb(Hand v, Hand b) { return leaf("\\")(std::move(v), std::move(b)); }
Hand wing(Hand h, Hand v, Hand m) { return leaf("{")(std::move(h), std::move(v), std::move(m)); }

// Fully bracketed form of a small tree: leaves as their text, (f a) for applications.
std::string show(const Hand& h) {
  if (handleaf(h)) return nodestrg(h);
  return "(" + show(handfunc(h)) + " " + show(handargu(h)) + ")";
}

std::string logtext() {
  std::ifstream in(vlogpath(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What renaming appended to the log, and the body it stored under `name`.
struct Renamed {
  bool okay;
  std::string logged;
  std::string body;
};

Renamed rename(const std::string& name, const Hand& body) {
  oath.insert_or_assign(name, body);
  size_t before = logtext().size();
  bool okay = trannams(name, body);
  return {okay, logtext().substr(before), show(oath.at(name))};
}

TEST(TranQuot, QuotedExpressionBecomesTextAndValuePair) {
  Hand gx = leaf("g")(leaf("x"));
  Hand out = tranquot(leaf("`")(gx));
  EXPECT_EQ(show(out), "((V [(g x)]) (g x))");
  // Whatever follows the backquote in its leaf is dropped; inner quotes print as written.
  Hand nested = leaf("`tail")(leaf("f")(leaf("`")(leaf("y"))));
  EXPECT_EQ(show(tranquot(nested)), "((V [(f `y)]) (f ((V [y]) y)))");
  // Without a backquote the tree comes back as it was.
  Hand plain = leaf("f")(leaf("a"), leaf("b"));
  EXPECT_EQ(show(tranquot(plain)), "((f a) b)");
}

TEST(TranPair, NamePairsExpandIntoThreeWings) {
  struct Case {
    Hand tree;
    const char* want;
  };
  const std::vector<Case> cases = {
      {wing(leaf("x")(leaf("y")), leaf("v"), leaf("m")),
       "((({ y) v) ((({ x) (y K)) ((({ y) (y H)) m)))"},
      // b' is the name key: an operator name yields its operator byte.
      {wing(leaf("x")(leaf("[+]")), leaf("v"), leaf("m")),
       "((({ [+]) v) ((({ x) (+ K)) ((({ [+]) (+ H)) m)))"},
      // Not two names: left alone.
      {wing(leaf("x")(leaf("5")), leaf("v"), leaf("m")), "((({ (x 5)) v) m)"},
      {wing(leaf("x")(leaf("y")(leaf("z"))), leaf("v"), leaf("m")), "((({ (x (y z))) v) m)"},
      // Inner patterns are expanded too, bottom-up.
      {leaf("f")(wing(leaf("p")(leaf("q")), leaf("1"), leaf("q"))),
       "(f ((({ q) 1) ((({ p) (q K)) ((({ q) (q H)) q))))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show(tranpair(c.tree)), c.want) << show(c.tree);
  }
}

TEST(TranNams, LettersLogLineAndLimit) {
  // Only variable binders: nothing logged, nothing changed.
  Hand ab = lamb(leaf("a"), lamb(leaf("b"), leaf("a")(leaf("b"))));
  Renamed r = rename("f", ab);
  EXPECT_TRUE(r.okay);
  EXPECT_EQ(r.logged, "");
  EXPECT_TRUE(oath.at("f") == ab);

  // "bar" takes "a" and "foo" takes "b" (list order); "x" stays; scope is ignored,
  // so the free "foo" in the argument is replaced as well.
  Hand named = lamb(leaf("foo"), lamb(leaf("bar"), lamb(leaf("x"), leaf("foo")(leaf("bar"), leaf("x")))));
  Hand body = named(leaf("foo"));
  r = rename("g", body);
  EXPECT_TRUE(r.okay);
  EXPECT_EQ(r.logged, "First g: " + prntexpr(body) + "\n");
  EXPECT_EQ(r.body, show(lamb(leaf("b"), lamb(leaf("a"), lamb(leaf("x"), leaf("b")(leaf("a"), leaf("x")))))(leaf("b"))));

  // Letters already bound as variables are skipped; wing binders count as binders.
  Hand mixed = lamb(leaf("a"), lamb(leaf("c"), wing(leaf("pp"), leaf("a"), lamb(leaf("qq"), leaf("pp")(leaf("qq"))))));
  r = rename("h", mixed);
  EXPECT_TRUE(r.okay);
  EXPECT_EQ(r.body, show(lamb(leaf("a"), lamb(leaf("c"), wing(leaf("b"), leaf("a"), lamb(leaf("d"), leaf("b")(leaf("d"))))))));
}

TEST(TranNams, TwentySixLettersPassTwentySevenFail) {
  for (int count : {26, 27}) {
    Hand body = leaf("0");
    std::string first;
    for (int i = 0; i < count; ++i) {
      std::string name = {'n', static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)};
      body = lamb(leaf(name), std::move(body));
    }
    Renamed r = rename("many", body);
    EXPECT_EQ(r.okay, count == 26);
    EXPECT_EQ(r.logged.rfind("First many: ", 0), 0u);  // logged before the limit is tested
    if (!r.okay) {
      EXPECT_TRUE(oath.at("many") == body);
    }
  }
  // Variables and names share the 26 letters: 25 variables leave room for one name.
  Hand body = leaf("0");
  for (char c = 'a'; c < 'z'; ++c) body = lamb(leaf(std::string(1, c)), std::move(body));
  EXPECT_TRUE(trannams("some", lamb(leaf("name"), body)));
  EXPECT_EQ(show(handargu(handfunc(oath.at("some")))), "z");
  EXPECT_FALSE(trannams("some", lamb(leaf("two"), lamb(leaf("name"), body))));
}

TEST(TranIntn, EqualLeavesShareOneNode) {
  tranempt();
  Hand k1 = leaf("K"), k2 = leaf("K");
  Hand one = tranintn(leaf("f")(k1));
  Hand two = tranintn(k2(leaf("f")));
  // One-byte leaves become the process-wide atom of their byte.
  EXPECT_TRUE(handargu(one) == atomleaf('K'));
  EXPECT_TRUE(handfunc(two) == atomleaf('K'));
  EXPECT_TRUE(handfunc(one) == handargu(two));

  // The pool keeps the first node it meets; the argument part is met first.
  tranempt();
  Hand foo1 = leaf("foo"), foo2 = leaf("foo"), foo3 = leaf("foo");
  Hand app = foo1(foo2);
  Hand out = tranintn(app);
  EXPECT_TRUE(handfunc(out) == foo2);
  EXPECT_TRUE(handargu(out) == foo2);
  EXPECT_TRUE(tranintn(foo3) == foo2);
  // Applications are rebuilt even when nothing below them changes, once per
  // node: a part shared by two parents stays one shared part.
  Hand kept = tranintn(out(out));
  EXPECT_FALSE(handfunc(kept) == out);
  EXPECT_TRUE(handfunc(kept) == handargu(kept));
  EXPECT_TRUE(handfunc(handfunc(kept)) == foo2);
}

TEST(TranRefs, NameLikeLeavesOnly) {
  Hand body = leaf("plus")(leaf("x"), leaf("K"))(leaf("+"), leaf("12"))(leaf("[ab]"), leaf("{"))(
      leaf("\\"), leaf("_"))(leaf("plus"), leaf("Ab"));
  std::vector<std::string> got;
  for (std::string_view r : tranrefs(body)) got.emplace_back(r);
  EXPECT_EQ(got, (std::vector<std::string>{"+", "K", "_", "plus"}));
}

TEST(TranList, SortedWithoutDuplicates) {
  Hand list = trannone();
  for (const char* t : {"m", "b", "z", "b", "a"}) list = traninst(list, leaf(t));
  EXPECT_EQ(show(list), "(a (b (m (z ()))))");
  EXPECT_EQ(tranlong(list), 4u);
  EXPECT_EQ(tranlong(trannone()), 0u);
  EXPECT_TRUE(tranhave(list, "m"));
  EXPECT_FALSE(tranhave(list, "c"));
  EXPECT_FALSE(tranhave(list, "zz"));
  Hand other = traninst(tranlone(leaf("c")), leaf("m"));
  EXPECT_EQ(show(tranunio(list, other)), "(a (b (c (m (z ())))))");
  EXPECT_EQ(show(tranunio(trannone(), other)), "(c (m ()))");
}

// 100,000 levels through every rewrite: left-nested and right-nested chains with
// a quotation, a name pair and a named binder at the bottom.
TEST(TranDeep, HundredThousandLevels) {
  constexpr int depth = 100000;
  Hand bottom = wing(leaf("p")(leaf("q")), leaf("`")(leaf("foo")), lamb(leaf("foo"), leaf("foo")(leaf("p"))));
  Hand body = bottom;
  for (int i = 0; i < depth; ++i) body = (i % 2 ? leaf("I")(std::move(body)) : std::move(body)(leaf("K")));
  body = tranquot(body);
  body = tranpair(body);
  ASSERT_TRUE(trannams("deep", body));
  body = oath.at("deep");
  tranempt();
  body = tranintn(body);
  std::vector<std::string> refs;
  for (std::string_view r : tranrefs(body)) refs.emplace_back(r);
  EXPECT_EQ(refs, (std::vector<std::string>{"H", "I", "K", "V"}));
  // Walk down to the bottom and look at what the rewrites made of it.
  Node* n = body.n;
  for (int i = depth; i-- > 0;) n = (i % 2 ? nodeargu(n) : nodefunc(n));
  Hand want = wing(leaf("q"), leaf("V")(leaf("[foo]"), leaf("a")),
                   wing(leaf("p"), leaf("q")(leaf("K")),
                        wing(leaf("q"), leaf("q")(leaf("H")), lamb(leaf("a"), leaf("a")(leaf("p"))))));
  EXPECT_EQ(show(Hand(n)), show(want));
  oath.erase("deep");
}

}  // namespace
