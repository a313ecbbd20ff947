// Byte strings: lengths in base-64 digits, the parts a byte string unfolds
// into, the trees that stand for bytes, and the text escapes.
#include <gtest/gtest.h>

#include <string>

#include "graph/atom.h"
#include "reduce/prnt.h"
#include "values/crcl.h"

namespace {

// A byte string leaf is its length in base-64 digits inside parentheses, followed by the raw
// payload. Three bytes give "(b)abc", an empty payload gives "()", and longer payloads give longer
// digit prefixes.
TEST(Crcl, LengthDigits) {
  EXPECT_EQ(nodestrg(crclmake("abc")), "(b)abc");
  EXPECT_EQ(nodestrg(crclmake("")), "()");
  EXPECT_EQ(nodestrg(crclmake(std::string(64, 'x'))).substr(0, 4), "(_,)");
  EXPECT_EQ(nodestrg(crclmake(std::string(1000, 'x'))).substr(0, 4), "(nC)");
  std::string zeros("\0\0x\0", 4);
  // Zero bytes in the payload survive the round trip because the length, not a terminator, bounds
  // the payload.
  EXPECT_EQ(crclload(crclmake(zeros).n), zeros);
}

// Each part is the largest power of two below the length: five bytes give two four-byte parts, one
// from the start and one ending at the end.
TEST(Crcl, PartsCoverTheWhole) {
  struct Case {
    const char* payload;
    const char* front;
    const char* back;
  } cases[] = {
      {"ab", "a", "b"},
      {"abcd", "ab", "cd"},
      {"abcde", "abcd", "bcde"},  // not a power of two: the parts overlap
      {"abc", "ab", "bc"},
  };
  for (const Case& c : cases) {
    Hand s = crclmake(c.payload);
    EXPECT_EQ(crclload(crclfrnt(s.n).n), c.front) << c.payload;
    EXPECT_EQ(crclload(crclback(s.n).n), c.back) << c.payload;
  }
}

TEST(Crcl, BitTreeOfAByte) {
  EXPECT_EQ(prntvalu(crcltree(0x81)), "(V (J JIH JHH) (J JHH JHI))");
}

TEST(Crcl, ByteAndWordTrees) {
  const Hand& v = atomleaf('V');
  const Hand& k = atomleaf('K');
  const Hand& h = atomleaf('H');
  Hand b81 = v(v(v(k, h), v(h, h)), v(v(h, h), v(h, k)));
  ASSERT_TRUE(resssane(b81.n));
  EXPECT_EQ(ressbyte(b81.n), 0x81);
  EXPECT_FALSE(resssane(v(v(v(k, h), v(h, h)), v(v(h, h), v(h, atomleaf('I')))).n));
  Hand b00 = v(v(v(h, h), v(h, h)), v(v(h, h), v(h, h)));
  Hand word = v(v(v(b81, b00), v(b00, b00)), v(v(b00, b00), v(b00, b81)));
  ASSERT_TRUE(restsane(word.n));
  EXPECT_EQ(restword(word.n), 0x8100000000000081ull);
  // A lone byte tree is too shallow to pass as a word.
  EXPECT_FALSE(restsane(b81.n));
}

TEST(Crcl, TextEscapes) {
  // Inside text, '[', ']' and newline are written as [q], [r] and [p]. crclunit wraps one byte,
  // escaped the same way, as a one-element text.
  EXPECT_EQ("[" + crclescp("a[b]\n") + "]", "[a[q]b[r][p]]");
  EXPECT_EQ(nodestrg(crclunit('\n')), "[[p]]");
  EXPECT_EQ(nodestrg(crclunit('x')), "[x]");
}

}  // namespace
