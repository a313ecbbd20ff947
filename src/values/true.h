// Reals: IEEE-754 doubles carried in 9-byte leaves, a space and then the 8 bytes
// of the double in memory order (so zero bytes may occur inside). Also their
// exact conversions to and from dyads, the integer-to-real conversion, the bit
// tree by which a real unfolds, and the bit-level access the sequence builtins
// use on its 64-bit pattern (bits 0-51 mantissa, 52-62 exponent, 63 sign).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graph/node.h"

// A real leaf: first byte a space.
inline bool truesane(const Node* n) { return nodegetu(n) && nodefrst(n) == ' '; }
// The real leaf of d.
Hand truemake(double d);
// The double of a real leaf (asserted "truesane(p)").
double truegetd(const Node* n);

uint64_t truepatt(double d);
double truefrom(uint64_t pattern);
inline int trueexpf(uint64_t pattern) { return static_cast<int>((pattern >> 52) & 2047); }
// Negative zero, infinities and NaNs: the reals without an exact dyad.
bool truespec(double d);

// The exact dyad of a real, as a leaf: "00" for the special reals, "000" for 0.
Hand truedyad(double d);
// The real of a dyad's position set, truncated toward zero: NaN (pattern
// 0x7FF9000000000000) for the empty shape and beyond the double range.
double truerake(std::string_view r);
constexpr uint64_t TRUE_NAN = 0x7FF9000000000000ull;

// The real of a number: a real as it is, an integer through the C library's
// strtod of its digit text, a dyad through truerake. False for other kinds and
// for a bit list that names no number.
bool truecast(Node* value, double& d);
// An integer's digit text with a leading "-" in place of its sign "0".
std::string truentgr(std::string_view digits);

// The bit tree of a pattern: V (bits 0-31) (bits 32-63), halving down to
// single bits, "K" for 1 and "H" for 0.
Hand truetree(uint64_t pattern);

// The marker of an infinity or NaN's mantissa bit string: its lowest set
// mantissa bit; -1 when there is none or the exponent field is not 2047.
int truemark(uint64_t pattern);
