// Texts: leaves and joined texts, their flat forms, elements and list forms.
#include "values/shot.h"

#include <array>
#include <limits>
#include <unordered_map>

#include "driver/fail.h"
#include "front/char.h"
#include "graph/atom.h"
#include "reduce/self.h"

namespace {

inline uint64_t satadd(uint64_t a, uint64_t b) {
  uint64_t s = a + b;
  return s < a ? std::numeric_limits<uint64_t>::max() : s;
}

// Whether an element whose flat form has `size` bytes may be the cell of a byte.
inline bool cellsize(uint64_t size) { return size >= 12 && size <= 24; }

// The byte an element written at out[pos..] abbreviates, or -1.
int cellat(const std::string& out, size_t pos) {
  size_t n = out.size() - pos;
  if (!cellsize(n)) return -1;
  return cellback(std::string_view(out).substr(pos, n));
}

Hand pair(Hand a, Hand b) { return atomleaf('J')(std::move(a), std::move(b)); }

Hand leaflist(std::string_view t);

// The list form of the cell of a byte (of the element "[p]" for a bare
// newline, as the last-element rule reads it); built once per byte.
const Hand& bytelist(unsigned char c) {
  static std::array<Hand*, 256> made{};
  if (!made[c]) {
    std::string_view cell = cellbyte(c);
    made[c] = new Hand(cell.empty() ? leaflist("[p]") : leaflist(cell));
  }
  return *made[c];
}

// The list form of a bracket text, in one pass with a stack of open lists.
Hand leaflist(std::string_view t) {
  std::vector<Hand> open;
  for (size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == '[') {
      open.push_back(atomleaf('K'));
    } else if (open.empty()) {
      return atomleaf('Z');  // nothing open: not a bracket text
    } else if (c == ']') {
      Hand done = std::move(open.back());
      open.pop_back();
      if (open.empty()) return done;
      open.back() = pair(std::move(open.back()), std::move(done));
    } else {
      open.back() = pair(std::move(open.back()), bytelist(c));
    }
  }
  return atomleaf('Z');
}

}  // namespace

bool shotsane(Node* p) { return selflitr(p); }

bool shotleaf(Node* p) {
  QASSERT(shotsane(p), "shotsane(p)");
  return nodegetu(p) && nodeview(p) == "[]";
}

