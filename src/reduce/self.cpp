// Expression analysis: computes each node's arity, variable set, work mark and
// text-literal marking once, stores them in the node header, and never walks a
// tree twice. The walk keeps its pending nodes on an explicit stack.
#include "reduce/self.h"

#include <cstring>
#include <vector>

#include "link/load.h"

namespace {

inline int aritdecr(int a) { return (a == SELF_UNKNOWN || a <= -51) ? a : a - 1; }
inline int aritincr(int a) { return (a == SELF_UNKNOWN || a <= -51) ? a : a + 1; }

bool isopbyte(unsigned char c) { return c && std::strchr("{,}~!@#$%^&*<>-|+/=\\.`'\":;?", c); }


void leafanls(Node* n) {
  const char* t = nodetext(n);
  unsigned char c = static_cast<unsigned char>(t[0]);
  if (c == ')' || c == ']' || (c >= '0' && c <= '9')) {  // markers and digit texts are values
    nodeseta(n, 1);
    return;
  }
  if (c == '[') {
    n->head = (n->head & ~NODE_FACTS) | NODE_LITERAL;
    return;
  }
  std::string_view text = nodeview(n);
  if (!selfname(text.data(), text.size())) {
    nodeseta(n, 1);
    return;
  }
  auto iter = oath.find(text);
  if (iter == oath.end()) {
    QASSERT(t[1] == 0, "p.s()[1]==0");
    QASSERT(c >= 'a', "p.t()>='a'");
    QASSERT(c <= 'z', "p.t()<='z'");
    nodeseta(n, SELF_UNKNOWN);
    nodesetc(n, uint64_t{1} << (c - 'a'));
    return;
  }
  int arity = 0;
  for (const Node* d = iter->second.n; selflamb(d); d = nodeargu(d)) arity = aritincr(arity);
  nodeseta(n, arity);
  nodesetc(n, 0);
}

// Stores facts computed here, where the arity is known to lie in -51..11.
inline void setfacts(Node* n, int arity, bool mark, uint32_t vars) {
  n->head = (n->head & NODE_COUNT) | (uint64_t{vars} << NODE_CACHE_SHIFT) |
            (static_cast<uint64_t>(arity + 52) << NODE_ARITY_SHIFT) | (mark ? NODE_MARK : 0);
}

}  // namespace

// The first byte of an application's function part: "\\" for a lambda node's
// function part, "{" for the first two steps of a wing node; 0 for a leaf.
inline unsigned char funcfrst(const Node* n) { return nodegetu(n) ? 0 : nodefrst(nodefunc(n)); }

// Both parts are analysed already.
void selfappl(Node* n) {
  Node* g = nodefunc(n);
  Node* x = nodeargu(n);
  uint64_t hg = g->head, hx = x->head;
  bool litg = (hg & NODE_FACTS) == NODE_LITERAL;
  bool litx = (hx & NODE_FACTS) == NODE_LITERAL;
  if (litg && litx) {
    uint64_t cg = nodecach(g), cx = nodecach(x);
    uint64_t len = (cg >= 2 && cx >= 2 && cg + cx < (uint64_t{1} << 26)) ? cg + cx : 0;
    n->head = (n->head & NODE_COUNT) | NODE_LITERAL | (len << NODE_CACHE_SHIFT);
    return;
  }
  int arity = litg ? 0 : aritdecr(nodearit(g));
  unsigned char gf = funcfrst(g);
  if (gf == '\\') {  // a lambda node: no work inside, its binder is not free
    setfacts(n, arity, false, selfvarq(x) & ~selfvarq(g));
    return;
  }
  int aritx = litx ? 1 : nodearit(x);
  bool mark = ((hg | hx) & NODE_MARK && (nodemark(g) || nodemark(x))) || aritx < 1;
  uint32_t vars;
  if (gf == '{') {
    vars = selfvarq(x);
  } else if (!nodegetu(g) && funcfrst(nodefunc(g)) == '{') {  // a whole wing node
    vars = selfvarq(g) | (selfvarq(x) & ~selfvarq(nodeargu(nodefunc(g))));
  } else {
    vars = selfvarq(g) | selfvarq(x);
  }
  setfacts(n, arity, mark, vars);
}

bool selfname(const char* text, size_t size) {
  if (size == 0) return false;
  if (size == 1) {
    unsigned char c = static_cast<unsigned char>(text[0]);
    if ((c >= 1 && c <= 31) || (c >= 'A' && c <= 'Z') || c >= 127 || isopbyte(c)) return true;
  }
  for (size_t i = 0; i < size; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
  }
  return true;
}

void selfanls(Node* root) {
  if (nodedone(root)) return;
  if (nodegetu(root)) {
    leafanls(root);
    return;
  }
  if (nodedone(nodefunc(root)) && nodedone(nodeargu(root))) {
    selfappl(root);
    return;
  }
  static std::vector<Node*> work;
  work.clear();
  work.push_back(root);
  while (!work.empty()) {
    Node* n = work.back();
    if (nodedone(n)) {
      work.pop_back();
      continue;
    }
    if (nodegetu(n)) {
      leafanls(n);
      work.pop_back();
      continue;
    }
    Node* g = nodefunc(n);
    Node* x = nodeargu(n);
    if (!nodedone(g)) {
      work.push_back(g);
      continue;
    }
    if (!nodedone(x)) {
      work.push_back(x);
      continue;
    }
    selfappl(n);
    work.pop_back();
  }
}


namespace {

struct NatvTable {
  bool is[256] = {};
  constexpr NatvTable() {
    for (const char* p = "ABCDEFHIJKLNQRUTVZX&|"; *p; ++p) is[static_cast<unsigned char>(*p)] = true;
  }
};
constexpr NatvTable kNatv;

}  // namespace

bool selfnatb(unsigned char c) { return kNatv.is[c]; }

bool selfnatv(Node* n) {
  while (!nodegetu(n)) {
    if (selflitr(n)) return false;  // a joined text: its first byte is 0
    n = nodefunc(n);
  }
  return kNatv.is[nodefrst(n)];
}
