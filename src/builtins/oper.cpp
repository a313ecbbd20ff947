// The operator builtins behind the prelude's operator bytes: plus dash mult
// over cent powa (arithmetic), less gteq same diff (comparison), buck and wave
// (prefix "$" and "~"). Each classifies its operands first: iron answers "Z";
// numbers of different kinds compute as reals; values of different kinds
// compare by the kind order post < real < integer < dyad < zits.
#include <cmath>
#include <limits>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "graph/atom.h"
#include "values/bits.h"
#include "values/crcl.h"
#include "values/kind.h"
#include "values/ntgr.h"
#include "values/rake.h"
#include "values/shot.h"
#include "values/true.h"

namespace {

// Kinds are declared in the order in which values of different kinds compare.
int kindrank(Kind k) { return static_cast<int>(k); }

enum Oper { PLUS, DASH, MULT, OVER, CENT, POWA };

// The raw text of a text: a view into the leaf, or into `keep` for a joined
// text written out; false when it is too large to write out.
bool rawtext(Node* p, std::string& keep, std::string_view& raw) {
  if (nodegetu(p)) {
    raw = shotraws(p);
    return true;
  }
  if (!shotflat(p, keep)) return false;
  raw = std::string_view(keep).substr(1, keep.size() - 2);
  return true;
}

// The bytes of a byte string or text, as `dash` and `mult` count them.
bool seqbytes(Node* p, Kind k, std::string& keep, std::string_view& s) {
  if (k == Kind::post) {
    s = crclload(p);
    return true;
  }
  return rawtext(p, keep, s);
}

Hand seqmake(Kind k, std::string_view s) {
  if (k == Kind::post) return crclmake(s);
  // Cutting bytes off a text must not split one of its elements.
  if (!shotbals(s)) return argsnone();
  return shotmake(s);
}

// dash and mult of a byte string or text x and an integer y.
Hand opercount(Oper op, Node* x, Kind kx, Node* y) {
  int64_t n = ntgrsign(Hand(y));
  std::string keep;
  std::string_view s;
  if (!seqbytes(x, kx, keep, s)) return argsnone();
  uint64_t len = s.size();
  if (op == DASH) {
    uint64_t k = n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (k > len) return argsnone();
    if (k == len) return seqmake(kx, {});
    return seqmake(kx, n > 0 ? s.substr(k) : s.substr(0, len - k));
  }
  if (n < 0) return argsnone();
  uint64_t count = static_cast<uint64_t>(n);
  if (count == 0 || len == 0) return seqmake(kx, {});
  if (count > NODE_LEAF_MOST / len) return argsnone();  // could never fit in memory
  std::string out;
  out.reserve(count * len);
  // From the highest set bit of the count down: double, and add one copy for each set bit.
  out.append(s);
  for (int b = 62 - __builtin_clzll(count); b >= 0; --b) {
    out.append(out);
    if ((count >> b) & 1) out.append(s);
  }
  return seqmake(kx, out);
}

Hand realarit(Oper op, double a, double b) {
  switch (op) {
    case PLUS: return truemake(a + b);
    case DASH: return truemake(a - b);
    case MULT: return truemake(a * b);
    case OVER: return truemake(a / b);
    case CENT: return truemake(std::fmod(a, b));
    case POWA: return truemake(std::pow(a, b));
  }
  return argsnone();
}

Hand ntgrarit(Oper op, const Hand& x, const Hand& y) {
  switch (op) {
    case PLUS: return ntgrplus(x, y);
    case DASH: return ntgrdash(x, y);
    case MULT: return ntgrmult(x, y);
    case OVER: return ntgrover(x, y);
    case CENT: return ntgrcent(x, y);
    case POWA: return ntgrpowa(x, y);
  }
  return argsnone();
}

template <Oper op>
Hand operarit(Node* const* a) {
  Node* x = a[0];
  Node* y = a[1];
  Kind kx = kindtell(x), ky = kindtell(y);
  if (kx == Kind::iron || ky == Kind::iron) return argsnone();
  if ((op == DASH || op == MULT) && (kx == Kind::post || kx == Kind::zits) && ky == Kind::integer)
    return opercount(op, x, kx, y);
  if (kx != ky) {
    if (kx == Kind::post || kx == Kind::zits || ky == Kind::post || ky == Kind::zits) return argsnone();
    double dx, dy;
    if (!truecast(x, dx) || !truecast(y, dy)) return argsnone();
    return realarit(op, dx, dy);
  }
  switch (kx) {
    case Kind::real:
      return realarit(op, truegetd(x), truegetd(y));
    case Kind::integer:
      return ntgrarit(op, Hand(x), Hand(y));
    case Kind::dyad: {
      if (op != PLUS && op != DASH) return argsnone();
      std::string rx, ry;
      if (!dyadrake(Hand(x), rx) || !dyadrake(Hand(y), ry)) return argsnone();
      return raketext(op == PLUS ? rakeplus(rx, ry) : rakedash(rx, ry));
    }
    case Kind::post: {
      if (op != PLUS) return argsnone();
      Node* n = crclglue({crclload(x), crclload(y)});
      return n ? Hand(n) : argsnone();
    }
    case Kind::zits: {
      if (op == DASH) return Hand(x)(Hand(y));  // the joined text: y becomes x's last element
      if (op != PLUS) return argsnone();
      std::string kx2, ky2;
      std::string_view sx, sy;
      if (!rawtext(x, kx2, sx) || !rawtext(y, ky2, sy)) return argsnone();
      return shotmake(sx, sy);
    }
    case Kind::iron:
      break;
  }
  return argsnone();
}

// The order of two values of one kind: -1, 0, 1, or 2 when they are unordered
// (a NaN, the empty dyad shape), 3 when an operand names no value.
int sameorder(Kind k, Node* x, Node* y) {
  switch (k) {
    case Kind::real: {
      double a = truegetd(x), b = truegetd(y);
      if (std::isnan(a) || std::isnan(b)) return 2;
      return a < b ? -1 : a > b ? 1 : 0;
    }
    case Kind::integer: {
      Hand lt = ntgrless(Hand(x), Hand(y));
      if (nodefrst(lt) == 'Z') return 3;
      if (nodefrst(lt) == 'K') return -1;
      return 1;  // not less: at least (only less and at least are asked)
    }
    case Kind::dyad: {
      std::string rx, ry;
      if (!dyadrake(Hand(x), rx) || !dyadrake(Hand(y), ry)) return 3;
      if (rakeempt(rx) || rakeempt(ry)) return 2;
      return rakecomp(rx, ry);
    }
    case Kind::post:
      return shotcomp(crclload(x), crclload(y));
    case Kind::zits: {
      std::string kx, ky;
      std::string_view sx, sy;
      if (!rawtext(x, kx, sx) || !rawtext(y, ky, sy)) return 3;
      return shotcomp(sx, sy);
    }
    case Kind::iron:
      break;
  }
  return 3;
}

// less (wantless) or gteq.
template <bool wantless>
Hand opercomp(Node* const* a) {
  Kind kx = kindtell(a[0]), ky = kindtell(a[1]);
  if (kx == Kind::iron || ky == Kind::iron) return argsnone();
  if (kx != ky) return argstruth(wantless ? kindrank(kx) < kindrank(ky) : kindrank(kx) > kindrank(ky));
  int c = sameorder(kx, a[0], a[1]);
  if (c == 3) return argsnone();
  if (c == 2) return argstruth(false);
  return argstruth(wantless ? c < 0 : c >= 0);
}

// The digit text of a dyad's bit sequence; "" when a list form names none.
std::string dyadtext(Node* p) {
  if (nodegetu(p)) return std::string(nodeview(p));
  std::string b = bitsvalu(Hand(p));
  return b.empty() ? std::string() : bitstext(b);
}

// same (wantsame) or diff.
template <bool wantsame>
Hand opersame(Node* const* a) {
  Node* x = a[0];
  Node* y = a[1];
  Kind kx = kindtell(x), ky = kindtell(y);
  if (kx == Kind::iron || ky == Kind::iron) return argsnone();
  if (kx != ky) return argstruth(!wantsame);
  bool equal = false;
  switch (kx) {
    case Kind::integer: {
      Hand hx(x), hy(y);
      equal = x == y || ntgrtext(hx) == ntgrtext(hy);
      break;
    }
    case Kind::dyad:
      equal = x == y || dyadtext(x) == dyadtext(y);
      break;
    case Kind::real:
      equal = truegetd(x) == truegetd(y);
      break;
    case Kind::post:
      equal = crclload(x) == crclload(y);
      break;
    case Kind::zits: {
      if (x == y) {
        equal = true;
        break;
      }
      std::string kx2, ky2;
      std::string_view sx, sy;
      if (!rawtext(x, kx2, sx) || !rawtext(y, ky2, sy)) return argsnone();
      equal = sx == sy;
      break;
    }
    case Kind::iron:
      break;
  }
  return argstruth(equal == wantsame);
}

Hand operbuck(Node* const* a) {
  Node* x = a[0];
  switch (kindtell(x)) {
    case Kind::post: {
      std::string_view p = crclload(x);
      return p.empty() ? argsnone() : crclunit(static_cast<unsigned char>(p[0]));
    }
    case Kind::real:
      return argstruth(!std::signbit(truegetd(x)));
    case Kind::integer:
      return argstruth(ntgrnneg(Hand(x)));
    case Kind::dyad: {
      std::string r;
      if (!dyadrake(Hand(x), r)) return argsnone();
      return argstruth(rakesign(r));
    }
    case Kind::zits:
      return shotleaf(x) ? argsnone() : shotfrnt(x);
    case Kind::iron:
      break;
  }
  return argsnone();
}

Hand operwave(Node* const* a) {
  Node* x = a[0];
  switch (kindtell(x)) {
    case Kind::post: {
      std::string_view p = crclload(x);
      return p.empty() ? argsnone() : crclmake(p.substr(1));
    }
    case Kind::real:
      return truemake(-truegetd(x));
    case Kind::integer:
      return ntgrnega(Hand(x));
    case Kind::dyad: {
      std::string r;
      if (!dyadrake(Hand(x), r)) return argsnone();
      return raketext(rakenega(std::move(r)));
    }
    case Kind::zits:
      return shotleaf(x) ? argsnone() : shotlast(x);
    case Kind::iron:
      break;
  }
  return argsnone();
}

}  // namespace

void bltnoper(BltnTabl& t) {
  bltnfast<operarit<PLUS>, 2>(t, "plus");
  bltnfast<operarit<DASH>, 2>(t, "dash");
  bltnfast<operarit<MULT>, 2>(t, "mult");
  bltnfast<operarit<OVER>, 2>(t, "over");
  bltnfast<operarit<CENT>, 2>(t, "cent");
  bltnfast<operarit<POWA>, 2>(t, "powa");
  bltnfast<opercomp<true>, 2>(t, "less");
  bltnfast<opercomp<false>, 2>(t, "gteq");
  bltnfast<opersame<true>, 2>(t, "same");
  bltnfast<opersame<false>, 2>(t, "diff");
  bltnfast<operbuck, 1>(t, "buck");
  bltnfast<operwave, 1>(t, "wave");
}
