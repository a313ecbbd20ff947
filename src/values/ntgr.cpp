// Integer values and their arithmetic.
//
// Hot path: both operands are leaves of at most 18 digits (or "K"); they are
// parsed straight from the leaf bytes into words, combined with overflow
// checks, and the result is formatted on the stack. Results from -1024 to 1024
// are shared leaves made once. Everything else reads the operands' magnitudes
// as decimal digit strings (a list form is first spelled as its digit text)
// and works through the dcml routines.
#include "values/ntgr.h"

#include <gmp.h>

#include <cstring>
#include <string_view>

#include "driver/fail.h"
#include "graph/atom.h"
#include "values/bits.h"
#include "values/dcml.h"

namespace {

constexpr int64_t POOL = 1024;
Node* pool[2 * POOL + 1];  // shared leaves of small integers, each holding one count forever

// Powers whose result would have more bits than this answer "Z".
constexpr uint64_t POWA_BITS = uint64_t{1} << 32;

inline bool digit(unsigned char c) { return static_cast<unsigned>(c - '0') < 10u; }

constexpr uint64_t POW10[20] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                                100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                                1000000000000ull, 10000000000000ull, 100000000000000ull,
                                1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
                                1000000000000000000ull, 10000000000000000000ull};

constexpr char PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Two digits per division halves the dependent chain of the formatting loop;
// the digits go straight into the new leaf, whose length is counted first.
Node* wordnode(bool neg, uint64_t m) {
  size_t len = 1;
  while (len < 20 && m >= POW10[len]) ++len;
  Node* n = nodemakl(len + neg);
  char* p = reinterpret_cast<char*>(n + 1) + len + neg;
  while (m >= 100) {
    uint64_t r = m % 100;
    m /= 100;
    p -= 2;
    p[0] = PAIRS[2 * r];
    p[1] = PAIRS[2 * r + 1];
  }
  if (m >= 10) {
    p -= 2;
    p[0] = PAIRS[2 * m];
    p[1] = PAIRS[2 * m + 1];
  } else {
    *--p = static_cast<char>('0' + m);
  }
  if (neg) *--p = '0';
  nodesetl(n, len + neg);
  return n;
}

