// The conversion builtins: type real init rows lord lots tern raws. They move
// values between kinds (a real, a byte string, a text, a number, a list of
// truth values) and ask about them (the kind's name, whether two values are one
// node). A result that could never fit in memory is refused with "Z".
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "graph/atom.h"
#include "link/tran.h"
#include "reduce/self.h"
#include "values/bits.h"
#include "values/crcl.h"
#include "values/kind.h"
#include "values/ntgr.h"
#include "values/rake.h"
#include "values/shot.h"
#include "values/true.h"

namespace {

// A list of `cells` list cells: whether the machine could ever hold it.
bool listfits(uint64_t cells) { return nodefits(cells, 2 * sizeof(Appl)); }

// ---- type ----

Hand convtype(Node* const* a) { return tranintn(nodecstr(kindname(kindtell(a[0])))); }

// ---- real ----

Hand convreal(Node* const* a) {
  Node* x = a[0];
  switch (kindtell(x)) {
    case Kind::post:
      // The payload read as a C string: it ends at its first zero byte or at the leaf's own.
      return truemake(std::strtod(crclload(x).data(), nullptr));
    case Kind::real:
      return Hand(x);
    case Kind::integer:
    case Kind::dyad: {
      double d;
      if (!truecast(x, d)) return argsnone();
      return truemake(d);
    }
    case Kind::zits: {
      Hand flat = shotflap(x);
      if (!shotsane(flat.n)) return argsnone();
      return truemake(std::atof(nodetext(flat) + 1));
    }
    case Kind::iron:
      if (restsane(x)) return truemake(truefrom(restword(x)));
      break;
  }
  return argsnone();
}

// ---- init ----

// The bytes a text stands for: escapes "[p]", "[q]", "[r]" read back, any other
// nested element refused, every other byte as it is.
bool textbytes(std::string_view flat, std::string& out) {
  for (size_t i = 1; i < flat.size() && flat[i] != ']'; ++i) {
    if (flat[i] != '[') {
      out.push_back(flat[i]);
      continue;
    }
    if (i + 2 >= flat.size() || flat[i + 2] != ']') return false;
    switch (flat[i + 1]) {
      case 'p': out.push_back('\n'); break;
      case 'q': out.push_back('['); break;
      case 'r': out.push_back(']'); break;
      default: return false;
    }
    i += 2;
  }
  return true;
}

// One byte described by J (J (J b0 b1) (J b2 b3)) (J (J b4 b5) (J b6 b7)),
// "I" for a 1 bit and any other leaf for 0; -1 when the shape differs.
int jtreebyte(Node* t) {
  Node* level[8] = {t};
  int width = 1;
  for (int depth = 0; depth < 3; ++depth) {
    Node* next[8];
    for (int k = 0; k < width; ++k) {
      Node* n = level[k];
      if (nodegetu(n) || nodegetu(nodefunc(n)) || !selfbyte(nodefunc(nodefunc(n)), 'J')) return -1;
      next[2 * k] = nodeargu(nodefunc(n));
      next[2 * k + 1] = nodeargu(n);
    }
    width *= 2;
    for (int k = 0; k < width; ++k) level[k] = next[k];
  }
  int v = 0;
  for (int k = 0; k < 8; ++k) {
    if (!nodegetu(level[k])) return -1;
    if (selfbyte(level[k], 'I')) v |= 1 << k;
  }
  return v;
}

// How a byte-string tree reads: no bytes ("Z"), one byte (a J tree), or the
// bytes of a followed by those of b (((h a) b) with h other than "J").
struct Tree {
  enum { NONE, BYTE, PAIR, FAIL } shape;
  int byte;
  Node* a;
  Node* b;
};

Tree treeread(Node* n) {
  if (nodegetu(n)) return {selfbyte(n, 'Z') ? Tree::NONE : Tree::FAIL, 0, nullptr, nullptr};
  Node* f = nodefunc(n);
  if (nodegetu(f)) return {Tree::FAIL, 0, nullptr, nullptr};
  if (selfbyte(nodefunc(f), 'J')) {
    int b = jtreebyte(n);
    return {b < 0 ? Tree::FAIL : Tree::BYTE, b, nullptr, nullptr};
  }
  return {Tree::PAIR, 0, nodeargu(f), nodeargu(n)};
}

// The bytes of a byte-string tree. Sizes come first, each shared part measured
// once, so that a tree describing more bytes than memory holds is refused
// before any is written.
bool treebytes(Node* root, std::string& out) {
  std::unordered_map<Node*, uint64_t> seen;
  struct Task {
    Node* n;
    bool back;
  };
  std::vector<Task> work{{root, false}};
  std::vector<uint64_t> vals;
  while (!work.empty()) {
    Task t = work.back();
    work.pop_back();
    if (!t.back) {
      if (nodecount(t.n) > 1) {
        auto iter = seen.find(t.n);
        if (iter != seen.end()) {
          vals.push_back(iter->second);
          continue;
        }
      }
      Tree r = treeread(t.n);
      if (r.shape == Tree::FAIL) return false;
      if (r.shape != Tree::PAIR) {
        vals.push_back(r.shape == Tree::BYTE ? 1 : 0);
        continue;
      }
      work.push_back({t.n, true});
      work.push_back({r.b, false});
      work.push_back({r.a, false});
      continue;
    }
    uint64_t b = vals.back();
    vals.pop_back();
    vals.back() += b;
    if (vals.back() > NODE_LEAF_MOST) return false;
    if (nodecount(t.n) > 1) seen.emplace(t.n, vals.back());
  }
  out.reserve(vals.back());
  std::vector<Node*> todo{root};
  while (!todo.empty()) {
    Node* n = todo.back();
    todo.pop_back();
    Tree r = treeread(n);
    if (r.shape == Tree::BYTE) out.push_back(static_cast<char>(r.byte));
    if (r.shape == Tree::PAIR) {
      todo.push_back(r.b);
      todo.push_back(r.a);
    }
  }
  return true;
}

Hand convinit(Node* const* a) {
  Node* x = a[0];
  switch (kindtell(x)) {
    case Kind::post:
      return Hand(x);
    case Kind::real:
      return crclmake(std::string_view(nodetext(x) + 1, 8));
    case Kind::integer: {
      char c = static_cast<char>(ntgrsign(Hand(x)));
      return crclmake(std::string_view(&c, 1));
    }
    case Kind::dyad:
      break;
    case Kind::zits: {
      Hand flat = shotflap(x);
      std::string bytes;
      if (!shotsane(flat.n) || !textbytes(nodeview(flat), bytes)) return argsnone();
      return crclmake(bytes);
    }
    case Kind::iron: {
      std::string bytes;
      if (!treebytes(x, bytes)) return argsnone();
      return crclmake(bytes);
    }
  }
  return argsnone();
}

// ---- rows ----

Hand convrows(Node* const* a) {
  Node* x = a[0];
  switch (kindtell(x)) {
    case Kind::post:
      return shotmake(crclescp(crclload(x)));
    case Kind::real: {
      char buf[512];
      std::snprintf(buf, sizeof buf, "%e", truegetd(x));
      return shotmake(buf);
    }
    case Kind::integer: {
      unsigned char c = static_cast<unsigned char>(ntgrsign(Hand(x)));
      if (c == 0) return shotmake("\n");  // inside a text a newline stands for the zero byte
      return crclunit(c);
    }
    case Kind::dyad:
      break;
    case Kind::zits:
      return shotflap(x);
    case Kind::iron: {
      Node* g;
      std::string text;
      if (!shotopen(x, g) || !shotrows(g, text)) return argsnone();
      Node* n = nodeglue({text});
      return n ? Hand(n) : argsnone();
    }
  }
  return argsnone();
}

// ---- lord ----

Hand convlord(Node* const* a) {
  Node* x = a[0];
  switch (kindtell(x)) {
    case Kind::zits: {
      Hand flat = shotflap(x);
      if (!shotsane(flat.n)) return argsnone();
      std::string_view t = shotraws(flat.n);
      if (t.size() == 1) {
        unsigned char c = static_cast<unsigned char>(t[0]);
        if (c == '\n') c = 0;
        else if (c == 0) c = '\n';
        return ntgrfrom(static_cast<signed char>(c));
      }
      if (t == "[p]") return ntgrfrom('\n');
      if (t == "[q]") return ntgrfrom('[');
      if (t == "[r]") return ntgrfrom(']');
      break;
    }
    case Kind::post: {
      std::string_view p = crclload(x);
      if (p.size() != 1) break;
      return ntgrfrom(static_cast<unsigned char>(p[0]));
    }
    case Kind::real:
      return truedyad(truegetd(x));
    case Kind::integer:
    case Kind::dyad: {
      std::string b = bitsvalu(Hand(x));
      if (b.empty()) break;
      return nodeleaf(bitstext(b));
    }
    case Kind::iron:
      break;
  }
  return argsnone();
}

// ---- lots ----

// The list of an integer or dyad, ending in "K": its cells kept, a digit leaf at
// the end spelled out bit by bit.
Hand bitsunfold(Node* x) {
  std::vector<Node*> heads;
  Node* p = x;
  while (!nodegetu(p)) {
    if (!bitscell(p)) return argsnone();
    Node* h = nodeargu(nodefunc(p));
    if (!selfbyte(h, 'K') && !selfbyte(h, 'H')) return argsnone();
    heads.push_back(h);
    p = nodeargu(p);
  }
  Hand tail;
  if (selfbyte(p, 'K')) {
    tail = Hand(p);
  } else {
    unsigned char c = nodefrst(p);
    if (c < '0' || c > '9') return argsnone();
    std::string b = bitsfrom(nodeview(p));
    if (!listfits(static_cast<uint64_t>(bitssize(b)) + heads.size())) return argsnone();
    tail = bitslist(b);
  }
  for (size_t k = heads.size(); k-- > 0;) tail = atomleaf('J')(Hand(heads[k]), std::move(tail));
  return tail;
}

Hand convlots(Node* const* a) {
  Node* x = a[0];
  switch (kindtell(x)) {
    case Kind::post: {
      std::string_view p = crclload(x);
      size_t len = p.size();
      while (len && p[len - 1] == 0) --len;
      size_t k = p.size() - len;  // trailing zero bytes: k zero bits lead the list
      uint64_t bits = 8 * static_cast<uint64_t>(len) + k + 1;
      if (!listfits(bits)) return argsnone();
      // The stored bit string N * 2^(k+1) + 2^k, N the payload without its trailing zeros.
      std::string s((bits + 8) / 8 + 1, '\0');
      s[k / 8] = static_cast<char>(1u << (k % 8));
      size_t o = (k + 1) / 8, sh = (k + 1) % 8;
      for (size_t i = 0; i < len; ++i) {
        unsigned v = static_cast<unsigned char>(p[i]);
        s[o + i] = static_cast<char>(static_cast<unsigned char>(s[o + i]) | ((v << sh) & 0xFF));
        if (sh) s[o + i + 1] = static_cast<char>(v >> (8 - sh));
      }
      while (!s.empty() && s.back() == 0) s.pop_back();
      return bitslist(s);
    }
    case Kind::real: {
      uint64_t u = truepatt(truegetd(x));
      Hand list = atomleaf('K');
      for (int i = 63; i >= 0; --i) list = atomleaf('J')(argstruth((u >> i) & 1), std::move(list));
      return list;
    }
    case Kind::zits:
      return shotnest(x);
    case Kind::integer:
    case Kind::dyad:
      return bitsunfold(x);
    case Kind::iron:
      break;
  }
  return argsnone();
}

// ---- tern, raws ----

Hand convtern(Node* const* a) { return tranintn(Hand(a[0])); }

Hand convraws(Node* const* a) { return argstruth(a[0] == a[1]); }

}  // namespace

void bltnconv(BltnTabl& t) {
  bltnfast<convtype, 1>(t, "type");
  bltnfast<convreal, 1>(t, "real");
  bltnfast<convinit, 1>(t, "init");
  bltnfast<convrows, 1>(t, "rows");
  bltnfast<convlord, 1>(t, "lord");
  bltnfast<convlots, 1>(t, "lots");
  bltnfast<convtern, 1>(t, "tern");
  bltnfast<convraws, 2>(t, "raws");
}
