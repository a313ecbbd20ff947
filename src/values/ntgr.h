// Integers of unlimited size. An integer is a digit leaf ("0" is zero, "120"
// is 120, a single leading "0" is the minus sign: "07" is -7), the leaf "K"
// (read as zero), or a bit list: J H t is a non-negative number, J K t a
// negative one whose magnitude is t (the list's bit sequence names its text).
//
// Arithmetic gives exactly the results of decimal schoolbook arithmetic:
// quotients truncate toward zero, remainders take the sign of the divisor.
// Operands of up to 18 digits are computed in machine words; longer ones on
// their decimal digits, or through GMP for products and quotients of two long
// numbers. Any operand passing ntgrsane gets an answer: "Z" when the operand
// names no integer text (a bit list spelling a dyad), when dividing by zero,
// or when a power could not fit in memory.
#pragma once

#include <cstdint>
#include <string>

#include "graph/node.h"

// The integer test of builtin arguments: "K", a digit leaf whose text does not
// start with "00", J H t, J K t with t "K", a digit leaf or J H u.
bool ntgrsane(const Hand& p);
// The natural test: "K", "0", a digit leaf not starting with "0", J H t.
bool ntrlsane(const Hand& p);

// False exactly for a leaf "0x..." with x not "0", and for J K t.
bool ntgrnneg(const Hand& p);
// True for "K" and "0".
bool ntgrzero(const Hand& p);
// "0x..." loses its "0", J K t gives t, anything else is returned as it is.
Hand ntgrabso(const Hand& p);
// Asserts ntgrsane(p). "K" and "0" stay; "0x..." loses its "0", other leaves
// get one; J K t gives t; J H t gives J H (J H t).
Hand ntgrnega(const Hand& p);
// Asserts ntgrsane(p). A leaf's own text ("K" for "K"); for a list, the digit
// text of its bit sequence, or "" when a cell fails the integer test or the
// list does not end in "K" or a digit leaf.
std::string ntgrtext(const Hand& p);

// The digit text of a signed or unsigned word, as a leaf (small values shared).
Hand ntgrfrom(int64_t v);
Hand ntgrfrou(uint64_t v);
// The value modulo 2^64: the sign by ntgrnneg, the magnitude by ntgrunsg of
// the absolute value.
int64_t ntgrsign(const Hand& p);
// Bits 1 to 64 of the value's stored bit string: a natural number modulo 2^64,
// twice the magnitude for a negative text; 0 for a value with no bit sequence.
uint64_t ntgrunsg(const Hand& p);
// ntgrsign, for addresses and handles.
intptr_t ntgrpntr(const Hand& p);

// Arithmetic: a new digit leaf, or "Z" (see above). Power with a negative
// exponent is "0"; anything to the power "0" is "1".
Hand ntgrplus(const Hand& x, const Hand& y);
Hand ntgrdash(const Hand& x, const Hand& y);
Hand ntgrmult(const Hand& x, const Hand& y);
Hand ntgrover(const Hand& x, const Hand& y);
Hand ntgrcent(const Hand& x, const Hand& y);
Hand ntgrpowa(const Hand& x, const Hand& y);
// Comparisons: "K" or "H", or "Z" for an operand that names no integer text.
Hand ntgrless(const Hand& x, const Hand& y);
Hand ntgrgteq(const Hand& x, const Hand& y);
