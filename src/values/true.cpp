// Reals in leaves, and their exact conversions.
#include "values/true.h"

#include <gmp.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "driver/fail.h"
#include "graph/atom.h"
#include "values/kind.h"
#include "values/ntgr.h"
#include "values/rake.h"

// The explicit length of 9 matters because the double's bytes may include zero, which a view built
// from a C string would cut short.
Hand truemake(double d) {
  char text[9];
  text[0] = ' ';
  std::memcpy(text + 1, &d, 8);
  return nodeleaf(std::string_view(text, 9));
}

// The payload sits at offset 1, so it is copied out byte by byte rather than read in place as a
// double.
double truegetd(const Node* n) {
  QASSERT(truesane(n), "truesane(p)");
  double d;
  std::memcpy(&d, nodetext(n) + 1, 8);
  return d;
}

// Copies the bytes unchanged, so 1.0 gives 0x3FF0000000000000 and truefrom turns that back into
// exactly 1.0.
uint64_t truepatt(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  return u;
}

double truefrom(uint64_t pattern) {
  double d;
  std::memcpy(&d, &pattern, 8);
  return d;
}

bool truespec(double d) {
  uint64_t u = truepatt(d);
  return u == (uint64_t{1} << 63) || trueexpf(u) == 2047;
}

// The special test must come first: -0.0 == 0 is true, so checking zero first would turn negative
// zero into "000".
Hand truedyad(double d) {
  if (truespec(d)) return nodeleaf("00");
  if (d == 0) return nodeleaf("000");
  int e = 0;
  // For 1.5, frexp gives f = 0.75 and e = 1, so a = 3·2^51 and the scale is 52; a subnormal such
  // as 2^-1074 gives f = 0.5 and e = -1073, so a = 2^52 and the scale is 1126.
  double f = std::frexp(std::fabs(d), &e);  // |d| = f * 2^e, f in [0.5, 1)
  mpz_t a;
  mpz_init_set_d(a, std::ldexp(f, 53));     // an integer of 53 bits, exactly
  std::string r = rakemake(!std::signbit(d), a, 53 - static_cast<int64_t>(e));
  mpz_clear(a);
  return raketext(r);
}

// Handles the empty shape and zero first; after those cases, the value read is treated as a·2^-m.
double truerake(std::string_view r) {
  if (rakeempt(r)) return truefrom(TRUE_NAN);
  if (rakezero(r)) return 0.0;
  mpz_t a;
  mpz_init(a);
  int64_t m = 0;
  rakeread(r, a, m);
  if (mpz_sgn(a) == 0) {  // a sign and no position: zero
    mpz_clear(a);
    return 0.0;
  }
  // For a = 3 and m = 1 (that is, 1.5), a has 2 bits, so e = 2 - 1 - 1 = 0.
  int64_t e = static_cast<int64_t>(mpz_sizeinbase(a, 2)) - 1 - m;  // the rank
  if (e >= 1024 || e < -1074) {
    mpz_clear(a);
    return truefrom(TRUE_NAN);
  }
  // Keep the positions from e down to e - 52 (down to -1074 for a subnormal); drop the rest.
  int64_t s = e < -1022 ? 1074 : 52 - e;
  // Rescales a to a·2^(s-m), which keeps at most 53 bits, so mpz_get_d and the ldexp by -s are
  // exact; shifting right drops the low bits. For 1.5, s = 52, and a is shifted left by 51.
  if (s >= m) {
    mpz_mul_2exp(a, a, static_cast<mp_bitcnt_t>(s - m));
  } else {
    mpz_fdiv_q_2exp(a, a, static_cast<mp_bitcnt_t>(m - s));
  }
  double d = std::ldexp(mpz_get_d(a), static_cast<int>(-s));
  mpz_clear(a);
  return rakesign(r) ? d : -d;
}

// "07" becomes "-7", while a lone "0" stays "0" because only a text longer than one byte is
// changed.
std::string truentgr(std::string_view digits) {
  std::string t(digits);
  if (t.size() > 1 && t[0] == '0') t[0] = '-';
  return t;
}

bool truecast(Node* value, double& d) {
  // The integer "K" stands for 0 and is mapped to "0" before strtod sees it; an empty digit text
  // means the value names no number.
  switch (kindtell(value)) {
    case Kind::real:
      d = truegetd(value);
      return true;
    case Kind::integer: {
      Hand v(value);
      std::string t = ntgrtext(v);
      if (t == "K") t = "0";
      if (t.empty()) return false;
      t = truentgr(t);
      d = std::strtod(t.c_str(), nullptr);
      return true;
    }
    case Kind::dyad: {
      std::string r;
      if (!dyadrake(Hand(value), r)) return false;
      d = truerake(r);
      return true;
    }
    default:
      return false;
  }
}

// Each pass pairs adjacent entries into V nodes, halving the width six times; level[i] can be
// overwritten in place because it is only written after level[2i] and level[2i+1] have been read.
Hand truetree(uint64_t pattern) {
  Hand level[64];
  for (int i = 0; i < 64; ++i) level[i] = atomleaf(((pattern >> i) & 1) ? 'K' : 'H');
  for (int w = 64; w > 1; w /= 2)
    for (int i = 0; i < w / 2; ++i) level[i] = atomleaf('V')(level[2 * i], level[2 * i + 1]);
  return level[0];
}

// The mantissa check is needed because ctz of zero is undefined; for TRUE_NAN the mantissa is
// 0x9000000000000, so the result is 48, and an infinity gives -1.
int truemark(uint64_t pattern) {
  if (trueexpf(pattern) != 2047) return -1;
  uint64_t mant = pattern & ((uint64_t{1} << 52) - 1);
  return mant ? __builtin_ctzll(mant) : -1;
}
