// Program text: character classes, base-64 digits and positions, reading,
// normalisation, matching, cutting at top-level separators and names.
#include "front/text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(Text, ClassSizesAndMembers) {
  int special = 0, tght = 0, join = 0, lowr = 0;
  for (int c = 0; c < 256; ++c) {
    auto u = static_cast<unsigned char>(c);
    special += charspec(u);
    tght += chartght(u);
    join += charjoin(u);
    lowr += charlowr(u);
    // Every one of the 256 bytes is either special or a name byte, never both and never neither.
    EXPECT_NE(charspec(u), charname(u)) << c;
    // Joining, tight, opening and closing bytes are all special.
    if (charjoin(u) || chartght(u) || charopen(u) || charclos(u)) {
      EXPECT_TRUE(charspec(u)) << c;
    }
  }
  // These counts are taken over all 256 byte values.
  EXPECT_EQ(special, 33);
  EXPECT_EQ(tght, 5);
  EXPECT_EQ(join, 22);
  EXPECT_EQ(lowr, 27);
  // The explicit length of 7 keeps the leading zero byte in the view. Zero, 0x7f, high bytes,
  // capitals and tab all count as name bytes.
  for (unsigned char c : std::string_view("\0\x7f\x80\xff" "AZ\t", 7)) EXPECT_TRUE(charname(c)) << int(c);
  for (unsigned char c : std::string_view("()[]{},` \n")) EXPECT_TRUE(charspec(c)) << c;
  // Brackets, '!', '~' and the backquote are special but do not join.
  for (unsigned char c : std::string_view("()[]{}!~`")) EXPECT_FALSE(charjoin(c)) << c;
  // charbrak gives the same kind of bracket for an opener or its closer.
  EXPECT_STREQ(charbrak(')'), "parenthesis");
  EXPECT_STREQ(charbrak('['), "bracket");
  EXPECT_STREQ(charbrak('}'), "wing");
}

TEST(Text, BaseDigitsInTheirOddOrder) {
  struct Case {
    int value;
    char digit;
  };
  const std::vector<Case> cases = {{0, ','}, {1, '_'}, {2, 'a'}, {17, 'p'}, {18, 'q'}, {19, 'r'}, {20, 'u'},
                                   {21, 's'}, {22, 't'}, {25, 'z'}, {26, 'x'}, {27, 'y'}, {28, '0'}, {37, '9'},
                                   {38, 'A'}, {55, 'R'}, {56, 'U'}, {57, 'S'}, {63, 'Y'}};
  for (const Case& c : cases) {
    EXPECT_EQ(basedigt(c.value), c.digit) << c.value;
    EXPECT_EQ(basevalu(c.digit), c.value) << c.digit;
  }
  // basevalu undoes basedigt for every value from 0 to 63.
  for (int v = 0; v < 64; ++v) EXPECT_EQ(basevalu(basedigt(v)), v);
  EXPECT_FALSE(basesome('!'));
  // basesome is false for the zero byte and for non-digits, which basevalu would reject.
  EXPECT_FALSE(basesome(0));
  EXPECT_TRUE(basesome('Y'));
}

TEST(Text, PositionTexts) {
  struct Case {
    int64_t site;
    const char* text;
  };
  // sitetext writes five base-64 digits, most significant first. For example, 12 gives ",,,,k" and
  // 64 = 1·64 + 0 gives ",,,_,". Exactly 2^30 prints as five '!'.
  const std::vector<Case> cases = {{0, ",,,,,"},   {12, ",,,,k"},         {64, ",,,_,"},
                                   {63, ",,,,Y"},  {(1 << 30) - 1, "YYYYY"}, {int64_t{1} << 30, "!!!!!"}};
  for (const Case& c : cases) EXPECT_EQ(sitetext(c.site), c.text) << c.site;
}

TEST(TextDeathTest, BrokenPreconditionsNameTheirCondition) {
  // Each failed check prints its condition, which is matched here as a regex with escaped
  // parentheses.
  EXPECT_DEATH(basedigt(64), "basesane\\(u\\)");
  EXPECT_DEATH(basevalu('!'), "facesane\\(u\\)");
  EXPECT_DEATH(sitetext(-1), "sitesane\\(u\\)");
  // 2^30 is still accepted by sitetext, but 2^30 + 1 is not.
  EXPECT_DEATH(sitetext((int64_t{1} << 30) + 1), "sitesane\\(u\\)");
  EXPECT_DEATH(charbrak('a'), "nchrsane\\(u\\)");
  EXPECT_DEATH(namekey("ab1"), "namesane\\(name\\)");
}

TEST(Text, ReadKeepsEveryByte) {
  // mkstemp rewrites the XXXXXX in place, so the path must be a writable array.
  char path[] = "/tmp/qel_text_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string body;
  // The cast wraps i*7 modulo 256, so zero bytes recur throughout the 10000 bytes.
  for (int i = 0; i < 10000; ++i) body.push_back(static_cast<char>(i * 7));  // zero bytes, > one chunk
  ASSERT_EQ(write(fd, body.data(), body.size()), static_cast<ssize_t>(body.size()));
  close(fd);
  // The old contents must be replaced, not appended to.
  std::string got = "stale";
  EXPECT_TRUE(textread(path, got));
  EXPECT_EQ(got, body);
  std::remove(path);
  EXPECT_FALSE(textread(path, got));
  EXPECT_FALSE(textread(std::filesystem::temp_directory_path().string(), got));  // a directory is no program
}

