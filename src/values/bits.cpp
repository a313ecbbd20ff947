// Bit sequences and their digit texts. Texts of up to 19 digits convert through
// one machine word; longer ones through GMP. Unfolding a text needs no binary
// form at all: a text starting with "0" loses that "0", and a positive N becomes
// t zeros and N / 2^(t+1), t being the number of low 1 bits of N.
#include "values/bits.h"

#include <gmp.h>

#include <cstring>

#include "driver/fail.h"
#include "graph/atom.h"
#include "values/dcml.h"
#include "values/ntgr.h"

namespace {

inline bool digit(unsigned char c) { return static_cast<unsigned>(c - '0') < 10u; }

size_t leadzero(std::string_view text) {
  size_t z = 0;
  while (z < text.size() && text[z] == '0') ++z;
  return z;
}

// N * 2^(z+1) + 2^z - 1, N given by its little-endian bytes.
std::string shape(size_t z, const unsigned char* n, size_t len) {
  // Lays the sequence out as z one bits, a zero bit at position z, then N's bits from z + 1. N's
  // highest bit becomes the end marker, since the size is read from the highest set bit; when N is
  // 0, the top one bit is the marker. Example: z=1, N=3 gives 0x0D, the sequence 1,0,1.
  size_t s = z + 1;
  // One byte for each started group of 8 among the z + 1 low bits and N's 8*len bits.
  std::string r((s + 8 * len + 7) / 8, '\0');
  std::memset(r.data(), 0xFF, z / 8);
  // A partial byte of ones when z is not a multiple of 8.
  if (z % 8) r[z / 8] = static_cast<char>((1u << (z % 8)) - 1);
  size_t o = s / 8, b = s % 8;
  for (size_t i = 0; i < len; ++i) {
    r[o + i] = static_cast<char>(static_cast<unsigned char>(r[o + i]) | (n[i] << b));
    // The bits a byte shifts out spill into the next byte; the byte count leaves room for them.
    if (b) r[o + i + 1] = static_cast<char>(n[i] >> (8 - b));
  }
  bitstrim(r);
  return r;
}

std::string shapeword(size_t z, uint64_t n) {
  // Splits n into little-endian bytes, none for 0, so shape gets the same form as GMP's export.
  unsigned char b[8];
  size_t len = 0;
  while (n) {
    b[len++] = static_cast<unsigned char>(n);
    n >>= 8;
  }
  return shape(z, b, len);
}

// Decimal digits of a word, no spare zero; empty for 0.
size_t wordtext(uint64_t v, char* end) {
  // Writes backward from end; the caller reads the len bytes just before end.
  char* p = end;
  while (v) {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return static_cast<size_t>(end - p);
}

void tailsane(std::string_view text) {
  // "0" is z=1 with N=0, a lone marker bit, the empty sequence; neither it nor the empty text has
  // a first bit or a tail.
  QASSERT(!text.empty(), "u!=\"\"");
  QASSERT(text != "0", "u!=\"0\"");
}

// Checks only the outermost node: a K or digit leaf, or an application of (J H) or (J K) to
// something.
bool ordssane(const Node* p) {
  if (nodegetu(p)) {
    unsigned char c = nodefrst(p);
    return c == 'K' || digit(c);
  }
  const Node* f = nodefunc(p);
  if (nodegetu(f) || !nodegetu(nodefunc(f)) || nodefrst(nodefunc(f)) != 'J') return false;
  const Node* h = nodeargu(f);
  return nodegetu(h) && (nodefrst(h) == 'H' || nodefrst(h) == 'K');
}

}  // namespace

// The last byte must be nonzero because it holds the marker bit.
bool bitssane(std::string_view bitv) { return !bitv.empty() && bitv.back() != 0; }

int64_t bitssize(std::string_view bitv) {
  QASSERT(bitssane(bitv), "bitssane(u)");
  unsigned last = static_cast<unsigned char>(bitv.back());
  // The size is the index of the highest set bit, the marker: the bytes {0x0A} give 0 + 3 = 3, the
  // sequence 0,1,0.
  return static_cast<int64_t>(8 * (bitv.size() - 1)) + (31 - __builtin_clz(last));
}

bool bitsbita(std::string_view bitv, int64_t a) {
  QASSERT(a >= 0, "a>=0");
  QASSERT(a < bitssize(bitv), "a<bitssize(b)");
  return bitsgetb(bitv, static_cast<uint64_t>(a));
}

std::string bitsfrom(std::string_view text) {
  if (text.empty()) failredv("strnbits");
  size_t z = leadzero(text);
  std::string_view rest = text.substr(z);
  for (char c : rest) QASSERT(digit(c), "adgtsane(u)");
  // Up to 19 digits N stays below 10^19 and fits a word; longer N goes through GMP, exported least
  // significant byte first as shape expects.
  if (rest.size() <= 19) return shapeword(z, dcmlword(rest));
  mpz_t n;
  mpz_init(n);
  dcmlmpzs(n, rest);
  std::string b((mpz_sizeinbase(n, 2) + 7) / 8, '\0');
  size_t len = 0;
  mpz_export(b.data(), &len, -1, 1, 0, 0, n);
  mpz_clear(n);
  return shape(z, reinterpret_cast<const unsigned char*>(b.data()), len);
}

std::string bitstext(std::string_view bitv) {
  QASSERT(bitssane(bitv), "bitssane(u)");
  const auto* s = reinterpret_cast<const unsigned char*>(bitv.data());
  size_t size = bitv.size();
  size_t i = 0;
  while (i < size && s[i] == 0xFF) ++i;
  // z counts the leading one bits: whole 0xFF bytes, then the trailing ones of the first other
  // byte. Each becomes a leading '0'. When every byte is 0xFF, N is empty and the text is only
  // zeros.
  size_t z = 8 * i + (i < size ? static_cast<size_t>(__builtin_ctz(~static_cast<unsigned>(s[i]))) : 0);
  // N: the bits from z + 1 on.
  size_t o = (z + 1) / 8, b = (z + 1) % 8;
  std::string n;
  // Realigns N to bit 0: each byte shifted right by b takes the low bits of the next, then zero
  // high bytes are trimmed.
  if (o < size) {
    n.resize(size - o);
    for (size_t k = 0; o + k < size; ++k) {
      unsigned v = s[o + k] >> b;
      if (b && o + k + 1 < size) v |= s[o + k + 1] << (8 - b);
      n[k] = static_cast<char>(v);
    }
    bitstrim(n);
  }
  std::string r(z, '0');
  // N of at most 8 bytes converts through a word. Example: 0x0D gives z=1 and N = 0x0D >> 2 = 3,
  // so "03". An empty N adds no digits.
  if (n.size() <= 8) {
    uint64_t w = 0;
    for (size_t k = n.size(); k-- > 0;) w = (w << 8) | static_cast<unsigned char>(n[k]);
    char buf[24];
    size_t len = wordtext(w, buf + sizeof buf);
    r.append(buf + sizeof buf - len, len);
    return r;
  }
  mpz_t m;
  mpz_init(m);
  mpz_import(m, n.size(), -1, 1, 0, 0, n.data());
  std::string d = dcmlmpzt(m);
  mpz_clear(m);
  r.append(d, 1, std::string::npos);  // skip the spare zero
  return r;
}

bool bitshead(std::string_view text) {
  tailsane(text);
  // A leading '0' is a first bit of 1; any other digit means a first bit of 0.
  return text[0] == '0';
}

std::string bitstail(std::string_view text) {
  tailsane(text);
  if (text[0] == '0') return std::string(text.substr(1));
  uint64_t low = 0;  // N mod 2^64
  for (char c : text) {
    QASSERT(digit(c), "adgtsane(u)");
    low = low * 10 + static_cast<unsigned char>(c - '0');
  }
  // t counts the low one bits of N, the tail's leading ones, each written as a '0'; it is 64 only
  // when low is all ones.
  uint64_t t = low == ~uint64_t{0} ? 64 : static_cast<uint64_t>(__builtin_ctzll(~low));
  // Short texts hold N exactly, and 10^19 - 1 is not all ones, so t < 64. Example: "5" (101b, the
  // sequence 0,1,0) gives t=1 and 5 >> 2 = 1, so "01", the sequence 1,0.
  if (text.size() <= 19) {
    std::string r(t, '0');
    uint64_t rest = t + 1 >= 64 ? 0 : low >> (t + 1);
    char buf[24];
    size_t len = wordtext(rest, buf + sizeof buf);
    r.append(buf + sizeof buf - len, len);
    return r;
  }
  std::string q;
  // With t at most 58 the low word fixes t exactly, and the divisor 2^(t+1) is at most 2^59.
  if (t <= 58) {
    uint64_t rem = 0;
    q = dcmldivs(text, uint64_t{1} << (t + 1), rem);
  } else {  // the run of ones may go on past the low word
    mpz_t n;
    mpz_init(n);
    dcmlmpzs(n, text);
    // mpz_scan0 measures the whole run of low ones, however long.
    t = mpz_scan0(n, 0);
    mpz_fdiv_q_2exp(n, n, t + 1);
    q = dcmlmpzt(n);
    mpz_clear(n);
  }
  std::string r(t, '0');
  r.append(q, leadzero(q), std::string::npos);  // nothing when the quotient is 0
  return r;
}

Hand bitsrest(const Hand& leaf) {
  std::string_view text = nodeview(leaf);
  tailsane(text);
  if (text[0] == '0') return Hand(nodenewl(text.data() + 1, text.size() - 1));
  if (text.size() > 19) return nodeleaf(bitstail(text));
  uint64_t n = 0;
  for (char c : text) {
    QASSERT(digit(c), "adgtsane(u)");
    n = n * 10 + static_cast<unsigned char>(c - '0');
  }
  int t = __builtin_ctzll(~n);  // n < 10^19, so not all ones
  uint64_t rest = t + 1 >= 64 ? 0 : n >> (t + 1);
  if (t == 0) return ntgrfrou(rest);  // rest > 0: a positive integer, maybe a shared one
  // t is at most 63 and rest has at most 19 digits, so t '0's followed by rest's digits fit in 96
  // bytes.
  char buf[96];
  char* end = buf + sizeof buf;
  size_t len = wordtext(rest, end);
  std::memset(end - len - t, '0', static_cast<size_t>(t));
  return Hand(nodenewl(end - len - t, len + t));
}

// Reads a list of (J K) or (J H) cells, 1 and 0. If it ends in K, nothing more follows; if it ends
// in a digit leaf, that leaf's sequence is appended. Any other shape gives the empty string, which
// no sane sequence equals.
std::string bitsvalu(const Hand& value) {
  Node* p = value.n;
  QASSERT(ordssane(p), "ordssane(p)");
  std::string r;
  uint64_t n = 0;
  while (!nodegetu(p)) {
    const Node* f = nodefunc(p);
    if (nodegetu(f) || !nodegetu(nodefunc(f)) || nodefrst(nodefunc(f)) != 'J') return {};
    const Node* h = nodeargu(f);
    if (!nodegetu(h)) return {};
    unsigned char c = nodefrst(h);
    if (c != 'K' && c != 'H') return {};
    // A new zero byte starts at every eighth bit.
    if (n % 8 == 0) r.push_back('\0');
    if (c == 'K') r[n / 8] = static_cast<char>(r[n / 8] | (1u << (n % 8)));
    ++n;
    p = nodeargu(p);
  }
  // The marker goes just past the n list bits.
  bitssetb(r, n, true);
  unsigned char c = nodefrst(p);
  if (c == 'K') return r;
  if (!digit(c)) return {};
  std::string_view text = nodeview(p);
  for (char d : text)
    if (!digit(d)) return {};
  return bitscats(r, bitsfrom(text));
}

// Builds from the last bit back so that the first bit ends outermost: 0,1 gives J H (J K K).
Hand bitslist(std::string_view bitv) {
  int64_t n = bitssize(bitv);
  const Hand& j = atomleaf('J');
  Hand acc = atomleaf('K');
  for (int64_t i = n; i-- > 0;) {
    const Hand& b = atomleaf(bitsgetb(bitv, static_cast<uint64_t>(i)) ? 'K' : 'H');
    acc = nodeappl(nodeappl(j, b), std::move(acc));
  }
  return acc;
}

// Answers bit o, where the bit at the size is the marker and reads as 1. For a digit leaf the bits
// are z ones, a zero at z, then N's bits.
bool bitstest(int64_t o, const Hand& value) {
  QASSERT(o >= 0, "o>=0");
  Node* p = value.n;
  while (!nodegetu(p)) {
    const Node* f = nodefunc(p);
    if (nodegetu(f) || !nodegetu(nodefunc(f)) || nodefrst(nodefunc(f)) != 'J') return false;
    const Node* h = nodeargu(f);
    if (!nodegetu(h)) return false;
    unsigned char c = nodefrst(h);
    if (c != 'K' && c != 'H') return false;
    if (o == 0) return c == 'K';
    --o;
    p = nodeargu(p);
  }
  unsigned char c = nodefrst(p);
  if (c == 'K') return o == 0;
  if (!digit(c)) return false;
  std::string_view text = nodeview(p);
  uint64_t z = leadzero(text);
  uint64_t u = static_cast<uint64_t>(o);
  // Positions below z are the leading ones; position z is the zero after them.
  if (u < z) return true;
  if (u == z) return false;
  uint64_t k = u - z - 1;  // bit k of N
  std::string_view rest = text.substr(z);
  for (char d : rest)
    if (!digit(d)) return false;
  // A short N has no bits at 64 or above.
  if (rest.size() <= 19) return k < 64 && ((dcmlword(rest) >> k) & 1);
  mpz_t n;
  mpz_init(n);
  dcmlmpzs(n, rest);
  bool b = mpz_tstbit(n, k);
  mpz_clear(n);
  return b;
}

std::string bitspush(std::string bitv, bool bit) {
  // The old marker position takes the new bit, and the marker moves one place up.
  uint64_t n = static_cast<uint64_t>(bitssize(bitv));
  bitssetb(bitv, n, bit);
  bitssetb(bitv, n + 1, true);
  return bitv;
}

std::string bitscats(std::string_view a, std::string_view b) {
  // Keeps a's bits below its marker and ORs b in from a's size on, so b's marker ends the result.
  uint64_t na = static_cast<uint64_t>(bitssize(a));
  QASSERT(bitssane(b), "bitssane(u)");
  size_t o = na / 8, sh = na % 8;
  // One spare byte takes the spill of b's last byte.
  std::string r(o + b.size() + 1, '\0');
  std::memcpy(r.data(), a.data(), o);
  // Masks off a's marker and anything above it in the shared byte.
  if (sh) r[o] = static_cast<char>(static_cast<unsigned char>(a[o]) & ((1u << sh) - 1));
  for (size_t i = 0; i < b.size(); ++i) {
    unsigned v = static_cast<unsigned char>(b[i]);
    r[o + i] = static_cast<char>(static_cast<unsigned char>(r[o + i]) | (v << sh));
    if (sh) r[o + i + 1] = static_cast<char>(v >> (8 - sh));
  }
  bitstrim(r);
  return r;
}

std::string bitsflip(std::string_view bitv) {
  // Reverses the order of the n bits, not their values; the marker stays at n.
  uint64_t n = static_cast<uint64_t>(bitssize(bitv));
  std::string r(n / 8 + 1, '\0');
  for (uint64_t i = 0; i < n; ++i)
    if (bitsgetb(bitv, n - 1 - i)) r[i / 8] = static_cast<char>(r[i / 8] | (1u << (i % 8)));
  bitssetb(r, n, true);
  return r;
}
