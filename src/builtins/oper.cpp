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

// Kinds are declared in the order in which values of different kinds compare.
int kindrank(Kind k) { return static_cast<int>(k); }

using NtgrOper = Hand (*)(const Hand&, const Hand&);

// Two-operand arithmetic; the kinds other than integers have no arithmetic
// in this build and answer "Z".
template <NtgrOper op>
Hand operarit(Node* const* a) {
  if (kindtell(a[0]) == Kind::integer && kindtell(a[1]) == Kind::integer) {
    Hand x(a[0]), y(a[1]);
    return op(x, y);
  }
  return atomleaf('Z');
}

// less (wantless) or gteq.
template <bool wantless>
Hand opercomp(Node* const* a) {
  Kind kx = kindtell(a[0]), ky = kindtell(a[1]);
  if (kx == Kind::iron || ky == Kind::iron) return atomleaf('Z');
  if (kx != ky) return truth(wantless ? kindrank(kx) < kindrank(ky) : kindrank(kx) > kindrank(ky));
  if (kx == Kind::integer) {
    Hand x(a[0]), y(a[1]);
    return wantless ? ntgrless(x, y) : ntgrgteq(x, y);
  }
  return atomleaf('Z');
}

// same (wantsame) or diff.
template <bool wantsame>
Hand opersame(Node* const* a) {
  Kind kx = kindtell(a[0]), ky = kindtell(a[1]);
  if (kx == Kind::iron || ky == Kind::iron) return atomleaf('Z');
  if (kx != ky) return truth(!wantsame);
  if (kx == Kind::integer) {
    Hand x(a[0]), y(a[1]);
    bool equal = x == y || ntgrtext(x) == ntgrtext(y);
    return truth(equal == wantsame);
  }
  return atomleaf('Z');
}

Hand operbuck(Node* const* a) {
  Hand x(a[0]);
  if (kindtell(x) == Kind::integer) return truth(ntgrnneg(x));
  return atomleaf('Z');
}

Hand operwave(Node* const* a) {
  Hand x(a[0]);
  if (kindtell(x) == Kind::integer) return ntgrnega(x);
  return atomleaf('Z');
}

// The calling convention's form: the arguments fetched from the application.
template <BltnFast fast, int arity>
Hand operappl(Hand appl) {
  Node* args[arity];
  bltnargs(appl, arity, args);
  return fast(args);
}

template <BltnFast fast, int arity>
void operset(BltnTabl& t, const char* name) {
  BltnRow& row = t[name];
  row.func = operappl<fast, arity>;
  row.fast = fast;
}

}  // namespace

void bltnoper(BltnTabl& t) {
  operset<operarit<ntgrplus>, 2>(t, "plus");
  operset<operarit<ntgrdash>, 2>(t, "dash");
  operset<operarit<ntgrmult>, 2>(t, "mult");
  operset<operarit<ntgrover>, 2>(t, "over");
  operset<operarit<ntgrcent>, 2>(t, "cent");
  operset<operarit<ntgrpowa>, 2>(t, "powa");
  operset<opercomp<true>, 2>(t, "less");
  operset<opercomp<false>, 2>(t, "gteq");
  operset<opersame<true>, 2>(t, "same");
  operset<opersame<false>, 2>(t, "diff");
  operset<operbuck, 1>(t, "buck");
  operset<operwave, 1>(t, "wave");
}