namespace {

// How the writers see a node: a bracket text of its own, or a front and a last
// element, or neither (a shape that names no text).
struct Split {
  enum { TEXT, PAIR, FAIL } shape;
  std::string_view text;
  Node* front;
  Node* last;
};

// Texts: a leaf is its own text, a joined text its two parts.
Split textsplit(Node* n) {
  if (nodegetu(n)) return {Split::TEXT, nodeview(n), nullptr, nullptr};
  return {Split::PAIR, {}, nodefunc(n), nodeargu(n)};
}

// List forms: "K" is the empty text, J a b the text a with b appended.
Split listsplit(Node* n) {
  if (nodegetu(n)) {
    if (selfbyte(n, 'K')) return {Split::TEXT, "[]", nullptr, nullptr};
    return {Split::FAIL, {}, nullptr, nullptr};
  }
  Node* f = nodefunc(n);
  if (nodegetu(f) || !selfbyte(nodefunc(f), 'J')) return {Split::FAIL, {}, nullptr, nullptr};
  return {Split::PAIR, {}, nodeargu(f), nodeargu(n)};
}

template <class SplitFn>
bool flatwrite(Node* root, SplitFn split, std::string& out);

// The length of the text a node writes out, each shared node measured once;
// false for a shape that names no text.
template <class SplitFn>
bool flatsize(Node* root, SplitFn split, uint64_t& size) {
  struct Task {
    Node* n;
    bool back;
  };
  std::vector<Task> work{{root, false}};
  std::vector<uint64_t> vals;
  std::unordered_map<Node*, uint64_t> seen;
  while (!work.empty()) {
    Task t = work.back();
    work.pop_back();
    Node* n = t.n;
    if (!t.back) {
      Split sp = split(n);
      if (sp.shape == Split::FAIL) return false;
      if (sp.shape == Split::TEXT) {
        vals.push_back(sp.text.size());
        continue;
      }
      if (nodecount(n) > 1) {
        auto iter = seen.find(n);
        if (iter != seen.end()) {
          vals.push_back(iter->second);
          continue;
        }
      }
      // A last element that is a leaf is measured on the way back up: one
      // entry per join on the stack, however long the chain of fronts.
      work.push_back({n, true});
      if (split(sp.last).shape != Split::TEXT) work.push_back({sp.last, false});
      work.push_back({sp.front, false});
      continue;
    }
    Node* l = split(n).last;
    Split sl = split(l);
    uint64_t last;
    if (sl.shape == Split::TEXT) {
      last = cellback(sl.text) >= 0 ? 1 : sl.text.size();
    } else {
      last = vals.back();
      vals.pop_back();
      if (cellsize(last)) {
        std::string small;
        flatwrite(l, split, small);
        if (cellback(small) >= 0) last = 1;
      }
    }
    uint64_t total = satadd(vals.back(), last);
    vals.back() = total;
    if (nodecount(n) > 1) seen.emplace(n, total);
  }
  size = vals.back();
  return true;
}

// Appends the text a node writes out; false for a shape that names no text or
// a text larger than the largest leaf.
template <class SplitFn>
bool flatwrite(Node* root, SplitFn split, std::string& out) {
  uint64_t size = 0;
  if (!flatsize(root, split, size) || size > NODE_LEAF_MOST) return false;
  out.reserve(out.size() + size);
  enum Op : uint8_t { VISIT, OPEN, CLOSE, LEAF };
  struct Task {
    Node* n;
    Op op;
  };
  std::vector<Task> work{{root, VISIT}};
  std::vector<size_t> starts;
  while (!work.empty()) {
    Task t = work.back();
    work.pop_back();
    switch (t.op) {
      case VISIT: {
        Split sp = split(t.n);
        if (sp.shape == Split::TEXT) {
          out.append(sp.text);
        } else if (split(sp.last).shape == Split::TEXT) {
          work.push_back({sp.last, LEAF});  // one entry for the whole last element
          work.push_back({sp.front, VISIT});
        } else {
          work.push_back({nullptr, CLOSE});
          work.push_back({sp.last, VISIT});
          work.push_back({nullptr, OPEN});
          work.push_back({sp.front, VISIT});
        }
        break;
      }
      case LEAF: {  // the front is written: its "]" gives way to this leaf element
        std::string_view e = split(t.n).text;
        out.pop_back();
        if (int b = cellback(e); b >= 0) {
          out.push_back(static_cast<char>(b));
        } else {
          out.append(e);
        }
        out.push_back(']');
        break;
      }
      case OPEN:  // the front is written: its "]" makes way for one more element
        out.pop_back();
        starts.push_back(out.size());
        break;
      case CLOSE: {
        size_t pos = starts.back();
        starts.pop_back();
        if (int b = cellat(out, pos); b >= 0) {
          out.resize(pos);
          out.push_back(static_cast<char>(b));
        }
        out.push_back(']');
        break;
      }
    }
  }
  return true;
}

}  // namespace

uint64_t shotsize(Node* root) {
  QASSERT(shotsane(root), "shotsane(p)");
  if (nodegetu(root)) return nodeview(root).size();
  uint64_t size = 0;
  flatsize(root, textsplit, size);
  return size;
}

bool shotflat(Node* root, std::string& out) {
  QASSERT(shotsane(root), "shotsane(p)");
  return flatwrite(root, textsplit, out);
}

bool shotrows(Node* g, std::string& out) { return flatwrite(g, listsplit, out); }

bool shotopen(Node* x, Node*& g) {
  if (nodegetu(x)) return false;
  Node* f = nodefunc(x);
  if (nodegetu(f) || !selfbyte(nodefunc(f), 'V')) return false;
  Node* xj = nodeargu(f);
  if (nodegetu(xj) || !selfbyte(nodefunc(xj), 'X') || !selfbyte(nodeargu(xj), 'J')) return false;
  g = nodeargu(x);
  return true;
}

Hand shotflap(Node* p) {
  QASSERT(shotsane(p), "shotsane(p)");
  if (nodegetu(p)) return Hand(p);
  std::string flat;
  if (!shotflat(p, flat)) return atomleaf('Z');
  Node* n = nodeglue({flat});
  return n ? Hand(n) : atomleaf('Z');
}

std::string_view shotraws(Node* leaf) {
  std::string_view v = nodeview(leaf);
  QASSERT(v.size() >= 2 && v.front() == '[', "shotsane(p)");
  return v.substr(1, v.size() - 2);
}

Hand shotmake(std::string_view raw) { return shotmake(raw, {}); }

Hand shotmake(std::string_view a, std::string_view b) {
  Node* n = nodeglue({"[", a, b, "]"});
  return n ? Hand(n) : atomleaf('Z');
}

