// Decimal digit strings: the magnitudes behind integer texts, most significant
// digit first, no sign. Sums, differences and products or quotients by a
// word-sized number work on the decimal digits directly (linear time, no base
// conversion); products and quotients of two long numbers go through GMP.
//
// Every result string starts with at least one spare "0" so that the caller can
// turn the byte before the first significant digit into a minus sign.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t DCML_WORD = 18;  // digits that always fit a signed 64-bit word

// Order of two magnitudes without leading zeros: -1, 0 or 1.
int dcmlcomp(std::string_view a, std::string_view b);
// The value of at most 19 digits.
uint64_t dcmlword(std::string_view a);
// The in-place forms write a result's digits straight into memory that the
// caller provides (a new leaf's text), eight digits per step: `out` receives
// exactly `len` digits, the number right-aligned with leading zeros when it is
// shorter. The length functions answer a `len` that always suffices and that
// leaves no leading zero except in rare cases they cannot tell cheaply.
size_t dcmlsumn(std::string_view a, std::string_view b);
void dcmlsumw(std::string_view a, std::string_view b, char* out, size_t len);
// a - b for b <= a; len is at least a.size().
void dcmldifw(std::string_view a, std::string_view b, char* out, size_t len);
// a * y for a without leading zeros, 0 < y < 10^18.
size_t dcmlmuln(std::string_view a, uint64_t y);
void dcmlmulw(std::string_view a, uint64_t y, char* out, size_t len);
// dcmlmulw for an `a` whose digits below the first DCML_WORD are not yet known
// to be digits (the first ones must be: dcmlmuln reads them): false, with out
// holding nothing useful, when one is not. Checking as it goes saves a pass.
bool dcmlmulv(std::string_view a, uint64_t y, char* out, size_t len);

// a - b; asserts b <= a ("dcmllteq(r,q)").
std::string dcmlsubt(std::string_view a, std::string_view b);
// a / y truncated, for 0 < y < 10^18; the remainder goes to rem.
std::string dcmldivs(std::string_view a, uint64_t y, uint64_t& rem);
// Digits of a word, with the spare leading "0".
std::string dcmlfrom(uint64_t v);
// z := the magnitude a (the empty string is zero).
void dcmlmpzs(mpz_t z, std::string_view a);
// The digits of |z|, with the spare leading "0".
std::string dcmlmpzt(mpz_srcptr z);