Hand wordmake(int64_t v) {
  if (v >= -POOL && v <= POOL) {
    Node*& p = pool[v + POOL];
    if (__builtin_expect(!p, 0)) {
      p = wordnode(v < 0, v < 0 ? -static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
      nodeincr(p);
    }
    return Hand(p);
  }
  return Hand(wordnode(v < 0, v < 0 ? -static_cast<uint64_t>(v) : static_cast<uint64_t>(v)));
}

// An integer of at most 18 digits, read straight from a leaf ("K" is 0). Digit
// leaves below 65536 bytes carry their length in the header from birth.
inline bool wordread(const Node* n, int64_t& v) {
  if (!nodegetu(n)) return false;
  const char* s = nodetext(n);
  unsigned char c = static_cast<unsigned char>(s[0]);
  if (c == 'K') {
    v = 0;
    return true;
  }
  uint32_t len = nodecach(n);
  if (!digit(c) || len == 0 || len > DCML_WORD + 1) return false;
  uint32_t i = 0;
  bool neg = false;
  if (c == '0') {
    if (len == 1) {
      v = 0;
      return true;
    }
    if (s[1] == '0') return false;  // a dyad
    neg = true;
    i = 1;
  }
  if (len - i > DCML_WORD) return false;
  uint64_t m = 0;
  for (; i < len; ++i) {
    unsigned d = static_cast<unsigned char>(s[i]) - '0';
    if (d > 9) return false;
    m = m * 10 + d;
  }
  v = neg ? -static_cast<int64_t>(m) : static_cast<int64_t>(m);
  return true;
}

const Hand& nope() { return atomleaf('Z'); }
const Hand& truth(bool b) { return atomleaf(b ? 'K' : 'H'); }


bool nodesane(const Node* n) {
  if (nodegetu(n)) {
    const char* t = nodetext(n);
    unsigned char c = static_cast<unsigned char>(t[0]);
    if (c == 'K') return true;
    if (c == '0') return t[1] != '0';
    return digit(c);
  }
  if (!bitscell(n)) return false;
  unsigned char x = bitselem(n);
  if (x == 'H') return true;
  if (x != 'K') return false;
  const Node* t = nodeargu(n);
  if (nodegetu(t)) return nodefrst(t) == 'K' || digit(nodefrst(t));
  return bitscell(t) && bitselem(t) == 'H';
}

// The digit text of a list form: the text of its bit sequence; "" when an
// element is not "K" or "H" or the list does not end in "K" or a digit leaf.
// Only the whole list is held to the integer test: its tails are bits, not
// integers of their own, so a run of "K" elements (7 is H, K, K) is fine.
std::string listtext(Node* n) {
  std::string b = bitsvalu(Hand(n));
  if (b.empty()) return {};
  return bitstext(b);
}

// Bits 1 to 64 of the stored bit string of a digit text: z leading zeros and
// the number N store N * 2^(z+1) + 2^z - 1.
uint64_t textunsg(std::string_view t) {
  size_t z = 0;
  while (z < t.size() && t[z] == '0') ++z;
  uint64_t n = 0;
  for (size_t i = z; i < t.size(); ++i) n = n * 10 + static_cast<unsigned char>(t[i] - '0');
  if (z == 0) return n;
  uint64_t high = z < 64 ? n << z : 0;
  uint64_t low = z - 1 < 64 ? (uint64_t{1} << (z - 1)) - 1 : ~uint64_t{0};
  return high | low;
}

// An operand on the long path: sign and magnitude digits (empty for zero).
struct Oper {
  bool neg = false;
  std::string_view mag;
  std::string own;  // the spelled-out text of a list form
};

// Whether every byte is a decimal digit; eight bytes at a time: a byte above
// "9" overflows into its top bit when 0x46 is added, one below "0" borrows
// into it when 0x30 is taken away, and bytes from 128 up have it already.
bool alldigit(std::string_view t) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  size_t i = 0;
  uint64_t bad = 0;
  for (; i + 8 <= t.size(); i += 8) {
    uint64_t v;
    std::memcpy(&v, t.data() + i, 8);
    bad |= (v + 0x46 * kOnes) | (v - 0x30 * kOnes) | v;
  }
  for (; i < t.size(); ++i) bad |= !digit(static_cast<unsigned char>(t[i])) ? 0x80 : 0;
  return (bad & 0x80 * kOnes) == 0;
}

// False when the value names no integer text. Without `check`, the magnitude's
// digits are left for the caller to test.
bool operread(const Hand& h, Oper& o, bool check = true) {
  Node* n = h.n;
  std::string_view t;
  if (nodegetu(n)) {
    unsigned char c = nodefrst(n);
    if (c == 'K') return true;
    if (!digit(c)) return false;
    t = nodeview(n);
  } else {
    if (!nodesane(n)) return false;
    o.own = listtext(n);
    if (o.own.empty()) return false;
    t = o.own;
  }
  if (t[0] == '0') {
    if (t.size() == 1) return true;
    if (t[1] == '0') return false;
    o.neg = true;
    t.remove_prefix(1);
  }
  if (check && !alldigit(t)) return false;
  o.mag = t;
  return true;
}

// A result from dcml digits (which start with a spare "0"): leading zeros go,
// and for a negative result the last of them stays as the minus sign.
Hand signleaf(bool neg, const std::string& d) {
  size_t k = 0;
  while (k < d.size() && d[k] == '0') ++k;
  if (k == d.size()) return wordmake(0);
  if (neg) --k;
  return Hand(nodenewl(d.data() + k, d.size() - k));
}

// A new leaf for a result of `len` magnitude digits with its sign; the digits
// go to `digits`, and roomdone closes it.
Node* roomleaf(bool neg, size_t len, char*& digits) {
  Node* n = nodemakl(len + neg);
  char* t = reinterpret_cast<char*>(n + 1);
  if (neg) t[0] = '0';
  digits = t + neg;
  return n;
}

// Leading zeros of the magnitude go (rare: the lengths given are mostly
// exact); a zero result is the shared "0".
Hand roomdone(Node* n, bool neg, size_t len) {
  char* d = reinterpret_cast<char*>(n + 1) + neg;
  size_t z = 0;
  while (z < len && d[z] == '0') ++z;
  if (z == len) {
    nodefree(n);
    return wordmake(0);
  }
  if (z) std::memmove(d, d + z, len - z);
  nodesetl(n, neg + len - z);
  return Hand(n);
}

