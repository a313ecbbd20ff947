// Dyads as signed position sets, and their arithmetic through GMP.
#include "values/rake.h"

#include <algorithm>

#include "driver/fail.h"
#include "values/bits.h"

namespace {

// Bit index of position p: 0 goes to bit 1, 3 to bit 7, -1 to bit 2, so bit 0 stays free for the
// sign.
inline uint64_t indx(int64_t p) { return p >= 0 ? 2 * static_cast<uint64_t>(p) + 1 : 2 * static_cast<uint64_t>(-p); }

// s shifted down by two bits.
std::string down(std::string_view s) {
  // Each output byte is the top six bits of s[i] and the low two of s[i + 1], which drops the two
  // leading 1 bits of a dyad text's bit string.
  std::string r(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned v = static_cast<unsigned char>(s[i]) >> 2;
    if (i + 1 < s.size()) v |= (static_cast<unsigned char>(s[i + 1]) & 3u) << 6;
    r[i] = static_cast<char>(v);
  }
  bitstrim(r);
  return r;
}

// The signed value a / 2^m of R as the pair (v, m), with m chosen by the caller.
void signd(std::string_view r, mpz_t v, int64_t m) {
  int64_t own = 0;
  rakeread(r, v, own);
  // both passes the larger offset, so m is at least own and the value is only scaled up.
  if (m > own) mpz_mul_2exp(v, v, static_cast<mp_bitcnt_t>(m - own));
  if (!rakesign(r)) mpz_neg(v, v);
}

// A byte holds at most four negative positions, so every position is above -4 * size and this
// offset makes all of them non-negative: for one byte, the lowest position is -3, which becomes 1.
inline int64_t offs(std::string_view r) { return 4 * static_cast<int64_t>(r.size()); }

// X and Y as signed integers A and B, initialized here, over the offset they
// share, which is returned.
int64_t both(std::string_view x, std::string_view y, mpz_t a, mpz_t b) {
  // A shared offset lines the two integers up bit for bit; the caller must clear a and b.
  int64_t m = std::max(offs(x), offs(y));
  mpz_init(a);
  mpz_init(b);
  signd(x, a, m);
  signd(y, b, m);
  return m;
}

}  // namespace

bool dyadsane(Node* p) {
  if (nodegetu(p)) return nodetext(p)[0] == '0' && nodetext(p)[1] == '0';
  if (!bitscell(p) || bitselem(p) != 'K') return false;
  Node* t = nodeargu(p);
  if (nodegetu(t)) return nodefrst(t) == '0';
  return bitscell(t) && bitselem(t) == 'K';
}

bool dyadrake(const Hand& d, std::string& r) {
  QASSERT(dyadsane(d.n), "dyadsane(p)");
  // An empty result means a list cell held something other than a truth value.
  std::string s = nodegetu(d.n) ? bitsfrom(nodeview(d)) : bitsvalu(d);
  if (s.empty()) return false;
  r = down(s);
  return true;
}

Hand raketext(std::string_view r) {
  if (rakeempt(r)) return nodeleaf("00");
  std::string s(r.size() + 1, '\0');
  // The 3 supplies the two leading 1 bits; each byte of R then moves up two bits, its top two
  // carrying into the next byte.
  s[0] = 3;
  for (size_t i = 0; i < r.size(); ++i) {
    unsigned v = static_cast<unsigned char>(r[i]);
    s[i] = static_cast<char>(static_cast<unsigned char>(s[i]) | ((v << 2) & 0xFF));
    s[i + 1] = static_cast<char>(v >> 6);
  }
  bitstrim(s);
  return nodeleaf(bitstext(s));
}

bool rakebita(std::string_view r, int64_t p) { return bitsgetb(r, indx(p)); }
bool rakesign(std::string_view r) { return bitsgetb(r, 0); }

bool rakeempt(std::string_view r) {
  for (char c : r)
    if (c) return false;
  return true;
}

bool rakezero(std::string_view r) {
  if (!rakesign(r)) return false;
  if (static_cast<unsigned char>(r[0]) != 1) return false;
  for (size_t i = 1; i < r.size(); ++i)
    if (r[i]) return false;
  return true;
}

std::string rakenega(std::string r) {
  // An empty R gets a byte so the sign has a bit to flip; positive zero becomes the empty shape.
  if (r.empty()) r.push_back('\0');
  r[0] = static_cast<char>(r[0] ^ 1);
  bitstrim(r);
  return r;
}

void rakeread(std::string_view r, mpz_t a, int64_t& m) {
  m = offs(r);
  mpz_set_ui(a, 0);
  mpz_realloc2(a, static_cast<mp_bitcnt_t>(16 * r.size() + 64));
  uint64_t bits = 8 * static_cast<uint64_t>(r.size());
  for (uint64_t i = 1; i < bits; ++i) {
    if (!bitsgetb(r, i)) continue;
    // Odd bits give positions (i - 1) / 2, even bits -(i / 2).
    int64_t p = (i & 1) ? static_cast<int64_t>((i - 1) / 2) : -static_cast<int64_t>(i / 2);
    mpz_setbit(a, static_cast<mp_bitcnt_t>(p + m));
  }
}

std::string rakemake(bool nonneg, mpz_srcptr a, int64_t m) {
  std::string r(1, '\1');
  if (mpz_sgn(a) == 0) return r;
  size_t top = mpz_sizeinbase(a, 2);
  int64_t hi = static_cast<int64_t>(top) - 1 - m;  // the highest position
  int64_t lo = static_cast<int64_t>(mpz_scan1(a, 0)) - m;
  // For a = 3 with m = 1, positions -1 and 0 have indices 2 and 1, giving the byte 7 when
  // non-negative.
  uint64_t most = std::max(indx(hi), indx(lo));
  r.resize(most / 8 + 1, '\0');
  for (mp_bitcnt_t j = mpz_scan1(a, 0); j < top; j = mpz_scan1(a, j + 1))
    bitssetb(r, indx(static_cast<int64_t>(j) - m), true);
  if (!nonneg) r[0] = static_cast<char>(r[0] & ~1);
  bitstrim(r);
  return r;
}

std::string rakeplus(std::string_view x, std::string_view y) {
  // Returning the other operand unchanged keeps an empty-shape y when x is zero.
  if (rakeempt(x) || rakezero(x)) return std::string(y);
  if (rakeempt(y) || rakezero(y)) return std::string(x);
  mpz_t a, b;
  int64_t m = both(x, y, a, b);
  mpz_add(a, a, b);
  bool nonneg = mpz_sgn(a) >= 0;
  mpz_abs(a, a);
  std::string r = rakemake(nonneg, a, m);
  mpz_clear(a);
  mpz_clear(b);
  return r;
}

std::string rakedash(std::string_view x, std::string_view y) { return rakeplus(x, rakenega(std::string(y))); }

int rakecomp(std::string_view x, std::string_view y) {
  QASSERT(!rakeempt(x) && !rakeempt(y), "rakesane(p)");
  mpz_t a, b;
  both(x, y, a, b);
  // Both sides carry the same factor 2^m, so comparing the integers orders the dyads.
  int c = mpz_cmp(a, b);
  mpz_clear(a);
  mpz_clear(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}