TEST(Text, Normalise) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"  g  x  \n  y ", "g x\ny"},
      {"a + b", "a+b"},
      {"g ( x )", "g (x)"},
      {"g\n{ h }", "g{h}"},
      {"[a b  \n  c]", "[a b  c]"},
      {"\n\n[a  b]\n x", "[a  b]\nx"},  // a leading blank line leaves the literal alone
      {" \n \n ", ""},
      {"", ""},
      {"f [x ] y", "f [x ] y"},
      {"[a [b\n c] d] e", "[a [b c] d] e"},
      {"a\n\n  b c", "a\nb c"},
      {"a ,\n b", "a,b"},
      {"f\\ x", "f\\x"},
      {"(a) (b)", "(a) (b)"},
      {"x} y", "x}y"},
      {"{ y", "{y"},
      {"a !b", "a !b"},
      {std::string("a \0 b", 5), std::string("a \0 b", 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textnorm(c.in), c.out) << "[" << c.in << "]";
    // Every byte of the result leads back to the byte it comes from; a blank
    // stands for a run of blanks and leads to the run's first byte.
    for (size_t i = 0; i < c.out.size(); ++i) {
      // textorig maps an index in the normalised text back to the input index it came from.
      char from = c.in[textorig(c.in, i)];
      bool blank = c.out[i] == ' ' || c.out[i] == '\n';
      EXPECT_TRUE(from == c.out[i] || (blank && (from == ' ' || from == '\n'))) << "[" << c.in << "] at " << i;
    }
  }
  // Input indices are 0 x, 1 \, 2–4 blanks, 5 (, 6 (, 7 a, 8 comma. The output "x\((a," puts the
  // comma at 5, which maps to 8.
  EXPECT_EQ(textorig("x\\   ((a,b))", 5), 8u);  // the comma of "x\\((a,b))"
  // Output "a\nb" has the break at 1, which maps to the first break of the run, at input 3.
  EXPECT_EQ(textorig("  a\n\n  b", 1), 3u);      // a line break stands for the run from its first byte
}

TEST(Text, MatchSkipsLiterals) {
  struct Case {
    std::string hero;
    size_t from, to;
  };
  // textmtch finds the partner in either direction and skips the ')' at 4 inside "[)]". Starting
  // on a non-bracket, as at 2, returns the start itself.
  const std::vector<Case> cases = {
      {"k(a[)]b)", 1, 7}, {"k(a[)]b)", 7, 1}, {"k(a[)]b)", 3, 5}, {"k(a[)]b)", 5, 3}, {"k(a[)]b)", 2, 2},
      {"[[a]]", 0, 4},    {"[[a]]", 3, 1},    {"a{b(c)}", 1, 6},  {"a{b(c)}", 6, 1}, {"(x[(]{y})", 0, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(textmtch(c.hero, c.from), c.to) << c.hero << " at " << c.from;
}

TEST(Text, TopLevelPositionsAndSegments) {
  // Only top-level commas are reported. Those inside the parentheses, brackets and braces are
  // skipped.
  EXPECT_EQ(textposi("k(a,b),g[x,y],h{1,2}", ","), (std::vector<size_t>{6, 13}));
  // An opener that is a separator is recorded and its whole group skipped.
  EXPECT_EQ(textposi("a{b;c}d;e", ";{"), (std::vector<size_t>{1, 7}));
  // The comma inside "[,]" and the one inside "(,)" are both nested, so only 6 is reported.
  EXPECT_EQ(textposi("[,](,),", ","), (std::vector<size_t>{6}));
  EXPECT_TRUE(textposi("", ",").empty());

  const std::string text = "a,b,,c";
  // Positions 1, 3 and 4 cut the text and drop the separators, keeping the empty segment between
  // the adjacent commas.
  EXPECT_EQ(textsegs(text, textposi(text, ",")), (std::vector<std::string_view>{"a", "b", "", "c"}));
  EXPECT_EQ(textsegs("abc", {}), (std::vector<std::string_view>{"abc"}));
  // A lone separator yields an empty segment on each side.
  EXPECT_EQ(textsegs(",", {0}), (std::vector<std::string_view>{"", ""}));
}

TEST(Text, TightPositions) {
  struct Case {
    std::string text;
    size_t start;
    std::string set;
    int64_t want;
  };
  // texttght returns the first set byte at depth zero from start, or -1 if there is none. From 3
  // in "x{a(b,c)}", the '(' is entered, so the comma at 5 is nested.
  const std::vector<Case> cases = {
      {"a(~b)[~]~c", 0, "~", 8},  {"a(~b)[~]~c", 9, "~", -1}, {"{,},", 0, ",", 3},
      {"a[[~]~]b!", 0, "!~", 8},  {"(a)!", 1, "!", 3},  // starting inside a group, its ")" is passed at depth 0
      {"x{a(b,c)}", 3, ",", -1},  {"", 0, "~", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(texttght(c.text, c.start, c.set), c.want) << c.text << " from " << c.start;
}

TEST(Text, NamesAndKeys) {
  const std::vector<std::string> good = {"abc", "a_b", "_", "[~]", "[,]", "[\"]", "Q", "\x01", "\x1f", "\x7f",
                                         std::string(1, static_cast<char>(200))};
  const std::vector<std::string> bad = {"", "ab1", "Ab", "[a]", "[+", "q1", "+", " ", std::string(1, '\0'),
                                        "[(]", "[+]x", "AB"};
  for (const std::string& n : good) EXPECT_TRUE(namesane(n)) << n;
  for (const std::string& n : bad) EXPECT_FALSE(namesane(n)) << n;
  // An operator name in brackets is keyed by its inner byte, while plain names key as themselves.
  EXPECT_EQ(namekey("[+]"), "+");
  EXPECT_EQ(namekey("plus"), "plus");
  EXPECT_EQ(namekey("Q"), "Q");
}

}  // namespace