Hand leafsum(bool neg, std::string_view a, std::string_view b) {
  size_t len = dcmlsumn(a, b);
  char* d;
  Node* n = roomleaf(neg, len, d);
  dcmlsumw(a, b, d, len);
  return roomdone(n, neg, len);
}

Hand leafdif(bool neg, std::string_view a, std::string_view b) {
  char* d;
  Node* n = roomleaf(neg, a.size(), d);
  dcmldifw(a, b, d, a.size());
  return roomdone(n, neg, a.size());
}

// leafmul for an `a` that operread has not checked: the product's length needs
// its top digits, the multiply checks the rest as it goes.
Hand leafmulv(bool neg, std::string_view a, uint64_t y) {
  if (!alldigit(a.substr(0, DCML_WORD))) return nope();
  size_t len = dcmlmuln(a, y);
  char* d;
  Node* n = roomleaf(neg, len, d);
  if (!dcmlmulv(a, y, d, len)) {
    nodefree(n);
    return nope();
  }
  return roomdone(n, neg, len);
}

struct Mpz {
  mpz_t z;
  Mpz() { mpz_init(z); }
  ~Mpz() { mpz_clear(z); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
};

Hand longsum(const Hand& x, const Hand& y, bool minus) {
  Oper a, b;
  if (!operread(x, a) || !operread(y, b)) return nope();
  if (minus && !b.mag.empty()) b.neg = !b.neg;
  if (a.neg == b.neg) return leafsum(a.neg, a.mag, b.mag);
  if (dcmlcomp(a.mag, b.mag) < 0) return leafdif(b.neg, b.mag, a.mag);
  return leafdif(a.neg, a.mag, b.mag);
}

// By a word-sized operand, the long one is checked while it is multiplied
// instead of in a pass of its own.
Hand longmult(const Hand& x, const Hand& y) {
  Oper a, b;
  if (!operread(x, a, false) || !operread(y, b, false)) return nope();
  bool neg = a.neg != b.neg;
  if (b.mag.size() <= DCML_WORD || a.mag.size() <= DCML_WORD) {
    bool bshort = b.mag.size() <= DCML_WORD;
    std::string_view lng = bshort ? a.mag : b.mag;
    std::string_view shrt = bshort ? b.mag : a.mag;
    if (!alldigit(shrt)) return nope();
    if (shrt.empty() || lng.empty()) return alldigit(lng) ? wordmake(0) : nope();
    return leafmulv(neg, lng, dcmlword(shrt));
  }
  if (!alldigit(a.mag) || !alldigit(b.mag)) return nope();
  Mpz p, q;
  dcmlmpzs(p.z, a.mag);
  dcmlmpzs(q.z, b.mag);
  mpz_mul(p.z, p.z, q.z);
  return signleaf(neg, dcmlmpzt(p.z));
}

Hand longover(const Hand& x, const Hand& y) {
  Oper a, b;
  if (!operread(x, a) || !operread(y, b)) return nope();
  if (b.mag.empty()) return nope();
  bool neg = a.neg != b.neg;
  if (b.mag.size() <= DCML_WORD) {
    uint64_t rem = 0;
    return signleaf(neg, dcmldivs(a.mag, dcmlword(b.mag), rem));
  }
  if (dcmlcomp(a.mag, b.mag) < 0) return wordmake(0);
  Mpz p, q;
  dcmlmpzs(p.z, a.mag);
  dcmlmpzs(q.z, b.mag);
  mpz_tdiv_q(p.z, p.z, q.z);
  return signleaf(neg, dcmlmpzt(p.z));
}

// r = |x| mod |y|; then the sign of y: -r, |y| - r or -(|y| - r) as the signs say.
Hand longcent(const Hand& x, const Hand& y) {
  Oper a, b;
  if (!operread(x, a) || !operread(y, b)) return nope();
  if (b.mag.empty()) return nope();
  std::string r;  // dcml digits of the magnitude remainder
  if (b.mag.size() <= DCML_WORD) {
    uint64_t rem = 0;
    dcmldivs(a.mag, dcmlword(b.mag), rem);
    r = dcmlfrom(rem);
  } else if (dcmlcomp(a.mag, b.mag) < 0) {
    r.reserve(a.mag.size() + 1);
    r.push_back('0');
    r.append(a.mag);
  } else {
    Mpz p, q;
    dcmlmpzs(p.z, a.mag);
    dcmlmpzs(q.z, b.mag);
    mpz_tdiv_r(p.z, p.z, q.z);
    r = dcmlmpzt(p.z);
  }
  size_t k = 0;
  while (k < r.size() && r[k] == '0') ++k;
  if (k == r.size()) return wordmake(0);
  if (a.neg == b.neg) return signleaf(a.neg, r);
  return signleaf(b.neg, dcmlsubt(b.mag, std::string_view(r).substr(k)));
}

Hand longpowa(const Hand& x, const Hand& y) {
  Oper a, b;
  if (!operread(x, a) || !operread(y, b)) return nope();
  if (b.neg) return wordmake(0);
  if (b.mag.empty()) return wordmake(1);
  if (a.mag.empty()) return wordmake(0);
  bool odd = (b.mag.back() - '0') & 1;
  if (a.mag == "1") return wordmake(a.neg && odd ? -1 : 1);
  if (b.mag.size() > DCML_WORD) return nope();
  uint64_t e = dcmlword(b.mag);
  Mpz p;
  dcmlmpzs(p.z, a.mag);
  // A base of L bits raised to e has at most e * L bits: past the limit, no
  // computation starts.
  unsigned __int128 bound = static_cast<unsigned __int128>(e) * mpz_sizeinbase(p.z, 2);
  if (bound > POWA_BITS) return nope();
  mpz_pow_ui(p.z, p.z, e);
  return signleaf(a.neg && odd, dcmlmpzt(p.z));
}

// Order of x and y, -1, 0 or 1; false when either names no integer text.
bool longcomp(const Hand& x, const Hand& y, int& c) {
  Oper a, b;
  if (!operread(x, a) || !operread(y, b)) return false;
  if (a.neg != b.neg) {
    c = a.neg ? -1 : 1;
  } else {
    c = dcmlcomp(a.mag, b.mag);
    if (a.neg) c = -c;
  }
  return true;
}

}  // namespace

