// Whole-program rewrites of definition bodies: quotation, pair patterns, binder
// lettering and leaf interning, the leaf pool, and name lists.
//
// Bodies can be nested hundreds of thousands of levels deep, so every walk keeps
// its pending nodes on an explicit stack. The pure rewrites walk a shared
// application (count above one) once and reuse its image; interning instead
// rebuilds every occurrence, so its result never shares an application.
#include "link/tran.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "driver/vlog.h"
#include "front/text.h"
#include "graph/atom.h"
#include "link/load.h"
#include "reduce/prnt.h"
#include "reduce/self.h"

namespace {

struct PoolHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Pool = std::unordered_map<std::string, Hand, PoolHash, std::equal_to<>>;

// The leaf pool lives until the process ends and is never destroyed, so no
// exit-time destructor races the node store.
Pool& poolget() {
  static Pool* pool = new Pool;
  return *pool;
}

bool leafis(Node* n, std::string_view text) { return nodegetu(n) && nodeview(n) == text; }

// A variable: a leaf whose text is one byte from "a" to "z".
bool leafvari(const Node* n) {
  const char* t = nodetext(n);
  return nodegetu(n) && t[0] >= 'a' && t[0] <= 'z' && t[1] == 0;
}

// The application of func to argu, or n itself when both parts came back unchanged.
Hand applkeep(Node* n, Hand func, Hand argu) {
  if (func.n == nodefunc(n) && argu.n == nodeargu(n)) return Hand(n);
  return nodeappl(std::move(func), std::move(argu));
}

// Rebuilds a tree bottom-up: `leaf` maps a leaf to its image, `appl` receives an
// application with the images of its function and argument part. The argument
// part is rewritten before the function part. With `share`, a shared
// application is rewritten once and its image reused for every occurrence.
template <bool share, class LeafFn, class ApplFn>
Hand treemaps(Node* root, LeafFn leaf, ApplFn appl) {
  struct Frame {
    Node* n;
    bool back;  // both parts are done; their images are on `done`
  };
  std::vector<Frame> work{{root, false}};
  std::vector<Hand> done;
  std::unordered_map<Node*, Hand> seen;  // images of shared applications
  while (!work.empty()) {
    Frame f = work.back();
    work.pop_back();
    Node* n = f.n;
    if (nodegetu(n)) {
      done.push_back(leaf(n));
      continue;
    }
    if (!f.back) {
      if (share && nodecount(n) > 1) {
        auto iter = seen.find(n);
        if (iter != seen.end()) {
          done.push_back(iter->second);
          continue;
        }
      }
      work.push_back({n, true});
      work.push_back({nodefunc(n), false});
      work.push_back({nodeargu(n), false});
      continue;
    }
    Hand func = std::move(done.back());
    done.pop_back();
    Hand argu = std::move(done.back());
    done.pop_back();
    Hand image = appl(n, std::move(func), std::move(argu));
    if (share && nodecount(n) > 1) seen.emplace(n, image);
    done.push_back(std::move(image));
  }
  return std::move(done.back());
}

// Calls fn on every node of the tree; a shared application and what lies below
// it are visited once.
template <class Fn>
void treewalk(Node* root, Fn fn) {
  std::vector<Node*> work{root};
  std::unordered_set<Node*> seen;
  while (!work.empty()) {
    Node* n = work.back();
    work.pop_back();
    if (!nodegetu(n) && nodecount(n) > 1 && !seen.insert(n).second) continue;
    fn(n);
    if (!nodegetu(n)) {
      work.push_back(nodeargu(n));
      work.push_back(nodefunc(n));
    }
  }
}

Hand keepleaf(Node* n) { return Hand(n); }

// The elements of a name list, in order.
std::vector<Node*> listelem(const Hand& list) {
  std::vector<Node*> out;
  for (Node* n = list.n; !nodegetu(n); n = nodeargu(n)) out.push_back(nodefunc(n));
  return out;
}

// The list of `elems` (already in order) in front of `tail`.
Hand listmake(const std::vector<Node*>& elems, size_t count, Hand tail) {
  for (size_t i = count; i-- > 0;) tail = nodeappl(Hand(elems[i]), std::move(tail));
  return tail;
}

}  // namespace

Hand tranquot(const Hand& body) {
  return treemaps<true>(body.n, keepleaf, [](Node* n, Hand func, Hand argu) {
    Node* g = nodefunc(n);
    if (nodegetu(g) && nodefrst(g) == '`') {
      // `x = V "[x]" x: the pair of the quoted text and the expression itself
      Hand text = nodeleaf("[" + prntexpr(Hand(nodeargu(n))) + "]");
      return atomleaf('V')(std::move(text), std::move(argu));
    }
    return applkeep(n, std::move(func), std::move(argu));
  });
}

Hand tranpair(const Hand& body) {
  return treemaps<true>(body.n, keepleaf, [](Node* n, Hand func, Hand argu) {
    Hand t = applkeep(n, std::move(func), std::move(argu));
    // A wing node (("{" H) V) M whose binder H is (a b), a and b names.
    Node* g = nodefunc(t.n);
    if (nodegetu(g)) return t;
    Node* h = nodefunc(g);
    if (nodegetu(h) || !leafis(nodefunc(h), "{")) return t;
    Node* pair = nodeargu(h);
    if (nodegetu(pair)) return t;
    Node* a = nodefunc(pair);
    Node* b = nodeargu(pair);
    if (!nodegetu(a) || !nodegetu(b)) return t;
    std::string_view btext = nodeview(b);
    if (!namesane(nodeview(a)) || !namesane(btext)) return t;
    // {(a b) V M = {b V ({a (b' K) ({b (b' H) M))
    Hand wing(nodefunc(h));
    Hand aleaf(a), bleaf(b);
    Hand key = nodeleaf(namekey(btext));
    Hand inner = wing(bleaf, key(atomleaf('H')), Hand(nodeargu(t.n)));
    inner = wing(std::move(aleaf), key(atomleaf('K')), std::move(inner));
    return wing(std::move(bleaf), Hand(nodeargu(g)), std::move(inner));
  });
}

