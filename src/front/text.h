// Program text: reading the file, character classes, normalisation of white
// space, bracket matching, cutting at top-level separators, name validity and
// the base-64 digits in which positions and lengths are written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- base-64 digits: ",_abcdefghijklmnopqrustvwzxy0123456789ABCDEFGHIJKLMNOPQRUSTVWZXY" ----
extern const char BASE_DIGITS[65];
char basedigt(int value);            // asserts 0..63: "basesane(u)"
int basevalu(unsigned char digit);   // asserts a digit: "facesane(u)"
bool basesome(unsigned char byte);   // whether the byte is a base-64 digit
// An offset 0..2^30 as five digits, most significant first; 2^30 is "!!!!!".
std::string sitetext(int64_t offset);  // asserts the range: "sitesane(u)"

// ---- character classes ----
// One flag byte per byte value; the tests below read it.
enum : uint8_t {
  CHAR_SPEC = 1,
  CHAR_LOWR = 2,
  CHAR_DIGT = 4,
  CHAR_OPEN = 8,
  CHAR_CLOS = 16,
  CHAR_TGHT = 32,
  CHAR_JOIN = 64,
};
extern const std::array<uint8_t, 256> CHAR_CLASS;
// the 33 special bytes (operators, brackets, comma, space, newline)
inline bool charspec(unsigned char c) { return CHAR_CLASS[c] & CHAR_SPEC; }
inline bool charname(unsigned char c) { return !(CHAR_CLASS[c] & CHAR_SPEC); }  // every non-special byte
inline bool charlowr(unsigned char c) { return CHAR_CLASS[c] & CHAR_LOWR; }  // "a" to "z" and "_"
inline bool chardigt(unsigned char c) { return CHAR_CLASS[c] & CHAR_DIGT; }  // "0" to "9"
inline bool charopen(unsigned char c) { return CHAR_CLASS[c] & CHAR_OPEN; }  // ( [ {
inline bool charclos(unsigned char c) { return CHAR_CLASS[c] & CHAR_CLOS; }  // ) ] }
inline bool chartght(unsigned char c) { return CHAR_CLASS[c] & CHAR_TGHT; }  // ! " $ ` ~
// newline space # % & ' * + , - . / : ; < = > ? @ \ ^ |
inline bool charjoin(unsigned char c) { return CHAR_CLASS[c] & CHAR_JOIN; }
const char* charbrak(unsigned char c);  // "parenthesis", "bracket", "wing"; else "nchrsane(u)"

// ---- scanning ----
// Reads the whole file in binary into `out`; false when it cannot be opened, is
// a directory, or fails while it is read.
bool textread(const std::string& path, std::string& out);
// Trims spaces and line breaks at both ends and turns each run of them outside
// text literals into one line break (if it holds one) or one space, or drops it
// beside a joining byte, a brace, or just inside parentheses; inside a literal
// only line breaks go, with the spaces just before them.
std::string textnorm(std::string_view text);
// The index in `text` of the byte that normalisation puts at `offset` of its
// result (the first byte of a run of blanks for the one byte that stands for it).
size_t textorig(std::string_view text, size_t offset);
// Index of the bracket matching the one at i (i itself for a non-bracket byte).
size_t textmtch(std::string_view hero, size_t i);
// Indices of separator bytes outside every bracket group (an opener separator is
// recorded and its group skipped).
std::vector<size_t> textposi(std::string_view text, std::string_view seps);
// Pieces before, between and after the positions, read from the left.
std::vector<std::string_view> textsegs(std::string_view text, const std::vector<size_t>& posi);
// Next byte of `set` at depth 0 from `start` (groups and literals skipped), or -1.
int64_t texttght(std::string_view text, size_t start, std::string_view set);

// ---- names ----
bool namesane(std::string_view name);
// The key of a valid name: the middle byte of "[+]"-style names, else the name.
std::string_view namekey(std::string_view name);  // asserts "namesane(name)"