bool ntgrsane(const Hand& p) { return nodesane(p.n); }

bool ntrlsane(const Hand& p) {
  const Node* n = p.n;
  if (nodegetu(n)) {
    const char* t = nodetext(n);
    unsigned char c = static_cast<unsigned char>(t[0]);
    if (c == 'K') return true;
    if (c == '0') return t[1] == 0;
    return digit(c);
  }
  return bitscell(n) && bitselem(n) == 'H';
}

bool ntgrnneg(const Hand& p) {
  Node* n = p.n;
  if (nodegetu(n)) {
    if (nodefrst(n) != '0') return true;
    std::string_view t = nodeview(n);
    return t.size() == 1 || t[1] == '0';
  }
  return !(bitscell(n) && bitselem(n) == 'K');
}

bool ntgrzero(const Hand& p) {
  Node* n = p.n;
  if (!nodegetu(n)) return false;
  return nodefrst(n) == 'K' || nodeview(n) == "0";
}

Hand ntgrabso(const Hand& p) {
  Node* n = p.n;
  if (nodegetu(n)) {
    if (nodefrst(n) != '0') return p;
    std::string_view t = nodeview(n);
    if (t.size() == 1) return p;
    return Hand(nodenewl(t.data() + 1, t.size() - 1));
  }
  if (bitscell(n) && bitselem(n) == 'K') return Hand(nodeargu(n));
  return p;
}

Hand ntgrnega(const Hand& p) {
  QASSERT(ntgrsane(p), "ntgrsane(p)");
  Node* n = p.n;
  if (nodegetu(n)) {
    unsigned char c = nodefrst(n);
    int64_t v;
    if (c == 'K') return p;
    if (wordread(n, v)) return wordmake(-v);
    std::string_view t = nodeview(n);
    if (t == "0") return p;
    if (c == '0') return Hand(nodenewl(t.data() + 1, t.size() - 1));
    std::string s;
    s.reserve(t.size() + 1);
    s.push_back('0');
    s.append(t);
    return nodeleaf(s);
  }
  // J K t is minus t; a non-negative list x is negated as J K x, so that
  // negating twice gives the list back.
  if (bitselem(n) == 'K') return Hand(nodeargu(n));
  return nodeappl(nodeappl(atomleaf('J'), atomleaf('K')), p);
}

