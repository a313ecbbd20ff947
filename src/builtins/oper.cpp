// The operator builtins behind the prelude's operator bytes: plus dash mult
// over cent powa (arithmetic), less gteq same diff (comparison), buck and wave
// (prefix "$" and "~"). Each classifies its operands first: iron answers "Z";
// values of different kinds compare by the kind order
// post < real < integer < dyad < zits.
#include "builtins/bltn.h"
#include "graph/atom.h"
#include "values/kind.h"
#include "values/ntgr.h"

namespace {

const Hand& truth(bool b) { return atomleaf(b ? 'K' : 'H'); }

int kindrank(Kind k) {
  switch (k) {
    case Kind::post: return 0;
    case Kind::real: return 1;
    case Kind::integer: return 2;
    case Kind::dyad: return 3;
    case Kind::zits: return 4;
    case Kind::iron: break;
  }
  return -1;
}

using NtgrOper = Hand (*)(const Hand&, const Hand&);

// Two-operand arithmetic; the kinds other than integers have no arithmetic
// in this build and answer "Z".
Hand operarit(Hand appl, NtgrOper op) {
  Hand x = bltnargu(appl, 2, 1);
  Hand y = bltnargu(appl, 2, 2);
  if (kindtell(x) == Kind::integer && kindtell(y) == Kind::integer) return op(x, y);
  return atomleaf('Z');
}

Hand operplus(Hand appl) { return operarit(std::move(appl), ntgrplus); }
Hand operdash(Hand appl) { return operarit(std::move(appl), ntgrdash); }
Hand opermult(Hand appl) { return operarit(std::move(appl), ntgrmult); }
Hand operover(Hand appl) { return operarit(std::move(appl), ntgrover); }
Hand opercent(Hand appl) { return operarit(std::move(appl), ntgrcent); }
Hand operpowa(Hand appl) { return operarit(std::move(appl), ntgrpowa); }

// less (wantless) or gteq.
Hand opercomp(Hand appl, bool wantless) {
  Hand x = bltnargu(appl, 2, 1);
  Hand y = bltnargu(appl, 2, 2);
  Kind kx = kindtell(x), ky = kindtell(y);
  if (kx == Kind::iron || ky == Kind::iron) return atomleaf('Z');
  if (kx != ky) return truth(wantless ? kindrank(kx) < kindrank(ky) : kindrank(kx) > kindrank(ky));
  if (kx == Kind::integer) return wantless ? ntgrless(x, y) : ntgrgteq(x, y);
  return atomleaf('Z');
}

Hand operless(Hand appl) { return opercomp(std::move(appl), true); }
Hand opergteq(Hand appl) { return opercomp(std::move(appl), false); }

// same (wantsame) or diff.
Hand opersame(Hand appl, bool wantsame) {
  Hand x = bltnargu(appl, 2, 1);
  Hand y = bltnargu(appl, 2, 2);
  Kind kx = kindtell(x), ky = kindtell(y);
  if (kx == Kind::iron || ky == Kind::iron) return atomleaf('Z');
  if (kx != ky) return truth(!wantsame);
  if (kx == Kind::integer) {
    bool equal = x == y || ntgrtext(x) == ntgrtext(y);
    return truth(equal == wantsame);
  }
  return atomleaf('Z');
}

Hand opersame(Hand appl) { return opersame(std::move(appl), true); }
Hand operdiff(Hand appl) { return opersame(std::move(appl), false); }

Hand operbuck(Hand appl) {
  Hand x = bltnargu(appl, 1, 1);
  if (kindtell(x) == Kind::integer) return truth(ntgrnneg(x));
  return atomleaf('Z');
}

Hand operwave(Hand appl) {
  Hand x = bltnargu(appl, 1, 1);
  if (kindtell(x) == Kind::integer) return ntgrnega(x);
  return atomleaf('Z');
}

}  // namespace

void bltnoper(BltnTabl& t) {
  t["plus"].func = operplus;
  t["dash"].func = operdash;
  t["mult"].func = opermult;
  t["over"].func = operover;
  t["cent"].func = opercent;
  t["powa"].func = operpowa;
  t["less"].func = operless;
  t["gteq"].func = opergteq;
  t["same"].func = opersame;
  t["diff"].func = operdiff;
  t["buck"].func = operbuck;
  t["wave"].func = operwave;
}
