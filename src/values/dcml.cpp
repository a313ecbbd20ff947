// Decimal digit strings. The word-sized multiplier and divisor routines keep a
// 64-bit carry or remainder; division takes as many digits per step as the
// divisor leaves room for, so a small divisor costs one machine division per
// 15 or so digits.
#include "values/dcml.h"

#include <algorithm>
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

// The eight digit characters of v < 10^8, most significant first, without a
// division loop: halves of four digits in 32-bit lanes, then pairs in 16-bit
// lanes, then single digits in bytes, each split by a multiply and a shift.
inline void eightput(char* p, uint64_t v) {
  uint64_t hi = v / 10000;
  uint64_t x = hi | ((v - hi * 10000) << 32);
  uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007Full;  // x / 100 per lane
  x = q | ((x - q * 100) << 16);
  q = ((x * 103) >> 10) & 0x000F000F000F000Full;  // x / 10 per lane
  x = q | ((x - q * 10) << 8);
  x += 0x3030303030303030ull;
  std::memcpy(p, &x, 8);
}

// The value of the digits [from, to) of a, at most 19.
inline uint64_t someval(const char* from, const char* to) {
  uint64_t v = 0;
  for (; from < to; ++from) v = v * 10 + digt(*from);
  return v;
}

// Writes v as exactly the digits [from, to), leading zeros included; v must fit.
inline void someput(char* from, char* to, uint64_t v) {
  while (to - from >= 8) {
    to -= 8;
    eightput(to, v % 100000000ull);
    v /= 100000000ull;
  }
  while (to > from) {
    *--to = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

inline size_t wordlen(unsigned __int128 v) {
  size_t n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

constexpr uint64_t kEight = 100000000ull;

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

// A carry leaves the top exactly when, reading down from the top of the longer
// operand, the first column whose digits do not add up to 9 adds up to more.
size_t dcmlsumn(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  size_t lead = a.size() - b.size();
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned s = digt(a[i]) + (i >= lead ? digt(b[i - lead]) : 0);
    if (s != 9) return a.size() + (s > 9);
  }
  return a.size();
}

void dcmlsumw(std::string_view a, std::string_view b, char* out, size_t len) {
  if (a.size() < b.size()) std::swap(a, b);
  QASSERT(len >= a.size(), "len>=a.size()");
  const char* pa = a.data() + a.size();
  const char* pb = b.data() + b.size();
  char* k = out + len;
  uint64_t carry = 0;
  size_t j = b.size(), i = a.size();
  for (; j >= 8; j -= 8, i -= 8) {
    pa -= 8, pb -= 8, k -= 8;
    uint64_t t = eightval(pa) + eightval(pb) + carry;
    carry = t >= kEight;
    eightput(k, t - (carry ? kEight : 0));
  }
  if (j) {
    pa -= j, pb -= j, k -= j, i -= j;
    uint64_t t = someval(pa, pa + j) + someval(pb, pb + j) + carry;
    uint64_t top = t >= POW10[j];
    someput(k, k + j, t - (top ? POW10[j] : 0));
    carry = top;
  }
  for (; i >= 8 && carry; i -= 8) {
    pa -= 8, k -= 8;
    uint64_t t = eightval(pa) + carry;
    carry = t >= kEight;
    eightput(k, t - (carry ? kEight : 0));
  }
  if (carry && i) {
    size_t n = i;
    pa -= n, k -= n, i = 0;
    uint64_t t = someval(pa, pa + n) + carry;
    carry = t >= POW10[n];
    someput(k, k + n, t - (carry ? POW10[n] : 0));
  }
  if (i) {
    pa -= i, k -= i;
    std::memcpy(k, pa, i);
  }
  if (k > out) {
    *--k = static_cast<char>('0' + carry);
    std::memset(out, '0', static_cast<size_t>(k - out));
  } else {
    QASSERT(carry == 0, "carry==0");
  }
}

void dcmldifw(std::string_view a, std::string_view b, char* out, size_t len) {
  QASSERT(dcmlcomp(b, a) <= 0, "dcmllteq(r,q)");
  QASSERT(len >= a.size(), "len>=a.size()");
  const char* pa = a.data() + a.size();
  const char* pb = b.data() + b.size();
  char* k = out + len;
  uint64_t borrow = 0;
  size_t j = b.size(), i = a.size();
  for (; j >= 8; j -= 8, i -= 8) {
    pa -= 8, pb -= 8, k -= 8;
    uint64_t x = eightval(pa), y = eightval(pb) + borrow;
    borrow = x < y;
    eightput(k, x + (borrow ? kEight : 0) - y);
  }
  if (j) {
    pa -= j, pb -= j, k -= j, i -= j;
    uint64_t x = someval(pa, pa + j), y = someval(pb, pb + j) + borrow;
    borrow = x < y;
    someput(k, k + j, x + (borrow ? POW10[j] : 0) - y);
  }
  for (; i >= 8 && borrow; i -= 8) {
    pa -= 8, k -= 8;
    uint64_t x = eightval(pa);
    borrow = x < 1;
    eightput(k, x + (borrow ? kEight : 0) - 1);
  }
  if (borrow && i) {
    size_t n = i;
    pa -= n, k -= n, i = 0;
    uint64_t x = someval(pa, pa + n);
    borrow = x < 1;
    someput(k, k + n, x + (borrow ? POW10[n] : 0) - 1);
  }
  QASSERT(borrow == 0, "dcmllteq(r,q)");
  if (i) {
    pa -= i, k -= i;
    std::memcpy(k, pa, i);
  }
  std::memset(out, '0', static_cast<size_t>(k - out));
}

// With t the top k digits of a (k <= 18) and s digits below them, a * y lies in
// [t y 10^s, (t + 1) y 10^s): when t y and (t + 1) y - 1 have the same length,
// that length plus s is the product's.
size_t dcmlmuln(std::string_view a, uint64_t y) {
  size_t k = a.size() < 18 ? a.size() : 18;
  size_t s = a.size() - k;
  unsigned __int128 t = someval(a.data(), a.data() + k);
  size_t low = wordlen(t * y);
  if (s == 0) return low;
  size_t high = wordlen((t + 1) * y - 1);
  return high + s;
}

namespace {

// Whether eight bytes are all decimal digits: a byte above "9" overflows into
// its top bit when 0x46 is added, one below "0" borrows into it when 0x30 is
// taken away, and bytes from 128 up have it already.
inline bool eightsane(const char* p) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  uint64_t v;
  std::memcpy(&v, p, 8);
  return (((v + 0x46 * kOnes) | (v - 0x30 * kOnes) | v) & 0x80 * kOnes) == 0;
}

inline bool somesane(const char* from, const char* to) {
  for (; from < to; ++from)
    if (*from < '0' || *from > '9') return false;
  return true;
}

// Eight digits per step (base 10^8). Below 10^10 the multiplier keeps every
// chunk product and carry in a word; a larger one takes a double word. With
// Check, every chunk of a is tested before it is used, and the first non-digit
// ends the work with false (out then holds nothing useful).
template <bool Check>
bool mulwith(std::string_view a, uint64_t y, char* out, size_t len) {
  const char* p = a.data() + a.size();
  char* k = out + len;
  size_t i = a.size();
  if (y < 10000000000ull) {
    uint64_t carry = 0;
    for (; i >= 8; i -= 8) {
      p -= 8, k -= 8;
      if (Check && !eightsane(p)) return false;
      uint64_t t = eightval(p) * y + carry;
      carry = t / kEight;
      eightput(k, t - carry * kEight);
    }
    if (Check && !somesane(p - i, p)) return false;
    uint64_t t = someval(p - i, p) * y + carry;  // below 10^8 y + 10^10
    QASSERT(t == 0 || static_cast<size_t>(k - out) >= wordlen(t), "len>=dcmlmuln(a,y)");
    someput(out, k, t);
    return true;
  }
  unsigned __int128 carry = 0;
  for (; i >= 8; i -= 8) {
    p -= 8, k -= 8;
    if (Check && !eightsane(p)) return false;
    unsigned __int128 t = static_cast<unsigned __int128>(eightval(p)) * y + carry;
    carry = t / kEight;
    eightput(k, static_cast<uint64_t>(t - carry * kEight));
  }
  if (Check && !somesane(p - i, p)) return false;
  unsigned __int128 t = static_cast<unsigned __int128>(someval(p - i, p)) * y + carry;
  QASSERT(t == 0 || static_cast<size_t>(k - out) >= wordlen(t), "len>=dcmlmuln(a,y)");
  while (k - out >= 8) {
    k -= 8;
    eightput(k, static_cast<uint64_t>(t % kEight));
    t /= kEight;
  }
  someput(out, k, static_cast<uint64_t>(t));
  return true;
}

}  // namespace

void dcmlmulw(std::string_view a, uint64_t y, char* out, size_t len) { mulwith<false>(a, y, out, len); }

bool dcmlmulv(std::string_view a, uint64_t y, char* out, size_t len) { return mulwith<true>(a, y, out, len); }

std::string dcmlsubt(std::string_view a, std::string_view b) {
  std::string r(a.size() + 1, '0');
  dcmldifw(a, b, r.data(), r.size());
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
