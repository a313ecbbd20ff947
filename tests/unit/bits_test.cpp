// Bit sequences: digit texts and their stored bit strings in both directions,
// unfolding (head and tail), list forms, concatenation, reversal, the bit test,
// and the kind classifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/atom.h"
#include "values/bits.h"
#include "values/kind.h"

namespace {

Hand leaf(const char* s) { return nodecstr(s); }
Hand cell(const Hand& h, const Hand& t) { return atomleaf('J')(h, t); }
const Hand& K() { return atomleaf('K'); }
const Hand& H() { return atomleaf('H'); }

// The sequence of a bit value without its first bit, rebuilt one bit at a time.
std::string dropfirst(const std::string& bitv) {
  // "\x01" is the stored string of "0", the empty sequence (size 0), which each push extends at
  // its end, giving a reference for bitstail that does not use its division.
  std::string r("\x01", 1);
  for (int64_t i = 1; i < bitssize(bitv); ++i) r = bitspush(r, bitsbita(bitv, i));
  return r;
}

TEST(Bits, TextsAndStoredStrings) {
  struct Pair {
    const char* text;
    std::string stored;
  };
  // Each leading "0" doubles the stored value and adds one ("5" 0x0A, "05" 0x15, "005" 0x2B), and
  // the highest set bit ends the string, so "0" is empty and "120" (0xF0) holds 7 bits.
  std::vector<Pair> cases = {
      {"0", "\x01"},
      {"00", "\x03"},
      {"000", "\x07"},
      {"1", "\x02"},
      {"2", "\x04"},
      {"3", "\x06"},
      {"5", "\x0A"},
      {"05", "\x15"},
      {"005", "\x2B"},
      {"120", "\xF0"},
      {"255", "\xFE\x01"},
      {"0000000000", "\xFF\x03"},
      {"00000000", "\xFF"},
      // 2^64 and -2^64: past the word path.
      {"18446744073709551616", std::string("\0\0\0\0\0\0\0\0\x02", 9)},
      {"018446744073709551616", std::string("\x01\0\0\0\0\0\0\0\x04", 9)},
  };
  for (const Pair& c : cases) {
    EXPECT_EQ(bitsfrom(c.text), c.stored) << c.text;
    EXPECT_EQ(bitstext(c.stored), c.text) << c.text;
  }
  // These round trips go past one machine word, including a long run of leading zeros.
  for (const char* t : {"123456789012345678901234567890", "0123456789012345678901234567890",
                        "000000000000000000000000000000000000000007", "000000000000000000000000"}) {
    EXPECT_EQ(bitstext(bitsfrom(t)), t);
  }
  EXPECT_EQ(bitssize(bitsfrom("120")), 7);
  EXPECT_EQ(bitssize(bitsfrom("0")), 0);
}

TEST(Bits, HeadAndTail) {
  struct Unfold {
    const char* text;
    bool head;
    const char* tail;
  };
  std::vector<Unfold> cases = {
      {"05", true, "5"}, {"5", false, "01"}, {"00", true, "0"}, {"1", false, "0"}, {"120", false, "60"},
  };
  for (const Unfold& c : cases) {
    EXPECT_EQ(bitshead(c.text), c.head) << c.text;
    EXPECT_EQ(bitstail(c.text), c.tail) << c.text;
    EXPECT_EQ(nodeview(bitsrest(leaf(c.text))), c.tail) << c.text;
  }
  // Tails checked against the sequence itself: word path, decimal division,
  // and low runs of ones too long for a word divisor (61 ones; 2^64 - 1, 2^65 - 1, 2^70 - 1).
  for (const char* t : {"9999999999999999999", "48422703193487572991", "18446744073709551615", "36893488147419103231",
                        "1180591620717411303423", "100000000000000000000001", "12345678901234567890123",
                        "98765432109876543210987654321098765432109876543210", "0123456789012345678901234"}) {
    std::string want = bitstext(dropfirst(bitsfrom(t)));
    EXPECT_EQ(bitstail(t), want) << t;
    EXPECT_EQ(nodeview(bitsrest(leaf(t))), want) << t;
  }
}

TEST(Bits, ListForms) {
  // A list form J h t puts the bit of head h before the bits of t, so this list holds 1 and then 0
  // and ends in K, the empty sequence.
  Hand minusone = cell(K(), cell(H(), K()));
  EXPECT_EQ(bitstext(bitsvalu(minusone)), "01");
  EXPECT_EQ(bitstext(bitsvalu(cell(H(), leaf("5")))), "10");
  EXPECT_EQ(bitsvalu(leaf("05")), bitsfrom("05"));
  EXPECT_EQ(bitsvalu(K()), "\x01");
  // A head that is not K or H, or an end that is not a number, makes bitsvalu return the empty
  // string, which is no stored value.
  EXPECT_EQ(bitsvalu(cell(H(), cell(leaf("x"), K()))), "");
  EXPECT_EQ(bitsvalu(cell(H(), leaf("x"))), "");

  Hand list = bitslist(bitsfrom("05"));  // 1 0 1 0
  const char* heads = "KHKH";
  Hand p = list;
  // Walks the list's spine, checking at each cell that it is (J head) tail with the expected head,
  // and that the spine ends in K.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(handappl(p));
    EXPECT_EQ(nodefrst(handargu(handfunc(p))), heads[i]);
    EXPECT_EQ(nodefrst(handfunc(handfunc(p))), 'J');
    p = handargu(p);
  }
  EXPECT_EQ(nodeview(p), "K");
  EXPECT_EQ(bitsvalu(list), bitsfrom("05"));
}

