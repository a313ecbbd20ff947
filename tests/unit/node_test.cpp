// The graph store: leaf forms and their length caches, counting, header
// fields, and releasing long chains without host recursion.
#include <gtest/gtest.h>

#include <string>

#include "graph/node.h"

namespace {

uint64_t facts(const Hand& h) { return h.n->head >> 56; }

TEST(Node, DefaultHandleIsTheEmptyLeaf) {
  Hand h;
  EXPECT_TRUE(handleaf(h));
  EXPECT_EQ(nodeview(h), "");
  EXPECT_EQ(nodefrst(h), 0);
}

TEST(Node, AssignAndCopyKeepCountsRight) {
  Hand a = nodecstr("abc");
  Hand b = a;
  EXPECT_EQ(nodecount(a.n), 2u);
  b = a;  // same node: nothing changes
  EXPECT_EQ(nodecount(a.n), 2u);
  Hand c = nodecstr("x");
  b = c;
  EXPECT_EQ(nodecount(a.n), 1u);
  EXPECT_EQ(nodecount(c.n), 2u);
  EXPECT_TRUE(b == c);
  EXPECT_FALSE(b == nodecstr("x"));  // identity, not equal texts
}

TEST(Node, ReleasingAnApplicationKeepsSharedParts) {
  Hand shared = nodecstr("s");
  {
    Hand app = shared(nodecstr("t"));
    EXPECT_EQ(nodecount(shared.n), 2u);
    EXPECT_TRUE(handappl(app));
    EXPECT_EQ(nodefrst(app), 0);
    EXPECT_EQ(nodeview(app), "");
    EXPECT_TRUE(handfunc(app) == shared);
  }
  EXPECT_EQ(nodecount(shared.n), 1u);
  EXPECT_EQ(nodeview(shared), "s");
}

TEST(Node, CallBuildsLeftNestedApplications) {
  Hand h = nodecstr("h"), a = nodecstr("a"), b = nodecstr("b"), c = nodecstr("c");
  Hand t = h(a, b, c);
  EXPECT_TRUE(handargu(t) == c);
  EXPECT_TRUE(handargu(handfunc(t)) == b);
  EXPECT_TRUE(handargu(handfunc(handfunc(t))) == a);
  EXPECT_TRUE(handfunc(handfunc(handfunc(t))) == h);
}

TEST(Node, LeafFormsAndLengthCaches) {
  // A real: a space and 8 raw bytes, zeros included.
  std::string real(" \x00\x01\x00\x00\x00\x00\xf0\x3f", 9);
  EXPECT_EQ(nodeview(nodeleaf(real)), real);

  // Byte string "(_k)" + 76 payload bytes (digits _ = 1, k = 12).
  std::string payload(76, '\0');
  Hand bytes = nodeleaf("(_k)" + payload);
  EXPECT_EQ(nodeview(bytes).size(), 80u);

  // Long "[" texts are born uncached and measured on first use.
  Hand text = nodeleaf("[" + std::string(69998, 'a') + "]");
  EXPECT_EQ(nodecach(text.n), 0u);
  EXPECT_EQ(nodeview(text).size(), 70000u);
  EXPECT_EQ(nodecach(text.n), 70000u);

  Hand digits = nodeleaf(std::string(65535, '7'));
  EXPECT_EQ(nodecach(digits.n), 65535u);
  EXPECT_EQ(nodeview(digits).size(), 65535u);

  Hand longdigits = nodeleaf(std::string(65536, '7'));
  EXPECT_EQ(nodecach(longdigits.n), 0u);
  EXPECT_EQ(nodeview(longdigits).size(), 65536u);
  EXPECT_EQ(nodecach(longdigits.n), 65536u);
}

TEST(Node, ArityFieldBoundsKeepMarkAndLeafBits) {
  Hand h = nodecstr("x");
  nodesetm(h.n);
  nodeseta(h.n, 11);
  EXPECT_EQ((h.n->head >> 56) & 63, 63u);
  EXPECT_EQ(facts(h) >> 6, 3u);  // mark and leaf bit untouched
  nodeseta(h.n, -52);
  EXPECT_EQ((h.n->head >> 56) & 63, 0u);
  EXPECT_EQ(facts(h) >> 6, 3u);
  EXPECT_EQ(nodearit(h.n), -52);
}

TEST(NodeDeath, BrokenInvariantsStopWithTheirText) {
  EXPECT_DEATH(handfunc(nodecstr("leaf")), "!nodegetu\\(n\\)");
  EXPECT_DEATH(nodeseta(nodecstr("x").n, 12), "s<= 11");
  EXPECT_DEATH(nodesetc(nodecstr("x").n, uint64_t{1} << 26), "s<\\(1<<26\\)");
  EXPECT_DEATH(
      {
        Hand h = nodecstr("x");
        h.n->head |= NODE_COUNT;  // as if 2^30 - 1 references were held
        Hand again = h;
      },
      "u->n");
}

TEST(Node, ReleasingTenMillionLongChainsUsesNoHostStack) {
  Hand leaf = nodecstr("x");
  {
    Hand left = leaf;
    for (int i = 0; i < 10'000'000; ++i) left = nodeappl(std::move(left), leaf);
  }
  {
    Hand right = leaf;
    for (int i = 0; i < 10'000'000; ++i) right = nodeappl(leaf, std::move(right));
  }
  EXPECT_EQ(nodecount(leaf.n), 1u);
}

}  // namespace

// A "[" text holding a zero byte can never be measured up to its terminating
// zero: it keeps its length from birth, and one too long for the cache is refused.
TEST(Node, TextsWithZeroBytesKeepTheirLength) {
  std::string text = "[" + std::string(70000, 'a') + "]";
  text[5] = '\0';
  Hand h = nodeleaf(text);
  EXPECT_EQ(nodeview(h).size(), 70002u);
  Hand g(nodeglue({text}));
  EXPECT_EQ(nodeview(g).size(), 70002u);
  std::string huge(size_t{1} << 26, 'b');
  huge[0] = '[';
  Node* fits = nodeglue({huge});
  ASSERT_NE(fits, nullptr);
  Hand keep(fits);
  huge[9] = '\0';
  EXPECT_EQ(nodeglue({huge}), nullptr);
}