bool trannams(const std::string& name, Hand body) {
  // Binder occurrences: a leaf beginning with "\\" or "{" applied to a leaf.
  std::set<std::string_view> named, vars;
  treewalk(body.n, [&](Node* n) {
    if (nodegetu(n)) return;
    Node* g = nodefunc(n);
    Node* r = nodeargu(n);
    if (!nodegetu(g) || !nodegetu(r)) return;
    unsigned char c = nodefrst(g);
    if (c != '\\' && c != '{') return;
    (leafvari(r) ? vars : named).insert(nodeview(r));
  });
  if (named.empty()) return true;
  vlogaddl("First " + name + ": " + prntexpr(body) + "\n");
  if (named.size() + vars.size() > 26) return false;

  Hand taken = trannone();
  for (std::string_view v : vars) taken = traninst(taken, nodeleaf(v));
  // Each named binder, in order, takes the first letter not yet taken.
  std::map<std::string_view, Hand> letter;
  char next = 'a';
  for (std::string_view text : named) {
    while (tranhave(taken, std::string_view(&next, 1))) ++next;
    const Hand& leaf = atomleaf(static_cast<unsigned char>(next));
    taken = traninst(taken, leaf);
    letter.emplace(text, leaf);
  }
  // Scope plays no part: every leaf with a binder's text takes its letter.
  Hand image = treemaps<true>(
      body.n,
      [&](Node* n) {
        auto iter = letter.find(nodeview(n));
        return iter == letter.end() ? Hand(n) : iter->second;
      },
      applkeep);
  oath.insert_or_assign(name, std::move(image));
  return true;
}

Hand tranintn(const Hand& tree) {
  Pool& pool = poolget();
  // A part shared by several parents is interned once: the cost follows the
  // distinct nodes, not the paths to them.
  return treemaps<true>(
      tree.n,
      [&](Node* n) {
        std::string_view text = nodeview(n);
        if (text.size() == 1) return atomleaf(static_cast<unsigned char>(text[0]));
        auto iter = pool.find(text);
        if (iter != pool.end()) return iter->second;
        Hand leaf(n);
        pool.emplace(std::string(text), leaf);
        return leaf;
      },
      [](Node*, Hand func, Hand argu) { return nodeappl(std::move(func), std::move(argu)); });
}

void tranempt() { poolget().clear(); }

std::vector<std::string_view> tranrefs(const Hand& body) {
  std::vector<std::string_view> out;
  treewalk(body.n, [&](Node* n) {
    if (!nodegetu(n)) return;
    const char* t = nodetext(n);
    unsigned char c = static_cast<unsigned char>(t[0]);
    if ((c >= 'a' && c <= 'z') || c == '_') {
      if (t[1] == 0 && c != '_') return;  // a variable
      size_t size = std::strlen(t);
      if (selfname(t, size)) out.emplace_back(t, size);
      return;
    }
    if (c == 0 || t[1] != 0 || c == '{' || c == '\\') return;
    if (selfname(t, 1)) out.emplace_back(t, 1);
  });
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// ---- name lists ----

Hand trannone() { return nodeleaf("()"); }

Hand tranlone(Hand leaf) { return nodeappl(std::move(leaf), trannone()); }

Hand tranunio(const Hand& a, const Hand& b) {
  std::vector<Node*> x = listelem(a), y = listelem(b), both;
  both.reserve(x.size() + y.size());
  size_t i = 0, j = 0;
  while (i < x.size() || j < y.size()) {
    if (j == y.size()) {
      both.push_back(x[i++]);
      continue;
    }
    if (i == x.size()) {
      both.push_back(y[j++]);
      continue;
    }
    std::string_view p = nodeview(x[i]), q = nodeview(y[j]);
    if (p < q) {
      both.push_back(x[i++]);
    } else if (q < p) {
      both.push_back(y[j++]);
    } else {
      both.push_back(x[i++]);
      ++j;
    }
  }
  return listmake(both, both.size(), trannone());
}

Hand traninst(const Hand& list, Hand leaf) {
  std::string_view text = nodeview(leaf);
  std::vector<Node*> front;
  Node* rest = list.n;
  for (; !nodegetu(rest); rest = nodeargu(rest)) {
    std::string_view here = nodeview(nodefunc(rest));
    if (here == text) return list;
    if (text < here) break;
    front.push_back(nodefunc(rest));
  }
  return listmake(front, front.size(), nodeappl(std::move(leaf), Hand(rest)));
}

bool tranhave(const Hand& list, std::string_view text) {
  for (Node* n = list.n; !nodegetu(n); n = nodeargu(n)) {
    std::string_view here = nodeview(nodefunc(n));
    if (here == text) return true;
    if (text < here) return false;
  }
  return false;
}

size_t tranlong(const Hand& list) {
  size_t count = 0;
  for (Node* n = list.n; !nodegetu(n); n = nodeargu(n)) ++count;
  return count;
}
