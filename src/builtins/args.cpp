// Argument getters and result makers of the C runtime families.
#include "builtins/args.h"

#include <cstring>

#include "graph/atom.h"
#include "values/bits.h"
#include "values/crcl.h"
#include "values/kind.h"
#include "values/ntgr.h"
#include "values/shot.h"
#include "values/true.h"

// ntgrsane is the gate: anything it refuses leaves out untouched and makes the family answer "Z",
// so ntgrsign only reads a value that passed.
bool argsntgr(Node* n, int64_t& out) {
  Hand h(n);
  if (!ntgrsane(h)) return false;
  out = ntgrsign(h);
  return true;
}

// The test here is ntrlsane, not ntgrsane, and the read is the unsigned one, so the value arrives
// as its unsigned 64-bit pattern.
bool argsntrl(Node* n, uint64_t& out) {
  Hand h(n);
  if (!ntrlsane(h)) return false;
  out = ntgrunsg(h);
  return true;
}

bool argspntr(Node* n, void*& out) {
  Hand h(n);
  if (!ntgrsane(h)) return false;
  out = reinterpret_cast<void*>(ntgrpntr(h));
  return true;
}

// The null address passes argspntr; only this second test refuses it.
bool argsaddr(Node* n, void*& out) { return argspntr(n, out) && out != nullptr; }

// Unlike argspntr, the integer goes through its unsigned read and uintptr_t, not ntgrpntr.
bool argsload(Node* n, const void*& out) {
  Hand h(n);
  if (!ntgrsane(h)) return false;
  out = reinterpret_cast<const void*>(static_cast<uintptr_t>(ntgrunsg(h)));
  return out != nullptr;
}

// Only a real passes: an integer is refused, not converted.
bool argsdubl(Node* n, double& out) {
  if (kindtell(n) != Kind::real) return false;
  out = truegetd(n);
  return true;
}

bool argscstr(Node* n, ArgsCstr& out) {
  switch (kindtell(n)) {
    case Kind::post: {
      out.keep = Hand(n);
      std::string_view payload = crclload(n);
      out.text = payload.data();
      out.size = payload.size();
      return true;
    }
    // The flat form may be a new node, so keep must own it; text and size then view that node.
    case Kind::zits:
      out.keep = shotflap(n);
      if (!shotsane(out.keep.n)) return false;  // too large to write out
      out.text = nodetext(out.keep);
      out.size = nodeview(out.keep.n).size();
      return true;
    // The null address is accepted here; argsstrg is the variant that refuses it.
    case Kind::integer: {
      void* p;
      argspntr(n, p);
      out.keep = Hand(n);
      out.text = static_cast<const char*>(p);
      out.size = SIZE_MAX;
      return true;
    }
    default:
      return false;
  }
}

bool argsstrg(Node* n, ArgsCstr& out) { return argscstr(n, out) && out.text != nullptr; }

bool argsbyts(Node* n, ArgsByts& out) {
  switch (kindtell(n)) {
    case Kind::post:
      out.keep = Hand(n);
      out.bytes = crclload(n);
      return true;
    // The node's stored view minus its first byte; the conversions read a real's 8 bytes from the
    // same place.
    case Kind::real:
      out.keep = Hand(n);
      out.bytes = nodeview(n).substr(1);
      return true;
    case Kind::zits:
      out.keep = shotflap(n);
      if (!shotsane(out.keep.n)) return false;  // too large to write out
      out.bytes = shotraws(out.keep.n);
      return true;
    case Kind::integer:
    case Kind::dyad: {
      // A leaf other than "K" is already its digit text and is viewed in place.
      if (nodegetu(n) && nodefrst(n) != 'K') {
        out.keep = Hand(n);
      } else {
        // "K" and the list forms: the digit text of their bit sequence, when
        // every cell of the list holds a truth value.
        std::string bitv = bitsvalu(Hand(n));
        if (bitv.empty()) return false;
        // The digit text is built fresh, so keep holds a new leaf that keeps the view alive after
        // return.
        out.keep = nodeleaf(bitstext(bitv));
      }
      out.bytes = nodeview(out.keep);
      return true;
    }
    default:
      return false;
  }
}

Hand argsreal(double d) { return truemake(d); }

Hand argspost(std::string_view bytes) { return crclmake(bytes); }

Hand argsplac(const void* p) { return ntgrfrom(reinterpret_cast<intptr_t>(p)); }

const Hand& argstruth(bool b) { return atomleaf(b ? 'K' : 'H'); }
const Hand& argsnone() { return atomleaf('Z'); }
const Hand& argsdone() { return atomleaf('I'); }