TEST(Bits, ConcatenationReversalAndPush) {
  struct Two {
    const char* a;
    const char* b;
    const char* cats;
  };
  std::vector<Two> cases = {
      {"5", "3", "25"},
      {"0", "5", "5"},
      {"1", "1", "2"},
      {"05", "0", "05"},
      {"123456789012345678901234567890", "0", "123456789012345678901234567890"},
      {"0", "0123456789012345678901234567890", "0123456789012345678901234567890"},
  };
  for (const Two& c : cases) EXPECT_EQ(bitstext(bitscats(bitsfrom(c.a), bitsfrom(c.b))), c.cats) << c.a << c.b;

  // "5" is the sequence 0 1 0, which reads the same reversed; the double flip of a long value must
  // restore it, and the inequality shows that value is not symmetric.
  EXPECT_EQ(bitstext(bitsflip(bitsfrom("5"))), "5");
  EXPECT_EQ(bitstext(bitsflip(bitsfrom("6"))), "02");
  EXPECT_EQ(bitstext(bitsflip(bitsfrom("0"))), "0");
  std::string longv = bitsfrom("0123456789012345678901234567890123");
  EXPECT_EQ(bitsflip(bitsflip(longv)), longv);
  EXPECT_NE(bitsflip(longv), longv);

  // Push adds a bit at the end: the empty "0" plus a 1 is "00". Pushing a 0 after the seven ones
  // of "00000000" (0xFF) grows the stored string to a second byte.
  EXPECT_EQ(bitstext(bitspush(bitsfrom("0"), true)), "00");
  EXPECT_EQ(bitstext(bitspush(bitsfrom("5"), true)), "13");  // 0 1 0 1
  EXPECT_EQ(bitstext(bitspush(bitsfrom("00000000"), false)), "00000001");
}

TEST(Bits, BitTest) {
  struct At {
    Hand value;
    int64_t o;
    bool bit;
  };
  Hand minusone = cell(K(), cell(H(), K()));
  // The offset counts stored-string bits, the end marker included: "5" is 0x0A, so offsets 1 and 3
  // are set, and the list form of minusone answers like its leaf "01" (0b101).
  std::vector<At> cases = {
      {leaf("5"), 0, false},  {leaf("5"), 1, true},     {leaf("5"), 3, true},     {leaf("5"), 4, false},
      {leaf("000"), 2, true}, {leaf("0000"), 2, true},  {leaf("001"), 2, false},  {leaf("00"), 2, false},
      {minusone, 0, true},    {minusone, 1, false},     {minusone, 2, true},      {minusone, 3, false},
      {cell(K(), leaf("5")), 2, true},  // 1 then 0 1 0
      {leaf("18446744073709551616"), 65, true},  // 2^64: bit 64 of N is bit 65 of the stored string
      {leaf("18446744073709551616"), 64, false},
  };
  for (const At& c : cases) EXPECT_EQ(bitstest(c.o, c.value), c.bit) << c.o;
}

TEST(Kind, Classifier) {
  struct Of {
    const char* what;
    Hand value;
    Kind kind;
  };
  // Two leading sign bits make a dyad ("007", "00", or J K over a value that already starts with a
  // 1); one makes an integer; a non-bit head or end, or any other application, is iron.
  std::vector<Of> cases = {
      {"real", nodeleaf(std::string(" \0\0\0\0\0\0\xf0\x3f", 9)), Kind::real},
      {"post", leaf("(,)"), Kind::post},
      {"text", leaf("[abc]"), Kind::zits},
      {"joined text", nodeappl(leaf("[a]"), leaf("[b]")), Kind::zits},
      {"K", K(), Kind::integer},
      {"K7", leaf("K7"), Kind::integer},
      {"name", leaf("x"), Kind::iron},
      {"007", leaf("007"), Kind::dyad},
      {"00", leaf("00"), Kind::dyad},
      {"07", leaf("07"), Kind::integer},
      {"0", leaf("0"), Kind::integer},
      {"J H t", cell(H(), leaf("x")), Kind::integer},
      {"J x t", cell(leaf("x"), K()), Kind::iron},
      {"J K K", cell(K(), K()), Kind::integer},
      {"J K 05", cell(K(), leaf("05")), Kind::dyad},
      {"J K 5", cell(K(), leaf("5")), Kind::integer},
      {"J K x", cell(K(), leaf("x")), Kind::iron},
      {"J K (J H u)", cell(K(), cell(H(), K())), Kind::integer},
      {"J K (J K u)", cell(K(), cell(K(), K())), Kind::dyad},
      {"J K (x y)", cell(K(), nodeappl(leaf("x"), leaf("y"))), Kind::iron},
      {"x y", nodeappl(leaf("x"), leaf("y")), Kind::iron},
      {"text applied", nodeappl(leaf("[a]"), leaf("y")), Kind::iron},
  };
  for (const Of& c : cases) EXPECT_EQ(kindtell(c.value), c.kind) << c.what;

  // Integers and dyads share one name, so a name alone cannot tell them apart.
  EXPECT_STREQ(kindname(Kind::integer), "[bits]");
  EXPECT_STREQ(kindname(Kind::dyad), "[bits]");
  EXPECT_STREQ(kindname(Kind::zits), "[zits]");
  EXPECT_STREQ(kindname(Kind::iron), "[iron]");
}

}  // namespace
