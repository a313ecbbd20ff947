// Bit sequences: every digit text names one finite sequence of bits, and a list
// of truth values ("K" is 1, "H" is 0) built with "J" names the same sequence.
//
// A bit value is the stored form of a sequence b0 .. b(n-1): those bits, then a
// single 1 (the end marker), packed least significant bit first into bytes, the
// last byte nonzero. The digit text with z leading "0" characters followed by
// the decimal number N (nothing when N is 0) stores N * 2^(z+1) + 2^z - 1.
// So "0" is the empty sequence, a positive N is 0 and the bits of N below its
// top bit, a negative number 1, 0 and the bits of its magnitude, and texts with
// two or more leading zeros (sequences starting 1, 1) are dyads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graph/node.h"

// Bit i of a byte string read least significant bit first (0 beyond its end),
// and the same bit set to b, growing the string by zero bytes.
inline bool bitsgetb(std::string_view s, uint64_t i) {
  uint64_t k = i / 8;
  return k < s.size() && ((static_cast<unsigned char>(s[k]) >> (i % 8)) & 1);
}
inline void bitssetb(std::string& s, uint64_t i, bool b) {
  uint64_t k = i / 8;
  if (k >= s.size()) s.resize(k + 1, '\0');
  unsigned char m = static_cast<unsigned char>(1u << (i % 8));
  s[k] = static_cast<char>(b ? (s[k] | m) : (s[k] & ~m));
}
// Drops the zero bytes at the end of s.
inline void bitstrim(std::string& s) {
  size_t n = s.size();
  while (n && s[n - 1] == 0) --n;
  s.resize(n);
}

// A list cell J x t: the function part is an application of a "J" leaf.
inline bool bitscell(const Node* n) {
  if (nodegetu(n)) return false;
  const Node* f = nodefunc(n);
  return !nodegetu(f) && nodegetu(nodefunc(f)) && nodefrst(nodefunc(f)) == 'J';
}

// The first byte of the element x of a cell J x t; 0 when x is an application.
inline unsigned char bitselem(const Node* n) {
  const Node* h = nodeargu(nodefunc(n));
  return nodegetu(h) ? nodefrst(h) : 0;
}

// Not empty, last byte not zero.
bool bitssane(std::string_view bitv);
// The sequence length: the position of the end marker; asserts "bitssane(u)".
int64_t bitssize(std::string_view bitv);
// Bit a of the sequence; asserts "a>=0" and "a<bitssize(b)".
bool bitsbita(std::string_view bitv, int64_t a);

// The bit value of a digit text; the empty text stops with "strnbits", a byte
// that is no digit with "adgtsane(u)".
std::string bitsfrom(std::string_view text);
// The digit text of a bit value (asserted "bitssane(u)").
std::string bitstext(std::string_view bitv);

// Unfolding a digit text other than "" and "0" (asserted "u!=\"\"", "u!=\"0\""):
// its first bit (set exactly when the text starts with "0") ...
bool bitshead(std::string_view text);
// ... and the text of the rest of its sequence.
std::string bitstail(std::string_view text);
// The tail of a digit leaf as a new leaf; what the reducer calls per unfolded bit.
Hand bitsrest(const Hand& leaf);

// The bit value of a digit leaf or list form (asserted "ordssane(p)": a leaf
// starting with "K" or a digit, J H t or J K t). Each list head must be "K" or
// "H"; the list ends in "K" (no more bits) or a digit leaf (its own sequence).
// Any other head or end gives "", which is no bit value.
std::string bitsvalu(const Hand& value);
// The list form of a bit value, ending in "K".
Hand bitslist(std::string_view bitv);
// Stored bit o (asserted "o>=0") of a value's sequence: 1 at the end marker
// (o equal to the length), 0 beyond it; false for a value with no sequence.
bool bitstest(int64_t o, const Hand& value);

// The sequence with one more bit at its end.
std::string bitspush(std::string bitv, bool bit);
// The first sequence followed by the second.
std::string bitscats(std::string_view a, std::string_view b);
// The sequence reversed.
std::string bitsflip(std::string_view bitv);
