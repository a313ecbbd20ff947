// Decimal digit strings. The word-sized multiplier and divisor routines keep a
// 64-bit carry or remainder; division takes as many digits per step as the
// divisor leaves room for, so a small divisor costs one machine division per
// 15 or so digits.
#include "values/dcml.h"

#include <cstring>

#include "driver/fail.h"

namespace {

constexpr uint64_t POW10[20] = {1ull,
                                10ull,
                                100ull,
                                1000ull,
                                10000ull,
                                100000ull,
                                1000000ull,
                                10000000ull,
                                100000000ull,
                                1000000000ull,
                                10000000000ull,
                                100000000000ull,
                                1000000000000ull,
                                10000000000000ull,
                                100000000000000ull,
                                1000000000000000ull,
                                10000000000000000ull,
                                100000000000000000ull,
                                1000000000000000000ull,
                                10000000000000000000ull};

inline unsigned digt(char c) { return static_cast<unsigned char>(c) - '0'; }

}  // namespace

int dcmlcomp(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = std::memcmp(a.data(), b.data(), a.size());
  return (c > 0) - (c < 0);
}

uint64_t dcmlword(std::string_view a) {
  uint64_t v = 0;
  for (char c : a) v = v * 10 + digt(c);
  return v;
}

std::string dcmladd(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  std::string r(a.size() + 2, '0');
  size_t i = a.size(), j = b.size(), k = r.size();
  unsigned carry = 0;
  while (j) {
    unsigned t = digt(a[--i]) + digt(b[--j]) + carry;
    carry = t >= 10;
    r[--k] = static_cast<char>('0' + t - 10 * carry);
  }
  while (i) {
    unsigned t = digt(a[--i]) + carry;
    carry = t >= 10;
    r[--k] = static_cast<char>('0' + t - 10 * carry);
  }
  if (carry) r[--k] = '1';
  return r;
}

std::string dcmlsubt(std::string_view a, std::string_view b) {
  QASSERT(dcmlcomp(b, a) <= 0, "dcmllteq(r,q)");
  std::string r(a.size() + 1, '0');
  size_t i = a.size(), j = b.size(), k = r.size();
  int borrow = 0;
  while (j) {
    int t = static_cast<int>(digt(a[--i])) - static_cast<int>(digt(b[--j])) - borrow;
    borrow = t < 0;
    r[--k] = static_cast<char>('0' + t + 10 * borrow);
  }
  while (i) {
    int t = static_cast<int>(digt(a[--i])) - borrow;
    borrow = t < 0;
    r[--k] = static_cast<char>('0' + t + 10 * borrow);
  }
  return r;
}

// The value of eight digit characters at p, most significant first.
inline uint64_t eightval(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  v -= 0x3030303030303030ull;
  v = v * 10 + (v >> 8);  // pairs of digits in every other byte
  v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
       (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
  return v;
}

struct DigitPairs {
  char at[200];
  constexpr DigitPairs() : at() {
    for (int i = 0; i < 100; ++i) {
      at[2 * i] = static_cast<char>('0' + i / 10);
      at[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs kPairs;

// Writes the nine digits of v (below 10^9) ending just before `end`.
inline void ninedigits(char* end, uint64_t v) {
  for (int i = 0; i < 4; ++i) {
    uint64_t q = v / 100;
    std::memcpy(end - 2, kPairs.at + 2 * (v - q * 100), 2);
    end -= 2;
    v = q;
  }
  end[-1] = static_cast<char>('0' + v);
}

// Works in chunks of nine digits (base 10^9). With y = yh 10^9 + yl and a carry
// below 10^18 + 10^9, every partial product and sum stays below 2^64.
std::string dcmlmuls(std::string_view a, uint64_t y) {
  constexpr uint64_t kBase = 1000000000ull;
  std::string r(a.size() + 30, '0');  // room for a short top chunk written as nine digits, and the carry
  const uint64_t yh = y / kBase, yl = y % kBase;
  char* k = r.data() + r.size();
  uint64_t carry = 0;
  size_t i = a.size();
  while (i > 0) {
    size_t take = i < 9 ? i : 9;
    i -= take;
    uint64_t c;
    if (take == 9) {
      c = eightval(a.data() + i) * 10 + digt(a[i + 8]);
    } else {
      c = 0;
      for (size_t j = i; j < i + take; ++j) c = c * 10 + digt(a[j]);
    }
    uint64_t low = c * yl + carry % kBase;
    carry = c * yh + carry / kBase + low / kBase;
    ninedigits(k, low % kBase);
    k -= 9;
  }
  while (carry) {
    *--k = static_cast<char>('0' + carry % 10);
    carry /= 10;
  }
  return r;
}

// With y below 10^L, a step of 19 - L digits keeps rem * 10^step + chunk below 10^19.
std::string dcmldivs(std::string_view a, uint64_t y, uint64_t& rem) {
  QASSERT(y > 0, "y>0");
  size_t len = 1;
  while (len < 19 && y >= POW10[len]) ++len;
  size_t step = 19 - len;
  if (step > DCML_WORD) step = DCML_WORD;
  std::string q(a.size() + 1, '0');
  char* out = q.data() + 1;
  uint64_t r = 0;
  size_t n = a.size();
  size_t i = 0;
  size_t first = n % step;
  while (i < n) {
    size_t take = i == 0 && first ? first : step;
    uint64_t chunk = 0;
    for (size_t j = i; j < i + take; ++j) chunk = chunk * 10 + digt(a[j]);
    uint64_t t = r * POW10[take] + chunk;
    uint64_t d = t / y;
    r = t - d * y;
    for (size_t j = i + take; j-- > i;) {
      out[j] = static_cast<char>('0' + d % 10);
      d /= 10;
    }
    i += take;
  }
  rem = r;
  return q;
}

std::string dcmlfrom(uint64_t v) {
  char buf[24];
  char* e = buf + sizeof buf;
  char* p = e;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  *--p = '0';
  return std::string(p, e);
}

void dcmlmpzs(mpz_t z, std::string_view a) {
  if (a.empty()) {
    mpz_set_ui(z, 0);
    return;
  }
  std::string s(a);  // mpz_set_str wants a terminated string
  int bad = mpz_set_str(z, s.c_str(), 10);
  QASSERT(bad == 0, "adgtsane(u)");
}

std::string dcmlmpzt(mpz_srcptr z) {
  std::string s(mpz_sizeinbase(z, 10) + 2, '0');
  if (mpz_sgn(z) >= 0) {
    mpz_get_str(s.data() + 1, 10, z);
  } else {
    mpz_t m;
    mpz_init(m);
    mpz_neg(m, z);
    mpz_get_str(s.data() + 1, 10, m);
    mpz_clear(m);
  }
  s.resize(1 + std::strlen(s.data() + 1));
  return s;
}
