// Integers: the arithmetic edge cases of digit texts (signs, zero, the leaf
// "K", the word/long boundary at 18 digits), the value tests, negation and the
// 64-bit conversions, and integers in list form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/atom.h"
#include "values/ntgr.h"

namespace {

// Builds a leaf from a C string, so each operand in the tables is a digit text exactly as written.
Hand leaf(const char* s) { return nodecstr(s); }
// The list cell J h t.
Hand cell(const Hand& h, const Hand& t) { return atomleaf('J')(h, t); }
// The shared atom leaf K; arithmetic reads it as zero, and ntgrless and ntgrgteq answer with it
// when their test holds.
const Hand& K() { return atomleaf('K'); }
// The shared atom leaf H, which the comparisons answer when their test fails.
const Hand& H() { return atomleaf('H'); }

// Reads an operation's result as text. A result that is an application rather than a leaf records
// a failure here before its view is taken.
std::string text(const Hand& h) {
  EXPECT_TRUE(handleaf(h));
  return std::string(nodeview(h));
}

using Oper = Hand (*)(const Hand&, const Hand&);

// One row of the arithmetic table: name only labels a failure, oper is applied to the x and y
// leaves, and want is the expected result text, with "Z" for a refusal.
struct Case {
  const char* name;
  Oper oper;
  const char* x;
  const char* y;
  const char* want;
};

// A leading 0 before other digits marks a negative: 05 + 5 gives 0 and 05 + 3 gives 02, so 05 is
// minus five; a lone 0 or the leaf K reads as zero. Division rounds toward zero (7 over 02 gives
// 03), while the remainder takes the divisor's sign (07 cent 3 gives 2, 7 cent 03 gives 02). A
// negative exponent gives 0, even for base 1, and a zero or K divisor gives Z.
TEST(Ntgr, ArithmeticOnDigitTexts) {
  // 999999999999999999 + 1 carries from 18 to 19 digits, and 1000000000000000000 + 01 steps back.
  // 100000000000000000000 + 0100000000000000000000 cancels to the lone text 0.
  std::vector<Case> cases = {
      {"plus", ntgrplus, "05", "5", "0"},
      {"plus", ntgrplus, "03", "5", "2"},
      {"plus", ntgrplus, "05", "3", "02"},
      {"plus", ntgrplus, "K", "7", "7"},
      {"plus", ntgrplus, "999999999999999999", "1", "1000000000000000000"},
      {"plus", ntgrplus, "1000000000000000000", "01", "999999999999999999"},
      {"plus", ntgrplus, "099999999999999999999", "099999999999999999999", "0199999999999999999998"},
      {"plus", ntgrplus, "100000000000000000000", "0100000000000000000000", "0"},
      {"dash", ntgrdash, "0", "0", "0"},
      {"dash", ntgrdash, "K", "K", "0"},
      {"dash", ntgrdash, "5", "7", "02"},
      {"dash", ntgrdash, "1", "100000000000000000000", "099999999999999999999"},
      {"dash", ntgrdash, "0100000000000000000000", "0100000000000000000001", "1"},
      {"mult", ntgrmult, "07", "0", "0"},
      {"mult", ntgrmult, "0", "123", "0"},
      {"mult", ntgrmult, "012", "012", "144"},
      {"mult", ntgrmult, "012", "5", "060"},
      {"mult", ntgrmult, "99", "99", "9801"},
      {"mult", ntgrmult, "K", "012", "0"},
      {"mult", ntgrmult, "999999999999999999", "999999999999999999", "999999999999999998000000000000000001"},
      {"mult", ntgrmult, "04294967296", "4294967296", "018446744073709551616"},
      {"mult", ntgrmult, "0123456789012345678901234567890", "0", "0"},
      {"mult", ntgrmult, "12345678901234567890", "98765432109876543210",
       "1219326311370217952237463801111263526900"},
      {"mult", ntgrmult, "012345678901234567890", "3", "037037036703703703670"},
      // Long texts holding a byte that is no digit name no integer, wherever it stands.
      {"plus", ntgrplus, "1234567890123456789x", "1", "Z"},
      {"plus", ntgrplus, "12345678/0123456789012", "1", "Z"},
      {"mult", ntgrmult, "1234567890123456789:", "3", "Z"},
      {"mult", ntgrmult, "12345678901234567890\xb0", "3", "Z"},
      // A product by a word-sized operand checks the long one as it multiplies:
      // a stray byte in its top digits, a middle chunk or either operand's place;
      // by zero, by a multiplier of ten digits or more, and long by long.
      {"mult", ntgrmult, "1x34567890123456789012345", "3", "Z"},
      {"mult", ntgrmult, "0123456789012345678901234567x90123", "7", "Z"},
      {"mult", ntgrmult, "3", "1234567890123456789012345 7890", "Z"},
      {"mult", ntgrmult, "0", "123456789012345678901234567890\x80", "Z"},
      {"mult", ntgrmult, "12345678901234567890123456789/", "K", "Z"},
      {"mult", ntgrmult, "123456789012345678901234567;9", "98765432109", "Z"},
      {"mult", ntgrmult, "123456789012345678901234567", "98765432109", "12193263113593964312359396343322511803"},
      {"mult", ntgrmult, "12345678901234567890123~", "12345678901234567890123", "Z"},
      {"over", ntgrover, "7", "02", "03"},
      {"over", ntgrover, "07", "2", "03"},
      {"over", ntgrover, "12", "3", "4"},
      {"over", ntgrover, "100", "10", "10"},
      {"over", ntgrover, "5", "0", "Z"},
      {"over", ntgrover, "5", "K", "Z"},
      {"over", ntgrover, "123456789012345678901234567890", "0", "Z"},
      {"over", ntgrover, "0123456789012345678901234567890", "1000", "0123456789012345678901234567"},
      {"over", ntgrover, "123456789012345678901234567890", "0123456789012345678901234567890", "01"},
      {"over", ntgrover, "12345", "123456789012345678901234567890", "0"},
      {"cent", ntgrcent, "7", "3", "1"},
      {"cent", ntgrcent, "07", "3", "2"},
      {"cent", ntgrcent, "7", "03", "02"},
      {"cent", ntgrcent, "07", "03", "01"},
      {"cent", ntgrcent, "6", "03", "0"},
      {"cent", ntgrcent, "06", "03", "0"},
      {"cent", ntgrcent, "5", "0", "Z"},
      {"cent", ntgrcent, "0100000000000000000007", "10", "3"},
      {"cent", ntgrcent, "100000000000000000007", "010", "03"},
      {"cent", ntgrcent, "7", "0100000000000000000000", "099999999999999999993"},
      {"cent", ntgrcent, "07", "0100000000000000000000", "07"},
      {"powa", ntgrpowa, "2", "10", "1024"},
      {"powa", ntgrpowa, "02", "3", "08"},
      {"powa", ntgrpowa, "02", "2", "4"},
      {"powa", ntgrpowa, "0", "0", "1"},
      {"powa", ntgrpowa, "K", "K", "1"},
      {"powa", ntgrpowa, "5", "01", "0"},
      {"powa", ntgrpowa, "1", "01", "0"},
      {"powa", ntgrpowa, "2", "64", "18446744073709551616"},
      {"powa", ntgrpowa, "02", "63", "09223372036854775808"},
      {"powa", ntgrpowa, "010", "19", "010000000000000000000"},
  };
  // Each operand is built fresh as a leaf; the streamed x, name and y show which row failed.
  for (const Case& c : cases) {
    EXPECT_EQ(text(c.oper(leaf(c.x), leaf(c.y))), c.want) << c.x << " " << c.name << " " << c.y;
  }
}

// Exponents wider than a word still settle for bases 0, 1 and 01: 01 raised to 10^40 gives 1, and
// raised to 10^40 + 1 gives 01. A negative exponent gives 0.
TEST(Ntgr, PowerOfHugeExponents) {
  // Forty zeros make the exponent a long digit text, far past the 18-digit range.
  const std::string huge = "1" + std::string(40, '0');  // 10^40
  // The same magnitude with the leading 0, so minus 10^40.
  const std::string minushuge = "0" + huge;
  // A worked limit: 99999999999999999999 needs 67 bits, and 67 times 66000000 is 4422000000, past
  // 2^32 = 4294967296, so that row is refused.
  std::vector<Case> cases = {
      {"powa", ntgrpowa, "1", huge.c_str(), "1"},
      {"powa", ntgrpowa, "01", huge.c_str(), "1"},
      {"powa", ntgrpowa, "01", "100000000000000000000000000000000000000001", "01"},
      {"powa", ntgrpowa, "0", huge.c_str(), "0"},
      {"powa", ntgrpowa, "2", minushuge.c_str(), "0"},
      // Results that cannot fit in memory are refused rather than attempted.
      {"powa", ntgrpowa, "2", huge.c_str(), "Z"},
      {"powa", ntgrpowa, "10", "100000000000", "Z"},
      {"powa", ntgrpowa, "123456789012345678901234567890", "1000000000", "Z"},
      // The limit is 2^32 bits, judged by exponent times the base's bit length.
      {"powa", ntgrpowa, "99999999999999999999", "66000000", "Z"},
      {"powa", ntgrpowa, "2", "4294967296", "Z"},
      {"powa", ntgrpowa, "4", "2147483648", "Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(c.oper(leaf(c.x), leaf(c.y))), c.want) << c.x << " " << c.name << " " << c.y;
  }
  // A result under the limit is computed in full: 1000 times log10 3 is about 477.1, so 3^1000 has
  // 478 digits, and its leading digits are checked as well.
  std::string p = text(ntgrpowa(leaf("3"), leaf("1000")));
  EXPECT_EQ(p.size(), 478u);  // 3^1000 has 478 digits
  EXPECT_EQ(p.substr(0, 6), "132207");
}

// ntgrless answers K when x is below y and H otherwise, and ntgrgteq must give the opposite leaf,
// so each row checks both.
TEST(Ntgr, Comparisons) {
  struct Cmp {
    const char* x;
    const char* y;
    bool less;
  };
  // Rows cross the 18/19 digit line on both signs: 999999999999999999 is below
  // 1000000000000000000, and minus 10^18 is below minus 999999999999999999. 0 and K are equal, so
  // neither is less.
  std::vector<Cmp> cases = {
      {"05", "05", false},
      {"05", "04", true},
      {"04", "05", false},
      {"0", "K", false},
      {"01", "K", true},
      {"999999999999999999", "1000000000000000000", true},
      {"01000000000000000000", "0999999999999999999", true},
      {"0100000000000000000001", "0100000000000000000000", true},
      {"100000000000000000000", "99999999999999999999", false},
      {"099999999999999999999", "1", true},
  };
  for (const Cmp& c : cases) {
    EXPECT_EQ(text(ntgrless(leaf(c.x), leaf(c.y))), c.less ? "K" : "H") << c.x << " < " << c.y;
    EXPECT_EQ(text(ntgrgteq(leaf(c.x), leaf(c.y))), c.less ? "H" : "K") << c.x << " >= " << c.y;
  }
}

// Each row gives the expected answers of ntgrsane, ntrlsane, ntgrnneg and ntgrzero, in that order,
// for a leaf or a J cell.
TEST(Ntgr, ValueTests) {
  struct Test {
    const char* what;
    Hand value;
    bool sane, ntrl, nneg, zero;
  };
  // Only K and 0 pass ntgrzero. 05 is sane but fails the other three tests. Texts that fail
  // ntgrsane, such as 00, the empty text or x, still pass ntgrnneg, so that test alone does not
  // show a value is an integer. J K K passes ntgrsane, but J K (J K K) does not.
  std::vector<Test> cases = {
      {"K", K(), true, true, true, true},
      {"0", leaf("0"), true, true, true, true},
      {"5", leaf("5"), true, true, true, false},
      {"05", leaf("05"), true, false, false, false},
      {"00", leaf("00"), false, false, true, false},
      {"007", leaf("007"), false, false, true, false},
      {"empty", leaf(""), false, false, true, false},
      {"name", leaf("x"), false, false, true, false},
      {"J H H", cell(H(), H()), true, true, true, false},
      {"J K 5", cell(K(), leaf("5")), true, false, false, false},
      {"J K K", cell(K(), K()), true, false, false, false},
      {"J K (J H K)", cell(K(), cell(H(), K())), true, false, false, false},
      {"J K (J K K)", cell(K(), cell(K(), K())), false, false, false, false},
      {"J K x", cell(K(), leaf("x")), false, false, false, false},
      {"J x K", cell(leaf("x"), K()), false, false, true, false},
  };
  for (const Test& t : cases) {
    EXPECT_EQ(ntgrsane(t.value), t.sane) << t.what;
    EXPECT_EQ(ntrlsane(t.value), t.ntrl) << t.what;
    EXPECT_EQ(ntgrnneg(t.value), t.nneg) << t.what;
    EXPECT_EQ(ntgrzero(t.value), t.zero) << t.what;
  }
}

// ntgrnega adds or drops the leading 0 and leaves zero, written 0 or K, unchanged; ntgrabso drops
// the 0 from negatives. The 22-digit rows check texts longer than a word.
TEST(Ntgr, NegationAndAbsoluteValue) {
  struct Neg {
    const char* x;
    const char* nega;
    const char* abso;
  };
  std::vector<Neg> cases = {
      {"K", "K", "K"},
      {"0", "0", "0"},
      {"07", "7", "7"},
      {"7", "07", "7"},
      {"1000000000000000000000", "01000000000000000000000", "1000000000000000000000"},
      {"01000000000000000000000", "1000000000000000000000", "1000000000000000000000"},
  };
  for (const Neg& c : cases) {
    EXPECT_EQ(text(ntgrnega(leaf(c.x))), c.nega) << c.x;
    EXPECT_EQ(text(ntgrabso(leaf(c.x))), c.abso) << c.x;
  }
  // For the list J K 5, both negation and absolute value give back a value equal to the tail leaf
  // five.
  Hand five = leaf("5");
  Hand minus = cell(K(), five);
  EXPECT_TRUE(ntgrnega(minus) == five);
  EXPECT_TRUE(ntgrabso(minus) == five);
  Hand plus = cell(H(), K());  // the sequence 0: the integer 1
  Hand n = ntgrnega(plus);      // minus one: J K (J H K), whose text is "01"
  // The negation's argument compares equal to the original list, and handfunc then handargu reach
  // its head, the leaf K.
  EXPECT_TRUE(handargu(n) == plus);
  EXPECT_EQ(nodeview(handargu(handfunc(n))), "K");
  EXPECT_EQ(ntgrtext(n), "01");
  // Negating twice gives back plus, and the absolute value of a positive list is that list.
  EXPECT_TRUE(ntgrnega(n) == plus);
  EXPECT_TRUE(ntgrabso(plus) == plus);
}

TEST(Ntgr, ListFormsReadAsTheirBitSequences) {
  // 7 is the sequence 0 1 1; its tail K K is not an integer of its own.
  Hand seven = cell(H(), cell(K(), cell(K(), K())));
  EXPECT_EQ(ntgrtext(seven), "7");
  // The list reads as 7 as a whole, so adding 1 gives 8 and its square gives 49, both as digit
  // texts.
  EXPECT_EQ(text(ntgrplus(seven, leaf("1"))), "8");
  EXPECT_EQ(text(ntgrmult(seven, seven)), "49");
  EXPECT_EQ(text(ntgrless(leaf("6"), seven)), "K");
  // Minus seven: 1 0 1 1.
  EXPECT_EQ(ntgrtext(cell(K(), seven)), "07");
  // An element that is no truth value leaves no text: the operations answer "Z".
  EXPECT_EQ(text(ntgrplus(cell(H(), cell(leaf("x"), K())), leaf("1"))), "Z");
}

// ntgrfrom covers the full signed range, writing minus as a leading 0, and ntgrfrou covers the
// full unsigned range.
TEST(Ntgr, WordConversions) {
  EXPECT_EQ(text(ntgrfrom(0)), "0");
  EXPECT_EQ(text(ntgrfrom(-7)), "07");
  // INT64_MIN has no positive counterpart in int64_t, yet its text still spells the magnitude
  // 9223372036854775808.
  EXPECT_EQ(text(ntgrfrom(INT64_MIN)), "09223372036854775808");
  EXPECT_EQ(text(ntgrfrom(INT64_MAX)), "9223372036854775807");
  EXPECT_EQ(text(ntgrfrou(UINT64_MAX)), "18446744073709551615");
  EXPECT_TRUE(ntgrfrom(12) == ntgrfrom(12));  // small integers are shared leaves

  // One row per text: sign is the expected ntgrsign and unsg the expected ntgrunsg.
  struct Word {
    const char* x;
    int64_t sign;
    uint64_t unsg;
  };
  // Texts past 64 bits wrap modulo 2^64. 18446744073709551616 reads as 0 both ways, and
  // 18446744073709551615 reads as signed minus one. 018446744073709551617, of magnitude 2^64 + 1,
  // reads as signed minus one and as unsigned 2, which is twice the magnitude wrapped.
  std::vector<Word> cases = {
      {"0", 0, 0},
      {"K", 0, 0},
      {"05", -5, 10},  // the unsigned read sees twice the magnitude of a negative text
      {"18446744073709551615", -1, UINT64_MAX},
      {"9223372036854775808", INT64_MIN, uint64_t{1} << 63},
      {"18446744073709551616", 0, 0},
      {"018446744073709551617", -1, 2},
      {"123456789012345678901234567890", static_cast<int64_t>(14083847773837265618ull), 14083847773837265618ull},
      {"00", 0, 1},  // "00" stores 0b11
      {"000", 0, 3},
  };
  for (const Word& c : cases) {
    EXPECT_EQ(ntgrunsg(leaf(c.x)), c.unsg) << c.x;
    // ntgrsign is checked only for texts that pass ntgrsane, which leaves out 00 and 000, while
    // ntgrunsg is checked for every row.
    if (ntgrsane(leaf(c.x))) {
      EXPECT_EQ(ntgrsign(leaf(c.x)), c.sign) << c.x;
    }
  }
  // List forms read as their digit texts.
  EXPECT_EQ(ntgrsign(cell(K(), leaf("5"))), -5);
  EXPECT_EQ(ntgrsign(cell(H(), leaf("5"))), 10);  // bits 0 0 1 0: the text "10"
  EXPECT_EQ(ntgrunsg(cell(H(), cell(H(), cell(K(), K())))), 6u);  // bits 0 0 1: the text "6"
}

// ntgrtext spells a list as its digit text: a K head before 5 gives 05, an H head gives 10. A tail
// with no bit sequence gives an empty text.
TEST(Ntgr, ListForms) {
  Hand five = leaf("5");
  EXPECT_EQ(ntgrtext(cell(H(), five)), "10");
  EXPECT_EQ(ntgrtext(cell(K(), five)), "05");
  EXPECT_EQ(ntgrtext(cell(K(), cell(H(), K()))), "01");
  EXPECT_EQ(ntgrtext(K()), "K");
  EXPECT_EQ(ntgrtext(cell(H(), leaf("x"))), "");  // no bit sequence

  // Arithmetic takes such lists directly: J H 5 is 10, so adding 1 gives 11; minus five squared is
  // 25; and minus five is below 04.
  EXPECT_EQ(text(ntgrplus(cell(H(), five), leaf("1"))), "11");
  EXPECT_EQ(text(ntgrmult(cell(K(), five), cell(K(), five))), "25");
  EXPECT_EQ(text(ntgrless(cell(K(), five), leaf("04"))), "K");
  // Lists that spell a dyad text, or no text at all, give "Z".
  std::vector<Hand> odd = {cell(K(), K()), cell(K(), leaf("0")), cell(K(), leaf("05")), cell(H(), leaf("x")),
                           cell(H(), cell(leaf("x"), K())), cell(H(), leaf("1a"))};
  // Each odd list passes ntgrsane, yet plus, less and powa all refuse it with Z, so passing
  // ntgrsane does not make a value usable by the operations.
  for (const Hand& v : odd) {
    ASSERT_TRUE(ntgrsane(v));
    EXPECT_EQ(text(ntgrplus(v, leaf("1"))), "Z");
    EXPECT_EQ(text(ntgrless(leaf("1"), v)), "Z");
    EXPECT_EQ(text(ntgrpowa(v, leaf("2"))), "Z");
  }
}

}  // namespace
