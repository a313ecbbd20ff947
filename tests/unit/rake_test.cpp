// Dyads: the texts of signed position sets, and sums, differences and order.
#include <gtest/gtest.h>

#include <string>

#include "values/rake.h"

namespace {

// Reads a digit text into its position set; a text that dyadrake rejects records a failure.
std::string rake(const char* text) {
  std::string r;
  EXPECT_TRUE(dyadrake(nodecstr(text), r)) << text;
  return r;
}

// Turns a position set back into its digit text.
std::string text(std::string_view r) { return nodestrg(raketext(r)); }

// Each text and its one-byte position set must map to each other both ways; 00 gives the empty
// set, and the empty set prints as 00.
TEST(Rake, TextsAndPositionSets) {
  struct Case {
    const char* text;
    unsigned char r;
  } cases[] = {
      {"000", 0x01}, {"0000", 0x03}, {"001", 0x02}, {"0001", 0x05},
      {"002", 0x04}, {"00000", 0x07}, {"0002", 0x09}, {"00001", 0x0B},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rake(c.text), std::string(1, static_cast<char>(c.r))) << c.text;
    EXPECT_EQ(text(std::string(1, static_cast<char>(c.r))), c.text);
  }
  EXPECT_TRUE(rakeempt(rake("00")));
  EXPECT_EQ(text(""), "00");
}

TEST(Rake, ListFormsReadLikeTheirText) {
  // J K (J K 1): the sequence 1 1 0, the text "001".
  Hand k = nodecstr("K"), j = nodecstr("J");
  std::string r;
  ASSERT_TRUE(dyadrake(j(k, j(k, nodecstr("1"))), r));
  EXPECT_EQ(text(r), "001");
  // A Q element makes dyadrake fail.
  EXPECT_FALSE(dyadrake(j(k, j(k, j(nodecstr("Q"), k))), r));
}

TEST(Rake, SumsAndDifferences) {
  struct Case {
    const char* x;
    const char* y;
    const char* sum;
    const char* diff;
  } cases[] = {
      {"0000", "0000", "0002", "000"},    // 1 + 1, 1 - 1
      {"0000", "0001", "00000", "0001"},  // 1 + 0.5, 1 - 0.5
      {"001", "0000", "000", "004"},      // -1 + 1, -1 - 1 = -2
      {"002", "0000", "0001", "003"},     // -0.5 + 1, -0.5 - 1 = -1.5
      {"00", "0000", "0000", "001"},      // the empty shape adds nothing
      {"000", "001", "001", "0000"},
  };
  // Each row checks rakeplus against sum and rakedash against diff, both read back as texts.
  for (const Case& c : cases) {
    EXPECT_EQ(text(rakeplus(rake(c.x), rake(c.y))), c.sum) << c.x << " + " << c.y;
    EXPECT_EQ(text(rakedash(rake(c.x), rake(c.y))), c.diff) << c.x << " - " << c.y;
  }
  EXPECT_EQ(text(rakedash(rake("0002"), rake("0000"))), "0000");
  EXPECT_EQ(text(rakedash(rake("0000"), rake("0001"))), "0001");
  // Subtracting agrees with adding a negation: -0.5 - 1 equals the negation of 1 + 0.5.
  EXPECT_EQ(text(rakedash(rake("002"), rake("0000"))), text(rakenega(rake("00000"))));
  EXPECT_EQ(text(rakenega(rake("0002"))), "004");
}

// Negation swaps 000 and 00. rakesign holds for 000, but not for the negative 001 or the empty 00.
TEST(Rake, NegationAndSign) {
  EXPECT_EQ(text(rakenega(rake("0000"))), "001");
  EXPECT_EQ(text(rakenega(rake("000"))), "00");
  EXPECT_EQ(text(rakenega(rake("00"))), "000");
  EXPECT_TRUE(rakesign(rake("000")));
  EXPECT_FALSE(rakesign(rake("001")));
  EXPECT_FALSE(rakesign(rake("00")));
}

// rakecomp returns -1, 0 or 1 as x is below, equal to or above y by value rather than by text.
TEST(Rake, OrderByValue) {
  EXPECT_EQ(rakecomp(rake("001"), rake("0000")), -1);
  EXPECT_EQ(rakecomp(rake("0001"), rake("0000")), -1);
  EXPECT_EQ(rakecomp(rake("0002"), rake("00001")), -1);
  EXPECT_EQ(rakecomp(rake("002"), rake("001")), 1);  // -0.5 > -1
  EXPECT_EQ(rakecomp(rake("000"), rake("000")), 0);
}

}  // namespace
