// The character table, tree numbering, the cell map and the list operations.
#include "front/char.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

namespace {

// Spot-checks the position-to-byte table at both ends and at scattered positions in between, so a
// moved or edited row fails with its position in the message.
TEST(CharTable, PositionsGiveBytes) {
  struct Case {
    int posi;
    int byte;
  };
  const std::vector<Case> cases = {{0, 151}, {36, 127}, {52, 32},  {53, 95}, {145, 223},
                                   {239, 31}, {245, 10}, {246, 91}, {255, 150}};
  for (const Case& c : cases) EXPECT_EQ(charbyte(c.posi), c.byte) << "position " << c.posi;
}

// Together the three checks make charbyte a permutation of 0..255: the set shows no byte repeats,
// charposi undoes charbyte at every position, and the class and glyph of each position rebuild the
// same byte through nopqchar.
TEST(CharTable, EveryByteOnceAndInverse) {
  std::set<int> seen;
  for (int p = 0; p < 256; ++p) {
    seen.insert(charbyte(p));
    EXPECT_EQ(charposi(charbyte(p)), p);
    EXPECT_EQ(nopqchar(charclas(p), charglyf(p)), charbyte(p));
  }
  EXPECT_EQ(seen.size(), 256u);
}

TEST(CharTable, ClassAndGlyph) {
  struct Case {
    int clas;
    char glyf;
    int byte;
  };
  // In class 2, upper and lower case give the same byte, as 'A' and 'a' both give 1. The same
  // glyph under classes 1, 2 and 3 gives different bytes, so the class is part of the key.
  const std::vector<Case> cases = {
      {2, 'J', 0},   {2, 'A', 1},   {2, 'a', 1},   {2, ',', 10},  {2, 'Z', 26},  {2, 'z', 26},
      {2, '(', 27},  {2, '[', 31},  {2, '_', 32},  {2, ']', 255}, {2, '~', 127}, {2, '!', 128},
      {2, '?', 150}, {2, '0', 151}, {2, '9', 160}, {1, 'A', 193}, {1, '~', 254}, {1, '!', 161},
      {3, 'A', 65},  {3, '[', 91},  {2, ' ', 32},  {1, '\n', 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nopqchar(c.clas, static_cast<unsigned char>(c.glyf)), c.byte) << c.clas << " " << c.glyf;
  }
}

// A class and glyph pair that no byte uses stops the run rather than returning a value. A glyph
// above the printable range and a control glyph in class 2 both do this.
TEST(CharTableDeath, GlyphWithoutByte) {
  // EXPECT_DEATH matches its pattern against standard error, so the child joins standard output to
  // it before the failing call.
  EXPECT_DEATH(
      {
        dup2(2, 1);  // the failure routine writes to standard output
        nopqchar(2, 200);
      },
      "REDVFAIL: nopqchar");
  EXPECT_DEATH(
      {
        dup2(2, 1);
        nopqchar(2, 7);
      },
      "REDVFAIL: nopqchar");
}

// The cases fix the numbering at the small end and at the numbers the cell map uses. A cell is the
// tree numbered by a byte's position plus 145.
TEST(NestText, Numbering) {
  struct Case {
    int numb;
    const char* list;
  };
  const std::vector<Case> cases = {
      {0, "[]"},
      {1, "[[]]"},
      {2, "[[][]]"},
      {3, "[[[]]]"},
      {4, "[[[]][]]"},
      {5, "[[][][]]"},
      {145, "[[][[]][[]]]"},
      {199, "[[[]][[][]][[]]]"},
      {400, "[[[[]][[]][]][[]][[]][]]"},
  };
  for (const Case& c : cases) EXPECT_EQ(nesttext(c.numb), c.list) << c.numb;
  // Numbers from 677 up are outside the numbering and stop on the precondition p<677.
  EXPECT_DEATH(nesttext(677), "p<677");
}

TEST(CellMap, PairsBothWays) {
  const CellMap& m = cellmaps();
  EXPECT_EQ(&m, &cellmaps());  // built once and kept
  // Each of the 253 bytes with a cell is stored twice, byte to cell and cell to byte, giving 506
  // entries. The three bytes with no cell are checked below.
  EXPECT_EQ(m.size(), 2u * 253);
  EXPECT_EQ(m.at("a"), "[[[]][[][]][[]]]");
  EXPECT_EQ(m.at("[[[]][[][]][[]]]"), "a");
  // The zero byte's key is built as a one-character string, because a C string literal would end
  // before it.
  EXPECT_EQ(m.at(std::string(1, '\0')), "[[[[]][[]]][[][]][][]]");
  for (char none : {'\n', '[', ']'}) {
    EXPECT_EQ(m.count(std::string(1, none)), 0u);
    EXPECT_TRUE(cellbyte(static_cast<unsigned char>(none)).empty());
  }
  for (int b = 0; b < 256; ++b) {
    std::string_view cell = cellbyte(static_cast<unsigned char>(b));
    if (cell.empty()) continue;
    EXPECT_GE(cell.size(), 12u);
    EXPECT_LE(cell.size(), 24u);
    // For 'a' this is the tree numbered 199, the same text the numbering test gives for 199.
    EXPECT_EQ(cell, nesttext(charposi(static_cast<unsigned char>(b)) + 145));
    EXPECT_EQ(cellback(cell), b);
  }
  // cellback returns -1 for any text that is not a cell. This covers a valid tree outside the cell
  // range and a plain byte.
  EXPECT_EQ(cellback("[[][]]"), -1);
  EXPECT_EQ(cellback("a"), -1);
}

// In a list, single bytes read back as their cells and bracketed subtrees read back as themselves.
// listappd folds an appended cell back into its byte: appending tree 199 to "[xy]" gives "[xya]".
TEST(ListOps, LastInitAppend) {
  EXPECT_EQ(listlast("[ab]"), cellbyte('b'));
  EXPECT_EQ(listinit("[ab]"), "[a]");
  EXPECT_EQ(listlast("[a[[]]]"), "[[]]");
  EXPECT_EQ(listinit("[a[[]]]"), "[a]");
  EXPECT_EQ(listlast("[[a][b[]]]"), "[b[]]");
  EXPECT_EQ(listinit("[[a][b[]]]"), "[[a]]");
  EXPECT_EQ(listinit("[z]"), "[]");
  EXPECT_EQ(listappd("[]", "[[][]]"), "[[[][]]]");
  EXPECT_EQ(listappd("[]", cellbyte('z')), "[z]");
  EXPECT_EQ(listappd("[xy]", nesttext(199)), "[xya]");
  EXPECT_EQ(listappd("[x]", "[]"), "[x[]]");
}

// A bare newline has no cell: it reads as "[p]", the element texts use for it.
TEST(ListOps, BareNewlineReadsAsEscape) {
  EXPECT_EQ(listlast("[a\n]"), "[p]");
  EXPECT_EQ(listinit("[a\n]"), "[a]");
}

// For every byte with a cell, appending the cell to "[q]" stores the raw byte, and listlast and
// listinit undo that append exactly.
TEST(ListOps, EveryCellRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    std::string_view cell = cellbyte(static_cast<unsigned char>(b));
    if (cell.empty()) continue;
    std::string l = listappd("[q]", cell);
    // Stops at the first failing byte, since the checks that follow on l would only repeat the
    // failure.
    ASSERT_EQ(l, std::string("[q") + static_cast<char>(b) + "]");
    EXPECT_EQ(listlast(l), cell);
    EXPECT_EQ(listinit(l), "[q]");
  }
}

// Both operations need a non-empty list. The escaped brackets in the pattern match the
// precondition text p!="[]" literally.
TEST(ListOpsDeath, EmptyList) {
  EXPECT_DEATH(listlast("[]"), "p!=\"\\[\\]\"");
  EXPECT_DEATH(listinit("[]"), "p!=\"\\[\\]\"");
}

}  // namespace