std::string ntgrtext(const Hand& p) {
  QASSERT(ntgrsane(p), "ntgrsane(p)");
  if (nodegetu(p.n)) return std::string(nodeview(p.n));
  return listtext(p.n);
}

Hand ntgrfrom(int64_t v) { return wordmake(v); }

Hand ntgrfrou(uint64_t v) {
  if (v <= static_cast<uint64_t>(POOL)) return wordmake(static_cast<int64_t>(v));
  return Hand(wordnode(false, v));
}

uint64_t ntgrunsg(const Hand& p) {
  Node* n = p.n;
  if (nodegetu(n)) return digit(nodefrst(n)) ? textunsg(nodeview(n)) : 0;
  if (!bitscell(n) || (bitselem(n) != 'K' && bitselem(n) != 'H')) return 0;
  std::string b = bitsvalu(p);
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) {
    uint64_t lo = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    uint64_t hi = i + 1 < b.size() ? static_cast<unsigned char>(b[i + 1]) : 0;
    v |= ((lo >> 1) | ((hi & 1) << 7)) << (8 * i);
  }
  return v;
}

int64_t ntgrsign(const Hand& p) {
  int64_t v;
  if (wordread(p.n, v)) return v;
  uint64_t m;
  bool neg = !ntgrnneg(p);
  Node* n = p.n;
  if (nodegetu(n)) {
    std::string_view t = nodeview(n);
    m = digit(nodefrst(n)) ? textunsg(neg ? t.substr(1) : t) : 0;
  } else {
    m = ntgrunsg(ntgrabso(p));
  }
  return static_cast<int64_t>(neg ? -m : m);
}

intptr_t ntgrpntr(const Hand& p) { return static_cast<intptr_t>(ntgrsign(p)); }

Hand ntgrplus(const Hand& x, const Hand& y) {
  int64_t a, b;
  if (wordread(x.n, a) && wordread(y.n, b)) return wordmake(a + b);
  return longsum(x, y, false);
}

Hand ntgrdash(const Hand& x, const Hand& y) {
  int64_t a, b;
  if (wordread(x.n, a) && wordread(y.n, b)) return wordmake(a - b);
  return longsum(x, y, true);
}

Hand ntgrmult(const Hand& x, const Hand& y) {
  int64_t a, b, r;
  if (wordread(x.n, a) && wordread(y.n, b) && !__builtin_mul_overflow(a, b, &r)) return wordmake(r);
  return longmult(x, y);
}

Hand ntgrover(const Hand& x, const Hand& y) {
  int64_t a, b;
  if (wordread(x.n, a) && wordread(y.n, b)) return b ? wordmake(a / b) : nope();
  return longover(x, y);
}

Hand ntgrcent(const Hand& x, const Hand& y) {
  int64_t a, b;
  if (wordread(x.n, a) && wordread(y.n, b)) {
    if (!b) return nope();
    int64_t r = a % b;
    if (r && ((r < 0) != (b < 0))) r += b;
    return wordmake(r);
  }
  return longcent(x, y);
}

Hand ntgrpowa(const Hand& x, const Hand& y) {
  int64_t a, e;
  if (wordread(x.n, a) && wordread(y.n, e)) {
    if (e < 0) return wordmake(0);
    if (e == 0) return wordmake(1);
    if (a == 0 || a == 1) return wordmake(a);
    if (a == -1) return wordmake(e & 1 ? -1 : 1);
    int64_t r = 1, base = a;
    bool over = false;
    while (!over) {
      if (e & 1) over = __builtin_mul_overflow(r, base, &r);
      e >>= 1;
      if (!e) break;
      over = over || __builtin_mul_overflow(base, base, &base);
    }
    if (!over) return wordmake(r);
  }
  return longpowa(x, y);
}

Hand ntgrless(const Hand& x, const Hand& y) {
  int64_t a, b;
  if (wordread(x.n, a) && wordread(y.n, b)) return truth(a < b);
  int c;
  return longcomp(x, y, c) ? truth(c < 0) : nope();
}

Hand ntgrgteq(const Hand& x, const Hand& y) {
  int64_t a, b;
  if (wordread(x.n, a) && wordread(y.n, b)) return truth(a >= b);
  int c;
  return longcomp(x, y, c) ? truth(c >= 0) : nope();
}
