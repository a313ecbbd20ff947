// Argument getters and result makers of the C runtime families.
#include "builtins/args.h"

#include <cstring>
#include <string>
#include <vector>

#include "front/char.h"
#include "graph/atom.h"
#include "values/kind.h"
#include "values/ntgr.h"

namespace {

constexpr char BASE[] = ",_abcdefghijklmnopqrustvwzxy0123456789ABCDEFGHIJKLMNOPQRUSTVWZXY";

// The flat form of a joined text: its front's flat form with its last part's
// flat form appended as one more element. Joins nest both ways, so the walk
// keeps its own stack.
std::string argsflat(Node* text) {
  struct Step {
    Node* n;
    bool parts_done;
  };
  std::vector<Step> todo{{text, false}};
  std::vector<std::string> flat;
  while (!todo.empty()) {
    Step s = todo.back();
    todo.pop_back();
    if (nodegetu(s.n)) {
      flat.emplace_back(nodeview(s.n));
    } else if (!s.parts_done) {
      todo.push_back({s.n, true});
      todo.push_back({nodeargu(s.n), false});
      todo.push_back({nodefunc(s.n), false});
    } else {
      std::string last = std::move(flat.back());
      flat.pop_back();
      flat.back() = listappd(flat.back(), last);
    }
  }
  return flat.back();
}

}  // namespace

bool argsntgr(Node* n, int64_t& out) {
  Hand h(n);
  if (!ntgrsane(h)) return false;
  out = ntgrsign(h);
  return true;
}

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

bool argsdubl(Node* n, double& out) {
  if (kindtell(n) != Kind::real) return false;
  std::memcpy(&out, nodetext(n) + 1, sizeof out);
  return true;
}

bool argscstr(Node* n, ArgsCstr& out) {
  switch (kindtell(n)) {
    case Kind::post: {
      std::string_view leaf = nodeview(n);
      out.keep = Hand(n);
      out.text = std::strchr(nodetext(n), ')') + 1;
      out.size = static_cast<size_t>(leaf.data() + leaf.size() - out.text);
      return true;
    }
    case Kind::zits:
      out.keep = nodegetu(n) ? Hand(n) : nodeleaf(argsflat(n));
      out.text = nodetext(out.keep);
      out.size = nodeview(out.keep).size();
      return true;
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

Hand argsreal(double d) {
  char leaf[1 + sizeof d];
  leaf[0] = ' ';
  std::memcpy(leaf + 1, &d, sizeof d);
  return nodeleaf(std::string_view(leaf, sizeof leaf));
}

Hand argspost(std::string_view bytes) {
  char size[16];
  char* end = size + sizeof size;
  char* p = end;
  for (size_t m = bytes.size(); m != 0; m /= 64) *--p = BASE[m % 64];
  std::string leaf;
  leaf.reserve(2 + static_cast<size_t>(end - p) + bytes.size());
  leaf += '(';
  leaf.append(p, end);
  leaf += ')';
  leaf += bytes;
  return nodeleaf(leaf);
}

const Hand& argstruth(bool b) { return atomleaf(b ? 'K' : 'H'); }
const Hand& argsnone() { return atomleaf('Z'); }
const Hand& argsdone() { return atomleaf('I'); }
