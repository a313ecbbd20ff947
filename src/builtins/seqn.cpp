// The sequence builtins: cats flip rank look into cork tail leaf left rght.
// Byte strings, texts, bit sequences (integers and dyads) and reals are all
// sequences here. A real takes part as the 64 bits of its pattern (look, into,
// cork) or, when it is an infinity or a NaN, as the bit string its mantissa
// carries above its lowest set bit, the marker (cats, flip). A joined text
// counts and reads its elements in the order of its flat form.
#include <algorithm>
#include <cstring>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "front/char.h"
#include "graph/atom.h"
#include "reduce/self.h"
#include "values/bits.h"
#include "values/crcl.h"
#include "values/kind.h"
#include "values/ntgr.h"
#include "values/shot.h"
#include "values/true.h"

namespace {

bool isbits(Kind k) { return k == Kind::integer || k == Kind::dyad; }

// The stored bit string of an integer or dyad; false when a list names no sequence.
bool bitsof(Node* p, std::string& b) {
  b = bitsvalu(Hand(p));
  return !b.empty();
}

// The flat form of a text as a leaf; false when too large.
bool flatleaf(Node* p, Hand& flat) {
  flat = shotflap(p);
  return shotsane(flat.n);
}

// A truth-value leaf argument: 1 for "K", 0 for "H", -1 otherwise.
int truthof(Node* v) {
  if (!nodegetu(v) || nodetext(v)[1] != 0) return -1;
  return nodefrst(v) == 'K' ? 1 : nodefrst(v) == 'H' ? 0 : -1;
}

// ---- cats ----

Hand realcats(double x, double y) {
  uint64_t px = truepatt(x), py = truepatt(y);
  int i = truemark(px), j = truemark(py);
  if (i < 0 || j < 0 || (px >> 63) != (py >> 63) || (51 - i) + (51 - j) > 51) return argsnone();
  uint64_t r = px;
  auto set = [&r](int bit, bool b) {
    uint64_t m = uint64_t{1} << bit;
    r = b ? (r | m) : (r & ~m);
  };
  set(i + j - 51, true);
  for (int k = 0; k <= 50 - j; ++k) set(i - k, (py >> (51 - k)) & 1);
  return truemake(truefrom(r));
}

Hand seqncats(Node* const* a) {
  Node* x = a[0];
  Node* y = a[1];
  Kind kx = kindtell(x), ky = kindtell(y);
  if (kx == Kind::iron || ky == Kind::iron) return argsnone();
  if (isbits(kx) && isbits(ky)) {
    std::string bx, by;
    if (!bitsof(x, bx) || !bitsof(y, by)) return argsnone();
    return nodeleaf(bitstext(bitscats(bx, by)));
  }
  if (kx != ky) return argsnone();
  switch (kx) {
    case Kind::zits: {
      Hand fx, fy;
      if (!flatleaf(x, fx) || !flatleaf(y, fy)) return argsnone();
      return shotmake(shotraws(fx.n), shotraws(fy.n));
    }
    case Kind::post: {
      Node* n = crclglue({crclload(x), crclload(y)});
      return n ? Hand(n) : argsnone();
    }
    case Kind::real:
      return realcats(truegetd(x), truegetd(y));
    default:
      return argsnone();
  }
}

// ---- flip ----

Hand seqnflip(Node* const* a) {
  Node* x = a[0];
  switch (kindtell(x)) {
    case Kind::post: {
      std::string p(crclload(x));
      std::reverse(p.begin(), p.end());
      return crclmake(p);
    }
    case Kind::real: {
      uint64_t old = truepatt(truegetd(x));
      int m = truemark(old);
      if (m < 0) return argsnone();
      uint64_t r = old;
      for (int p = m + 1; p <= 51; ++p) {
        uint64_t bit = uint64_t{1} << p;
        r = ((old >> (52 + m - p)) & 1) ? (r | bit) : (r & ~bit);
      }
      return truemake(truefrom(r));
    }
    case Kind::integer:
    case Kind::dyad: {
      std::string b;
      if (!bitsof(x, b)) return argsnone();
      return nodeleaf(bitstext(bitsflip(b)));
    }
    case Kind::zits: {
      Hand f;
      if (!flatleaf(x, f)) return argsnone();
      return shotmake(shotflip(shotraws(f.n)));
    }
    case Kind::iron:
      break;
  }
  return argsnone();
}

// ---- rank ----

Hand seqnrank(Node* const* a) {
  Node* x = a[0];
  switch (kindtell(x)) {
    case Kind::post:
      return ntgrfrou(crclload(x).size());
    case Kind::real:
      return ntgrfrom(8);
    case Kind::integer:
    case Kind::dyad: {
      if (nodegetu(x) && nodefrst(x) != 'K') return ntgrfrou(nodeview(x).size());
      std::string b;
      if (!bitsof(x, b)) return argsnone();
      return ntgrfrou(bitstext(b).size());
    }
    case Kind::zits:
      return ntgrfrou(shotsize(x));
    case Kind::iron:
      break;
  }
  return argsnone();
}

// ---- look ----

Hand seqnlook(Node* const* a) {
  int64_t n;
  if (!argsntgr(a[0], n)) return argsnone();
  Node* s = a[1];
  switch (kindtell(s)) {
    case Kind::post: {
      std::string_view p = crclload(s);
      int64_t size = static_cast<int64_t>(p.size());
      if (n < -size || n >= size) return argsnone();
      if (n < 0) n += size;
      return crclunit(static_cast<unsigned char>(p[static_cast<size_t>(n)]));
    }
    case Kind::real: {
      if (n < -64 || n > 64) return argsnone();
      if (n < 0) n += 64;
      return argstruth(n < 64 && ((truepatt(truegetd(s)) >> n) & 1));
    }
    case Kind::integer:
    case Kind::dyad: {
      std::string b;
      if (!bitsof(s, b)) return argsnone();
      int64_t m = bitssize(b);
      if (n < -m) return argsnone();
      if (n < 0) n += m;
      return argstruth(n <= m && bitsgetb(b, static_cast<uint64_t>(n)));
    }
    case Kind::zits: {
      Hand f;
      if (!flatleaf(s, f)) return argsnone();
      std::string_view raw = shotraws(f.n);
      int64_t m = n < 0 ? static_cast<int64_t>(shotnele(raw)) : INT64_MAX;
      if (n < -m) return argsnone();
      if (n < 0) n += m;
      size_t at = shotsite(raw, static_cast<uint64_t>(n));
      if (at >= raw.size()) return argsnone();
      std::string_view e = raw.substr(at, shotnext(raw, at) - at);
      if (e.size() > 1) return nodeleaf(e);
      std::string_view cell = cellbyte(static_cast<unsigned char>(e[0]));
      return cell.empty() ? argsnone() : nodeleaf(cell);
    }
    case Kind::iron:
      break;
  }
  return argsnone();
}

// ---- into ----

Hand seqninto(Node* const* a) {
  int64_t i;
  uint64_t n;
  if (!argsntgr(a[0], i) || !argsntrl(a[1], n)) return argsnone();
  Node* s = a[2];
  Kind k = kindtell(s);
  // The slice i .. i + n - 1 must end before the last element of a sequence of `size`.
  auto fits = [&](uint64_t size) {
    if (i < 0) i += static_cast<int64_t>(size);
    return i >= 0 && static_cast<uint64_t>(i) < size && n < size - static_cast<uint64_t>(i);
  };
  switch (k) {
    case Kind::post: {
      std::string_view p = crclload(s);
      if (!fits(p.size())) return argsnone();
      return crclmake(p.substr(static_cast<size_t>(i), n));
    }
    case Kind::real: {
      if (!fits(64)) return argsnone();
      uint64_t v = truepatt(truegetd(s)) >> i;
      return ntgrfrou(n == 0 ? 0 : v & (~uint64_t{0} >> (64 - n)));
    }
    case Kind::integer:
    case Kind::dyad: {
      std::string b;
      if (!bitsof(s, b)) return argsnone();
      if (!fits(static_cast<uint64_t>(bitssize(b)))) return argsnone();
      std::string r(n / 8 + 1, '\0');
      for (uint64_t q = 0; q < n; ++q) bitssetb(r, q, bitsgetb(b, static_cast<uint64_t>(i) + q));
      bitssetb(r, n, true);
      return nodeleaf(bitstext(r));
    }
    case Kind::zits: {
      Hand f;
      if (!flatleaf(s, f)) return argsnone();
      std::string_view raw = shotraws(f.n);
      if (!fits(shotnele(raw))) return argsnone();
      size_t from = shotsite(raw, static_cast<uint64_t>(i));
      size_t to = from;
      for (uint64_t k = 0; k < n; ++k) to = shotnext(raw, to);
      return shotmake(raw.substr(from, to - from));
    }
    default:
      return argsnone();
  }
}

// ---- cork ----

// The number of elements of a text: one more per join than its bottom leaf has.
uint64_t textelms(Node* p) {
  uint64_t joins = 0;
  while (!nodegetu(p)) {
    ++joins;
    p = nodefunc(p);
  }
  return joins + shotnele(shotraws(p));
}

// The text s with element n (negative: from the end) replaced by v. Joins above
// the replaced element are rebuilt, everything before it shared.
Hand textcork(Node* s, int64_t n, Node* v) {
  std::vector<Node*> lasts;
  Node* cur = s;
  while (!nodegetu(cur) && n < -1) {
    lasts.push_back(nodeargu(cur));
    cur = nodefunc(cur);
    ++n;
  }
  Hand base;
  if (!nodegetu(cur)) {
    base = Hand(nodefunc(cur))(Hand(v));
  } else {
    std::string_view raw = shotraws(cur);
    int64_t m = static_cast<int64_t>(shotnele(raw));
    if (n < -m) return argsnone();
    size_t at = shotsite(raw, static_cast<uint64_t>(m + n));
    std::pair<size_t, size_t> e{at, shotnext(raw, at) - at};
    Hand flat;
    if (!flatleaf(v, flat)) return argsnone();
    std::string_view elem = nodeview(flat);
    char byte;
    if (int b = cellback(elem); b >= 0) {
      byte = static_cast<char>(b);
      elem = std::string_view(&byte, 1);
    }
    Node* leaf = nodeglue({"[", raw.substr(0, e.first), elem, raw.substr(e.first + e.second), "]"});
    if (!leaf) return argsnone();
    base = Hand(leaf);
  }
  for (size_t k = lasts.size(); k-- > 0;) base = base(Hand(lasts[k]));
  return base;
}

// Whether a byte string argument may be changed in place: nothing refers to it
// but the application, the reducer's argument list and this call's own handle.
bool sole(const Hand& h) { return nodecount(h.n) == 3; }

Hand seqncork(Hand appl) {
  Node* args[3];
  bltnargs(appl, 3, args);
  int64_t n;
  if (!argsntgr(args[0], n)) return argsnone();
  Node* v = args[1];
  Hand s(args[2]);
  switch (kindtell(s)) {
    case Kind::post: {
      if (kindtell(v) != Kind::zits) return argsnone();
      std::string_view p = crclload(s.n);
      int64_t size = static_cast<int64_t>(p.size());
      if (n < 0) n += size;
      if (n < 0 || n >= size) return argsnone();
      Hand flat;
      if (!flatleaf(v, flat)) return argsnone();
      char byte = static_cast<char>(shotunit(nodeview(flat)));
      if (sole(s)) {
        const_cast<char*>(p.data())[n] = byte;
        return s;
      }
      std::string copy(p);
      copy[static_cast<size_t>(n)] = byte;
      return crclmake(copy);
    }
    case Kind::real: {
      int b = truthof(v);
      if (b < 0 || n < -64 || n > 63) return argsnone();
      if (n < 0) n += 64;
      uint64_t r = truepatt(truegetd(s.n));
      uint64_t m = uint64_t{1} << n;
      return truemake(truefrom(b ? (r | m) : (r & ~m)));
    }
    case Kind::integer:
    case Kind::dyad: {
      int b = truthof(v);
      if (b < 0) return argsnone();
      std::string bits;
      if (!bitsof(s.n, bits)) return argsnone();
      int64_t m = bitssize(bits);
      if (n < -m) return argsnone();
      if (n < 0) n += m;
      // A bit set far beyond the end makes a number of n bits; like powers, refuse past 2^32 bits.
      if (n >= (int64_t{1} << 32)) return argsnone();
      bitssetb(bits, static_cast<uint64_t>(n), b);
      bitstrim(bits);
      if (bits.empty()) return argsnone();
      return nodeleaf(bitstext(bits));
    }
    case Kind::zits: {
      if (kindtell(v) != Kind::zits || shotleaf(s.n)) return argsnone();
      uint64_t m = textelms(s.n);
      if (n >= 0) {
        if (static_cast<uint64_t>(n) >= m) return argsnone();
        n -= static_cast<int64_t>(m);
      }
      return textcork(s.n, n, v);
    }
    case Kind::iron:
      break;
  }
  return argsnone();
}

// ---- tail ----

Hand seqntail(Hand appl) {
  Node* args[1];
  bltnargs(appl, 1, args);
  Hand x(args[0]);
  if (!crclsane(x.n)) return argsnone();
  std::string_view p = crclload(x.n);
  if (p.empty()) return argsnone();
  if (!sole(x)) return crclmake(p.substr(0, p.size() - 1));
  // In place: the last byte becomes the leaf's terminating zero, and the length
  // is written again in as many digits as before, leading digits ",".
  char* text = const_cast<char*>(nodetext(x));
  const_cast<char*>(p.data())[p.size() - 1] = 0;
  size_t digits = static_cast<size_t>(p.data() - text) - 2;
  std::string fresh = crcldigs(p.size() - 1);
  std::memset(text + 1, ',', digits);
  std::memcpy(text + 1 + digits - fresh.size(), fresh.data(), fresh.size());
  return x;
}

// ---- leaf, left, rght ----

enum Part { LEAF, LEFT, RGHT };

template <Part part>
Hand seqnpart(Node* const* a) {
  Node* x = a[0];
  if (shotsane(x)) {
    bool empty = shotleaf(x);
    if (part == LEAF) return argstruth(empty);
    if (empty) return argsnone();
    return part == LEFT ? shotfrnt(x) : shotlast(x);
  }
  if (nodegetu(x)) return argsnone();
  Node* c;
  if (!shotopen(x, c)) return argsnone();
  if (part == LEAF) return argstruth(selfbyte(c, 'K'));
  if (nodegetu(c) || nodegetu(nodefunc(c)) || !selfbyte(nodefunc(nodefunc(c)), 'J')) return argsnone();
  Node* side = part == LEFT ? nodeargu(nodefunc(c)) : nodeargu(c);
  return atomleaf('V')(atomleaf('X')(atomleaf('J')), Hand(side));
}

}  // namespace

void bltnseqn(BltnTabl& t) {
  bltnfast<seqncats, 2>(t, "cats");
  bltnfast<seqnflip, 1>(t, "flip");
  bltnfast<seqnrank, 1>(t, "rank");
  bltnfast<seqnlook, 2>(t, "look");
  bltnfast<seqninto, 3>(t, "into");
  bltnfast<seqnpart<LEAF>, 1>(t, "leaf");
  bltnfast<seqnpart<LEFT>, 1>(t, "left");
  bltnfast<seqnpart<RGHT>, 1>(t, "rght");
  // cork and tail may change a byte string that only their call holds, so they
  // take the whole application, whose counts tell.
  t["cork"].func = seqncork;
  t["tail"].func = seqntail;
}
