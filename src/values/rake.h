// Dyads: exact binary fractions of any size. A dyad is stored as a signed
// position set R, a byte string read bit by bit (bit i is bit i % 8 of byte
// i / 8): bit 0 is the sign (1 for non-negative), and position p, an integer of
// either sign, is bit 2p + 1 when p >= 0 and bit -2p when p < 0. The value is
// the sign applied to the sum of 2^p over the set positions.
//
// Zero has two shapes: positive zero (only bit 0 set) and the empty shape (no
// bit set at all), which is the dyad text "00" and behaves like a NaN: sign 0,
// real NaN, unordered.
//
// The dyad text is "00" followed by the digit text that R names when read as a
// stored bit string; its bit sequence is 1, 1 and then R below its top bit.
// Arithmetic goes through GMP: R is read as a magnitude A and an offset m
// (the value is A / 2^m) and written back the same way.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "graph/node.h"

// The dyad test: a leaf starting "00", J K t with t a leaf starting "0", or J K (J K u).
bool dyadsane(Node* p);
// R of a dyad value; false when a list form holds something other than truth values.
bool dyadrake(const Hand& d, std::string& r);
// The dyad text of R, as a leaf.
Hand raketext(std::string_view r);

bool rakebita(std::string_view r, int64_t p);     // the bit at position p
bool rakesign(std::string_view r);                // bit 0
bool rakeempt(std::string_view r);                // no bit set
bool rakezero(std::string_view r);                // positive zero
// R with the sign inverted (so the negation of positive zero is the empty shape).
std::string rakenega(std::string r);
// x + y; the empty shape and positive zero leave the other operand as it is.
std::string rakeplus(std::string_view x, std::string_view y);
// x - y, that is x + the negation of y.
std::string rakedash(std::string_view x, std::string_view y);
// The order of two dyads by value: -1, 0 or 1; neither may be the empty shape.
int rakecomp(std::string_view x, std::string_view y);

// Between R and GMP: |value| = a / 2^m, for any R that is not the empty shape.
void rakeread(std::string_view r, mpz_t a, int64_t& m);
// The R of (nonneg ? 1 : -1) * a / 2^m; a zero magnitude gives positive zero.
std::string rakemake(bool nonneg, mpz_srcptr a, int64_t m);
