// The redex rules and substitution. A rewrite unwinds the current expression
// into its head and arguments and applies the first rule that fits the head:
//   builtin name         -> the builtin's implementation, given the application
//   "{" H V M            -> M with V for H once V is a value (else evaluate V first)
//   "\\" W B U           -> B with U for W
//   text, byte string, real applied to y -> unfolded into combinators
//   "]N" a               -> a becomes the remembered value of the constant N
//   defined name         -> its definition with the arguments put in
//   digit leaf y         -> "0" y = K y; otherwise V head-bit tail
#include "reduce/redx.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "builtins/bltn.h"
#include "graph/atom.h"
#include "link/load.h"
#include "reduce/self.h"
#include "values/bits.h"

namespace {

constexpr int kMaxArgs = 16;

inline uint32_t keybit(unsigned char c) { return (c >= 'a' && c <= 'z') ? uint32_t{1} << (c - 'a') : 0; }

struct SubsFrame {
  Node* t;
  uint32_t mask;
  unsigned char stage;
};

// Puts vals[c - 'a'] in place of every free variable c of `mask` in body. Only
// the paths that lead to such variables are rebuilt; everything else is shared.
Hand substall(Node* body, Node* const* vals, uint32_t mask) {
  if ((selfvars(body) & mask) == 0) return Hand(body);
  static std::vector<SubsFrame> work;
  static std::vector<Node*> done;  // each entry holds one count
  size_t base = work.size();
  size_t donebase = done.size();
  work.push_back({body, mask, 0});
  while (work.size() > base) {
    size_t i = work.size() - 1;
    SubsFrame f = work[i];
    Node* t = f.t;
    switch (f.stage) {
      case 0: {
        if ((selfvars(t) & f.mask) == 0 || nodelitr(t)) {
          nodeincr(t);
          done.push_back(t);
          work.pop_back();
          break;
        }
        if (nodegetu(t)) {
          Node* v = vals[nodefrst(t) - 'a'];
          nodeincr(v);
          done.push_back(v);
          work.pop_back();
          break;
        }
        char kind = selfkind(t);
        if (kind == 'u') {  // ("\\" W) B: W is not free in B here
          work[i].stage = 1;
          work.push_back({nodeargu(t), f.mask & ~keybit(nodefrst(nodeargu(nodefunc(t)))), 0});
        } else if (kind == 'i') {  // (("{" H) V) M: H binds in M only
          work[i].stage = 2;
          work.push_back({nodeargu(nodefunc(t)), f.mask, 0});
        } else {
          work[i].stage = 4;
          work.push_back({nodeargu(t), f.mask, 0});
        }
        break;
      }
      case 1: {
        Node* b = done.back();
        Node* g = nodefunc(t);
        nodeincr(g);
        done.back() = nodenewa(g, b);
        nodeincr(done.back());
        work.pop_back();
        break;
      }
      case 2: {
        work[i].stage = 3;
        Node* binder = nodeargu(nodefunc(nodefunc(t)));
        work.push_back({nodeargu(t), f.mask & ~keybit(nodefrst(binder)), 0});
        break;
      }
      case 3: {
        Node* m = done.back();
        done.pop_back();
        Node* v = done.back();
        Node* head = nodefunc(nodefunc(t));
        nodeincr(head);
        Node* wv = nodenewa(head, v);
        nodeincr(wv);
        done.back() = nodenewa(wv, m);
        nodeincr(done.back());
        work.pop_back();
        break;
      }
      case 4:
        work[i].stage = 5;
        work.push_back({nodefunc(t), f.mask, 0});
        break;
      case 5: {
        Node* g = done.back();
        done.pop_back();
        Node* x = done.back();
        done.back() = nodenewa(g, x);
        nodeincr(done.back());
        work.pop_back();
        break;
      }
    }
  }
  Node* result = done.back();
  done.pop_back();
  (void)donebase;
  return Hand::adopt(result);
}

[[noreturn]] void notbuilt(const char* what) {
  std::fflush(stdout);
  std::fprintf(stderr, "qel: applying %s is not available in this version\n", what);
  std::exit(128);
}

inline bool islambda(const Node* n) {
  if (nodegetu(n)) return false;
  const Node* g = nodefunc(n);
  if (nodegetu(g)) return false;
  const Node* h = nodefunc(g);
  return nodegetu(h) && nodetext(h)[0] == '\\' && nodetext(h)[1] == 0;
}

// The constant or definition rule for head text t.
Hand redxname(Loop& m, std::string_view t, Node* const* args, int argc) {
  auto iter = oath.find(t);
  QASSERT(iter != oath.end(), "iter!=oath.end()");
  Node* d = iter->second.n;
  if (argc > 0 || islambda(d)) {
    Node* vals[26] = {};
    uint32_t mask = 0;
    int used = 0;
    while (islambda(d)) {
      unsigned char key = nodefrst(nodeargu(nodefunc(d)));
      d = nodeargu(d);
      QASSERT(used < argc, "keys.begin()==keys.end()");
      uint32_t bit = keybit(key);
      QASSERT(bit != 0, "k>='a'&&k<='z'");
      if (!(mask & bit)) {  // a repeated binder keeps its first argument
        mask |= bit;
        vals[key - 'a'] = args[used];
      }
      ++used;
    }
    QASSERT(used == argc, "keys.begin()==keys.end()");
    return substall(d, vals, mask);
  }
  // A constant.
  if (selfdone(d)) return Hand(d);
  auto bite = bike.find(t);
  if (bite == bike.end()) {
    std::string name(t);
    bike[name] = 0;
    Hand body(d);
    return nodeleaf("]" + name)(std::move(body));
  }
  if (bite->second == 1) return Hand(d);
  (void)m;
  return nodeleaf(")" + std::string(t));
}

}  // namespace

