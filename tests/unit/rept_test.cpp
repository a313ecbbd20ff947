// The error report's text and its coloured form.
#include "driver/rept.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The ANSI escape sequence that resets colour; reptpait closes every coloured run with it.
const std::string kPlain = "\33[m";
const std::string kGreen = "\33[32m";
const std::string kRed = "\33[31m";

TEST(ReptText, Lines) {
  // Header, Type and Name lines come first, then the message unchanged with its own line break,
  // then a closing line.
  EXPECT_EQ(repttext(reptmake("Range", "The program must return.\nx", "K")),
            "Error.\n Type: Range\n Name: K\nThe program must return.\nx\n\\/\n");
  // With no name given, the Name line is left out entirely.
  EXPECT_EQ(repttext(reptmake("Match", "Match[,,,,k]Left dangling parenthesis.")),
            "Error.\n Type: Match\nMatch[,,,,k]Left dangling parenthesis.\n\\/\n");
  // A default Report has nothing to print, so its text is empty.
  EXPECT_EQ(repttext(Report{}), "");
}

TEST(ReptPait, Examples) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"ab c\n", "ab c\n"},
      {"a\xC8z", "a" + kRed + "H" + kPlain + "z"},
      {"\x07", kGreen + "G" + kPlain},
      {"\xA0", kGreen + "9" + kPlain},
      {"\t\n", kGreen + "I" + kPlain + "\n"},
      {std::string("\0\x0B\x1B\x1F\xFF\x7F\x80", 7), kGreen + "JK([]~!" + kPlain},
      {"\x07\x08\xC8\xC9x\xC8", kGreen + "GH" + kRed + "HI" + kPlain + "x" + kRed + "H" + kPlain},
      {"[x]_", "[x]_"},
  };
  // Runs of the same colour share one escape pair, so the expected text for "\x07\x08" holds a
  // single green run around "GH".
  for (const Case& c : cases) EXPECT_EQ(reptpait(c.text), c.shown);
}

// The display rule written out byte by byte, against the one derived from the
// character table.
TEST(ReptPait, EveryByte) {
  const std::string high = "~!@#$%^&*<>-|+/=\\.`'\":;?0123456789";
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    std::string want;
    // Line feed and printable ASCII pass through uncoloured.
    if (b == 10 || (b >= 32 && b <= 126)) {
      want = one;
    } else if (b >= 161 && b <= 254) {
      // Example: 0xC8 is 200, and 200 - 128 = 72 is 'H', which matches the "a\xC8z" case above.
      want = kRed + static_cast<char>(b - 128) + kPlain;
    } else {
      // Bytes 1 to 26 map onto letters skipping 'J', which is reserved for byte 0; bytes 27 to 31
      // map onto the five brackets; bytes 127 to 160 index into high.
      char g = b == 0      ? 'J'
               : b <= 9    ? static_cast<char>('A' + b - 1)
               : b <= 26   ? static_cast<char>('K' + b - 11)
               : b <= 31   ? "(){}["[b - 27]
               : b == 255  ? ']'
                           : high[b - 127];
      want = kGreen + g + kPlain;
    }
    EXPECT_EQ(reptpait(one), want) << "byte " << b;
  }
}

TEST(ReptPrnt, WritesOnceToStandardError) {
  Report r = reptmake("Range", "got \xC8", "x");
  testing::internal::CaptureStderr();
  reptprnt(r);
  std::string err = testing::internal::GetCapturedStderr();
  // The captured output opens with a reset before the header and colours the 0xC8 byte red,
  // exactly as reptpait does.
  EXPECT_EQ(err, kPlain + "Error.\n Type: Range\n Name: x\ngot " + kRed + "H" + kPlain + "\n\\/\n");
}

}  // namespace
