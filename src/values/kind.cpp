// The kind classifier. Leaves are told apart by their first bytes; a "[" leaf
// is exactly the leaf that analysis marks as a text literal, so no analysis is
// needed for leaves. A bit list J x t can never be a text literal either (its
// head "J" is none), so analysis only runs for other applications.
#include "values/kind.h"

#include "reduce/self.h"
#include "values/bits.h"

namespace {

inline bool digit(unsigned char c) { return static_cast<unsigned>(c - '0') < 10u; }


}  // namespace

Kind kindtell(Node* n) {
  if (nodegetu(n)) {
    const char* t = nodetext(n);
    unsigned char c = static_cast<unsigned char>(t[0]);
    if (c == ' ') return Kind::real;
    if (c == '(') return Kind::post;
    if (c == '[') return Kind::zits;
    if (c == 'K') return Kind::integer;
    if (!digit(c)) return Kind::iron;
    if (c == '0' && t[1] == '0') return Kind::dyad;
    return Kind::integer;
  }
  if (!bitscell(n)) return selflitr(n) ? Kind::zits : Kind::iron;
  unsigned char x = bitselem(n);
  if (x == 'H') return Kind::integer;
  if (x != 'K') return Kind::iron;
  const Node* t = nodeargu(n);
  if (nodegetu(t)) {
    unsigned char c = nodefrst(t);
    if (c == 'K') return Kind::integer;
    if (c == '0') return Kind::dyad;
    return digit(c) ? Kind::integer : Kind::iron;
  }
  if (!bitscell(t)) return Kind::iron;
  unsigned char u = bitselem(t);
  if (u == 'H') return Kind::integer;
  if (u == 'K') return Kind::dyad;
  return Kind::iron;
}

const char* kindname(Kind k) {
  switch (k) {
    case Kind::post:
      return "[post]";
    case Kind::real:
      return "[real]";
    case Kind::integer:
    case Kind::dyad:
      return "[bits]";
    case Kind::zits:
      return "[zits]";
    case Kind::iron:
      break;
  }
  return "[iron]";
}