Hand redxsubs(Hand body, Hand value, unsigned char key) {
  QASSERT(key >= 'a' && key <= 'z', "k>='a'&&k<='z'");
  Node* vals[26] = {};
  vals[key - 'a'] = value.n;
  return substall(body.n, vals, keybit(key));
}

void redxrewr(Loop& m) {
  Node* e = m.expr.n;
  QASSERT(selfarit(e) == 0, "selfarit(head)==0");
  // Unwind into head and arguments, first argument first.
  Node* args[kMaxArgs];
  int argc = 0;
  Node* head = e;
  while (!nodegetu(head) && !selflitr(head)) {
    QASSERT(argc < kMaxArgs, "selfarit(head)==0");
    args[argc++] = nodeargu(head);
    head = nodefunc(head);
  }
  for (int i = 0, j = argc - 1; i < j; ++i, --j) std::swap(args[i], args[j]);
  std::string_view t = nodeview(head);
  unsigned char first = t.empty() ? 0 : static_cast<unsigned char>(t[0]);

  if (first >= 'a' && first <= 'z') {
    if (const BltnRow* row = bltnfind(t)) {
      if (row->arity != argc) {  // a redefinition changed the arity the analysis saw
        m.expr = atomleaf('Z');
        return;
      }
      // The reducer holds one count per argument while the builtin runs.
      for (int i = 0; i < argc; ++i) nodeincr(args[i]);
      m.expr = row->func(std::move(m.expr));
      for (int i = 0; i < argc; ++i) nodedecr(args[i]);
      return;
    }
  }
  if (t.size() == 1 && first == '{') {
    Node* binder = args[0];
    Node* value = args[1];
    if (selfdone(value)) {
      Node* vals[26] = {};
      vals[nodefrst(binder) - 'a'] = value;
      QASSERT(keybit(nodefrst(binder)) != 0, "k>='a'&&k<='z'");
      m.expr = substall(args[2], vals, keybit(nodefrst(binder)));
      return;
    }
    Hand keep = std::move(m.expr);
    m.push(Kont::Bind, Hand(binder), Hand(args[2]));
    m.expr = Hand(value);
    return;
  }
  if (t.size() == 1 && first == '\\') {
    unsigned char key = nodefrst(args[0]);
    QASSERT(keybit(key) != 0, "k>='a'&&k<='z'");
    Node* vals[26] = {};
    vals[key - 'a'] = args[2];
    m.expr = substall(args[1], vals, keybit(key));
    return;
  }
  if (first < '0' || first > '9') {
    if (selflitr(head)) notbuilt("a text");
    if (first == '(') notbuilt("a byte string");
    if (first == ' ') notbuilt("a real");
    if (first == ']') {
      std::string name(t.substr(1));
      auto iter = oath.find(name);
      QASSERT(iter != oath.end(), "iter!=oath.end()");
      Hand a(args[0]);
      QASSERT(selfdone(a), "selfdone(a)");
      if (islambda(a.n)) a = atomleaf('I')(a);
      iter->second = a;
      auto bite = bike.find(name);
      QASSERT(bite != bike.end(), "bite!=bike.end()");
      QASSERT(bite->second == 0, "bite->second==0");
      bite->second = 1;
      m.expr = std::move(a);
      return;
    }
    if (first == ')') {  // a cycle marker applied to something: its constant needs itself
      m.cycle = std::string(t.substr(1));
      m.stop = true;
      return;
    }
    Hand result = redxname(m, t, args, argc);
    m.expr = std::move(result);
    return;
  }
  // A digit leaf applied to y: the list of its bits.
  if (t.size() == 1 && first == '0') {
    m.expr = atomleaf('K')(Hand(args[0]));
    return;
  }
  Hand bit = atomleaf(first == '0' ? 'K' : 'H');
  m.expr = atomleaf('V')(std::move(bit), bitsrest(Hand(head)));
}