Hand shotfrnt(Node* p) {
  QASSERT(!shotleaf(p), "!shotleaf(p)");
  if (!nodegetu(p)) return Hand(nodefunc(p));
  return nodeleaf(listinit(nodeview(p)));
}

Hand shotlast(Node* p) {
  QASSERT(!shotleaf(p), "!shotleaf(p)");
  if (!nodegetu(p)) return Hand(nodeargu(p));
  return nodeleaf(listlast(nodeview(p)));
}

size_t shotnext(std::string_view raw, size_t i) {
  if (raw[i] != '[') return i + 1;
  size_t deep = 0;
  for (size_t j = i; j < raw.size(); ++j) {
    if (raw[j] == '[') {
      ++deep;
    } else if (raw[j] == ']' && --deep == 0) {
      return j + 1;
    }
  }
  return i + 1;  // never closed: the byte alone
}

uint64_t shotnele(std::string_view raw) {
  uint64_t n = 0;
  for (size_t i = 0; i < raw.size(); i = shotnext(raw, i)) ++n;
  return n;
}

size_t shotsite(std::string_view raw, uint64_t k) {
  size_t i = 0;
  for (; k > 0 && i < raw.size(); --k) i = shotnext(raw, i);
  return i;
}

bool shotbals(std::string_view raw) {
  int64_t deep = 0;
  for (char c : raw) {
    if (c == '[') ++deep;
    else if (c == ']' && --deep < 0) return false;
  }
  return deep == 0;
}

int shotcomp(std::string_view a, std::string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string shotflip(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  // From the end: a "]" closes an element that is copied whole, from its "[".
  size_t end = raw.size();
  while (end > 0) {
    size_t start = end - 1;
    if (raw[start] == ']') {
      size_t deep = 0;
      for (size_t j = end; j-- > 0;) {
        if (raw[j] == ']') {
          ++deep;
        } else if (raw[j] == '[' && --deep == 0) {
          start = j;
          break;
        }
      }
    }
    out.append(raw.substr(start, end - start));
    end = start;
  }
  return out;
}

unsigned char shotunit(std::string_view flat) {
  if (flat.size() < 3 || flat[1] == ']') return '!';
  if (flat[1] != '[') return static_cast<unsigned char>(flat[1]);
  switch (flat[2]) {
    case 'p': return '\n';
    case 'q': return '[';
    case 'r': return ']';
    default: return '!';
  }
}

Hand shotlist(Node* root) {
  QASSERT(shotsane(root), "shotsane(p)");
  if (nodegetu(root)) return leaflist(nodeview(root));
  struct Task {
    Node* n;
    bool back;
  };
  std::vector<Task> work{{root, false}};
  std::vector<Hand> vals;
  std::unordered_map<Node*, Hand> seen;
  while (!work.empty()) {
    Task t = work.back();
    work.pop_back();
    Node* n = t.n;
    if (nodegetu(n)) {
      vals.push_back(leaflist(nodeview(n)));
      continue;
    }
    if (!t.back) {
      if (nodecount(n) > 1) {
        auto iter = seen.find(n);
        if (iter != seen.end()) {
          vals.push_back(iter->second);
          continue;
        }
      }
      work.push_back({n, true});
      work.push_back({nodeargu(n), false});
      work.push_back({nodefunc(n), false});
      continue;
    }
    Hand last = std::move(vals.back());
    vals.pop_back();
    vals.back() = pair(std::move(vals.back()), std::move(last));
    if (nodecount(n) > 1) seen.emplace(n, vals.back());
  }
  return std::move(vals.back());
}

Hand shotnest(Node* p) {
  Hand flat = shotflap(p);
  if (!shotsane(flat.n)) return flat;  // too large
  std::string_view t = nodeview(flat);
  size_t j = t.size() - 1;  // the closing "]"; t[j..] after the loop are the peeled bytes and "]"
  while (j > 1) {
    unsigned char c = static_cast<unsigned char>(t[j - 1]);
    if (c == '[' || c == ']' || cellbyte(c).empty()) break;
    --j;
  }
  if (j == t.size() - 1) return flat;
  static std::array<Hand*, 256> cells{};  // one leaf per byte's cell, shared by every nested form
  Hand acc = shotmake(t.substr(1, j - 1));
  for (size_t i = j; i + 1 < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (!cells[c]) cells[c] = new Hand(nodeleaf(cellbyte(c)));
    acc = acc(*cells[c]);
  }
  return acc;
}
