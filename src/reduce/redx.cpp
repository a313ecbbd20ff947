// The redex rules and substitution. A rewrite unwinds the current expression
// into its head and arguments and applies the first rule that fits the head:
//   builtin name         -> the builtin's implementation, given the application
//   "{" H V M            -> M with V for H once V is a value (else evaluate V first)
//   "\\" W B U           -> B with U for W
//   text applied to y    -> y (X J) (its list form); V front last for y "G"
//   byte string          -> "Z", the bit tree of its byte, or V front-part back-part
//   real applied to y    -> (the tree of its 64 bits) y
//   "]N" a               -> a becomes the remembered value of the constant N
//   defined name         -> its definition with the arguments put in
//   digit leaf y         -> "0" y = K y; otherwise V head-bit tail
//
// Speed: what a head leaf means (builtin row, definition, stock combinator) is
// looked up by text once and then kept in a small cache keyed by the node; the
// prelude's lazy combinators, while the program has not redefined them, are
// rewritten directly instead of through their definitions.
#include "reduce/redx.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <string>
#include <vector>

#include "builtins/bltn.h"
#include "driver/stat.h"
#include "front/prel.h"
#include "graph/atom.h"
#include "link/load.h"
#include "reduce/self.h"
#include "values/bits.h"
#include "values/crcl.h"
#include "values/shot.h"
#include "values/true.h"

// The arguments of a call for its Inst frames: one count on each value, and
// one hold per frame.
struct Envi {
  uint32_t refs;
  uint32_t mask;
  Node* vals[26];
  Envi* next;  // on the free list
};

namespace {

constexpr int kMaxArgs = REDX_ARGS;
constexpr int kSubsDepth = 256;  // deeper bodies are substituted with an explicit stack

inline uint32_t keybit(unsigned char c) { return (c >= 'a' && c <= 'z') ? uint32_t{1} << (c - 'a') : 0; }

// A new application holding one count, taking over one count of each part,
// which are analysed already; so it is analysed at once.
inline Node* applnew(Node* g, Node* x) {
  Node* a = nodenewa(g, x);
  a->head = 1;
  selfappl(a);
  return a;
}

// The same for a node rebuilt from the body node t by substituting closed
// values for the variables of `mask`, when the body is known to keep its
// facts under substitution (prepared calls): t's facts, less those variables.
inline Node* applmade(Node* g, Node* x, const Node* t, uint32_t mask, bool copy) {
  if (!copy) return applnew(g, x);
  Node* a = nodenewa(g, x);
  uint64_t h = t->head & ~(NODE_COUNT | (NODE_CACHE_MASK << NODE_CACHE_SHIFT));
  a->head = h | (uint64_t{selfvarq(t) & ~mask} << NODE_CACHE_SHIFT) | 1;
  return a;
}

inline Node* incr(Node* n) {
  nodeincr(n);
  return n;
}

// ---- substitution ----

struct SubsFrame {
  Node* t;
  uint32_t mask;
  unsigned char stage;
};

// The explicit-stack walk, for bodies deeper than the recursion bound.
Node* substdeep(Node* body, Node* const* vals, uint32_t mask, bool copy) {
  std::vector<SubsFrame> work{{body, mask, 0}};
  std::vector<Node*> done;  // each entry holds one count
  while (!work.empty()) {
    SubsFrame& f = work.back();
    Node* t = f.t;
    switch (f.stage) {
      case 0: {
        if ((selfvars(t) & f.mask) == 0 || nodelitr(t)) {
          done.push_back(incr(t));
          work.pop_back();
        } else if (nodegetu(t)) {
          done.push_back(incr(vals[nodefrst(t) - 'a']));
          work.pop_back();
        } else {
          char kind = selfkind(t);
          uint32_t m = f.mask;
          if (kind == 'u') {  // ("\\" W) B: W is bound in B
            f.stage = 1;
            work.push_back({nodeargu(t), m & ~keybit(nodefrst(nodeargu(nodefunc(t)))), 0});
          } else if (kind == 'i') {  // (("{" H) V) M: H binds in M only
            f.stage = 2;
            work.push_back({nodeargu(nodefunc(t)), m, 0});
          } else {
            f.stage = 4;
            work.push_back({nodeargu(t), m, 0});
          }
        }
        break;
      }
      case 1:
        done.back() = applmade(incr(nodefunc(t)), done.back(), t, f.mask, copy);
        work.pop_back();
        break;
      case 2: {
        f.stage = 3;
        uint32_t m = f.mask & ~keybit(nodefrst(nodeargu(nodefunc(nodefunc(t)))));
        work.push_back({nodeargu(t), m, 0});
        break;
      }
      case 3: {
        Node* body2 = done.back();
        done.pop_back();
        Node* wing = applmade(incr(nodefunc(nodefunc(t))), done.back(), nodefunc(t), f.mask, copy);
        done.back() = applmade(wing, body2, t, f.mask, copy);
        work.pop_back();
        break;
      }
      case 4:
        f.stage = 5;
        work.push_back({nodefunc(t), f.mask, 0});
        break;
      case 5: {
        Node* g = done.back();
        done.pop_back();
        done.back() = applmade(g, done.back(), t, f.mask, copy);
        work.pop_back();
        break;
      }
    }
  }
  return done.back();
}


Node* substrec(Node* t, Node* const* vals, uint32_t mask, int depth, bool copy);

// One part of a body: shared as it is unless a variable of `mask` is free in it.
inline Node* substkid(Node* t, Node* const* vals, uint32_t mask, int depth, bool copy) {
  if ((selfvarq(t) & mask) == 0) return incr(t);
  if (nodegetu(t)) return incr(vals[nodefrst(t) - 'a']);
  return substrec(t, vals, mask, depth, copy);
}

// Puts vals[c - 'a'] in place of every free variable c of `mask` in t, an
// application in which one of them is free, and answers the result with one
// count. Only the paths that lead to such variables are rebuilt; everything
// else is shared. All nodes of a body are analysed already.
Node* substrec(Node* t, Node* const* vals, uint32_t mask, int depth, bool copy) {
  if (depth > kSubsDepth) return substdeep(t, vals, mask, copy);
  switch (selfkind(t)) {
    case 'u': {
      Node* b = substkid(nodeargu(t), vals, mask & ~keybit(nodefrst(nodeargu(nodefunc(t)))), depth + 1, copy);
      return applmade(incr(nodefunc(t)), b, t, mask, copy);
    }
    case 'i': {
      Node* g = nodefunc(t);
      Node* v = substkid(nodeargu(g), vals, mask, depth + 1, copy);
      Node* m = substkid(nodeargu(t), vals, mask & ~keybit(nodefrst(nodeargu(nodefunc(g)))), depth + 1, copy);
      return applmade(applmade(incr(nodefunc(g)), v, g, mask, copy), m, t, mask, copy);
    }
    default: {
      Node* x = substkid(nodeargu(t), vals, mask, depth + 1, copy);
      Node* g = substkid(nodefunc(t), vals, mask, depth + 1, copy);
      return applmade(g, x, t, mask, copy);
    }
  }
}

Hand substall(Node* body, Node* const* vals, uint32_t mask) {
  selfsure(body);
  return Hand::adopt(substkid(body, vals, mask, 0, false));
}


// ---- what a head leaf means ----

struct HeadInfo {
  Node* key;             // the head leaf, pinned by one count while cached
  const BltnRow* bltn;   // its builtin row, if any
  Hand* defn;            // its entry in oath, if any
  unsigned char stock;   // the combinator byte when it is still the prelude's own, else 0
  const BltnRow* wrap;   // for a definition that only passes its parameters on to a
  Node* wrapleaf;        // builtin ("[+]\\q\\r\\plus q r"): that builtin and its leaf
  signed char prep;      // a definition's call plan: 0 not made yet, 1 made, -1 none
  unsigned char cut;     // with a plan: how many arguments of the body's root spine become frames
  unsigned char direct;  // with a plan: the arguments of the call left after the frames, when
                         // it is headed by a name and each is a parameter or a closed value
};

constexpr size_t kHeadSlots = 4096;
HeadInfo headslot[kHeadSlots];

// The prelude's lazy combinators that are rewritten directly (stockrewr).
bool stockable(unsigned char c) {
  switch (c) {
    case 'B': case 'C': case 'H': case 'I': case 'J': case 'K':
    case 'N': case 'T': case 'V': case 'Z': case '&': case '|':
      return true;
    default:
      return false;
  }
}

// Recognises a definition \\k1 .. \\kn b k1 .. kn where b is a builtin of arity n
// that the analysis also sees with arity n: applying it is calling b directly.
void wrapfind(HeadInfo& h) {
  Node* d = h.defn->n;
  unsigned char keys[kMaxArgs];
  int n = 0;
  while (selflamb(d) && n < kMaxArgs) {
    keys[n++] = nodefrst(nodeargu(nodefunc(d)));
    d = nodeargu(d);
  }
  if (n == 0) return;
  for (int i = n - 1; i >= 0; --i) {
    if (nodegetu(d)) return;
    Node* v = nodeargu(d);
    if (!nodegetu(v) || nodetext(v)[0] != keys[i] || nodetext(v)[1] != 0 || !keybit(keys[i])) return;
    d = nodefunc(d);
  }
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (keys[i] == keys[j]) return;
  if (!nodegetu(d)) return;
  std::string_view name = nodeview(d);
  if (name.empty() || name[0] < 'a' || name[0] > 'z') return;
  const BltnRow* row = bltnfind(name);
  if (!row || row->arity != n || selfarit(d) != n) return;
  h.wrap = row;
  h.wrapleaf = d;
}

HeadInfo& headinfo(Node* head) {
  size_t slot = (reinterpret_cast<uintptr_t>(head) >> 3) * 0x9E3779B97F4A7C15ull >> 52;
  HeadInfo& h = headslot[slot];
  if (h.key == head) return h;
  if (h.key) nodedecr(h.key);
  h.key = incr(head);
  std::string_view t = nodeview(head);
  unsigned char first = t.empty() ? 0 : static_cast<unsigned char>(t[0]);
  h.bltn = (first >= 'a' && first <= 'z') ? bltnfind(t) : nullptr;
  auto iter = oath.find(t);
  h.defn = iter == oath.end() ? nullptr : &iter->second;
  h.stock = 0;
  if (t.size() == 1 && stockable(first) && h.defn && prelsame(t, h.defn->n)) h.stock = first;
  h.wrap = nullptr;
  h.wrapleaf = nullptr;
  h.prep = 0;
  h.cut = 0;
  h.direct = 0;
  if (h.defn) wrapfind(h);
  return h;
}

// ---- the arguments of a call, kept for its Inst frames ----

Envi* envispare = nullptr;  // released records, reused: no allocation per call

Envi* envimake(Node* const* vals, uint32_t mask) {
  Envi* e = envispare;
  if (e) envispare = e->next;
  else e = new Envi;
  e->refs = 0;
  e->mask = mask;
  for (uint32_t bits = mask; bits; bits &= bits - 1) {
    int i = __builtin_ctz(bits);
    e->vals[i] = incr(vals[i]);
  }
  return e;
}

// ---- prepared calls ----
//
// A call of a defined name substitutes its arguments into the body. When no
// parameter stands in function position in the body (and none is the argument
// of a text), every node that substitution rebuilds keeps the arity and work
// facts of the body node it replaces, and its variables are the body node's
// less the parameters: they are copied instead of analysed anew. And the
// arguments on the body's root spine that the loop would at once take off
// into frames (the spine above the first part whose arity is not negative)
// go to frames directly: those spine nodes are never built.

// Makes the plan of a definition whose body (inside its lambdas) is `body`
// and whose parameters are `mask`.
void prepmake(HeadInfo& h, Node* body, uint32_t mask) {
  h.prep = 1;
  selfsure(body);
  std::vector<Node*> work{body};
  while (!work.empty() && h.prep > 0) {
    Node* t = work.back();
    work.pop_back();
    if (nodegetu(t) || (selfvarq(t) & mask) == 0) continue;
    Node* g = nodefunc(t);
    if ((nodegetu(g) && (selfvarq(g) & mask)) || nodelitr(g)) h.prep = -1;
    work.push_back(g);
    work.push_back(nodeargu(t));
  }
  h.cut = 0;
  if (h.prep < 0) return;
  Node* t = body;
  for (; !nodegetu(t) && selfarit(t) < 0 && h.cut < 255; t = nodefunc(t)) ++h.cut;
  // What is left is a call the loop would rewrite at once when its head is a
  // name and its arguments are values: arguments that are parameters or
  // closed values make it one, whatever the call's arguments.
  if (selfarit(t) != 0 || selflitr(t)) return;
  int k = 0;
  for (; !nodegetu(t); t = nodefunc(t), ++k) {
    Node* a = nodeargu(t);
    bool param = nodegetu(a) && (selfvarq(a) & mask);
    if (k == kMaxArgs || selflitr(t) || !(param || ((selfvarq(a) & mask) == 0 && selfdone(a)))) return;
  }
  if (k > 0 && selfname(nodetext(t), nodeview(t).size()) && !selfnatb(nodefrst(t))) h.direct = static_cast<unsigned char>(k);
}

// The value of the call of `head` on argc values, first argument first, when
// head is a builtin, or a builtin's wrapper, that answers from its arguments
// alone: made at once, with one count. Null when it is neither.
Node* headfast(Node* head, Node* const* args, int argc) {
  const HeadInfo& h = headinfo(head);
  if (h.bltn) {
    if (h.bltn->arity != argc || !h.bltn->fast) return nullptr;
    statrule(Rule::Builtin);
    return h.bltn->fast(args).release();
  }
  if (h.stock || !h.wrap || !h.wrap->fast) return nullptr;
  statrule(Rule::Definition);
  statrule(Rule::Builtin);
  return h.wrap->fast(args).release();
}

// The call left after the frames, made without building it when its head is
// a builtin or a builtin's wrapper that answers from its arguments alone;
// false to build it.
bool prepfast(Loop& m, Node* t, int argc, Node* const* vals, uint32_t mask) {
  Node* args[kMaxArgs];
  for (int i = argc - 1; i >= 0; --i, t = nodefunc(t)) {
    Node* a = nodeargu(t);
    args[i] = (selfvarq(a) & mask) ? vals[nodefrst(a) - 'a'] : a;
  }
  Node* made = headfast(t, args, argc);
  if (!made) return false;
  m.expr = Hand::adopt(made);
  return true;
}

// Whether t, a part of a body, is a call that the loop would at once gather
// (loopgath): a saturated call of a name that is not native, with some
// argument still to evaluate. Then spine holds its arguments, last first, and
// head its head; answers their count, or -1.
int gathspine(Node* t, Node** spine, Node*& head) {
  if (nodegetu(t) || selfarit(t) != 0 || !selfneed(t)) return -1;
  int argc = 0;
  head = t;
  while (!nodegetu(head)) {
    if (argc == REDX_ARGS || selflitr(head)) return -1;
    spine[argc++] = nodeargu(head);
    head = nodefunc(head);
  }
  unsigned char first = nodefrst(head);
  if (selfnatb(first) || ((first == '\\' || first == '{') && nodetext(head)[1] == 0)) return -1;
  return argc;
}

// An argument t of a call gathered from a body, with the call's arguments
// (vals, mask) put in: when it is a saturated call of a builtin, or of a
// builtin's wrapper, that answers from its arguments alone, and each of its
// arguments is a parameter or a closed value, the value that rewriting the
// substituted argument gives, made at once without building it; else null.
Node* gathfast(Node* t, Node* const* vals, uint32_t mask) {
  if (nodegetu(t) || selfarit(t) != 0) return nullptr;
  Node* args[kMaxArgs];
  int argc = 0;
  Node* head = t;
  while (!nodegetu(head)) {
    if (argc == kMaxArgs || selflitr(head)) return nullptr;
    Node* a = nodeargu(head);
    uint32_t vars = selfvarq(a) & mask;
    if (vars && !nodegetu(a)) return nullptr;
    Node* v = vars ? vals[nodefrst(a) - 'a'] : a;
    if (!selfdone(v)) return nullptr;
    args[argc++] = v;
    head = nodefunc(head);
  }
  if (selflitr(head)) return nullptr;
  // the heads that redxcall rewrites before it asks what a name means
  unsigned char first = nodefrst(head);
  if ((first >= '0' && first <= '9') || first == '(' || first == ' ' || first == ']' || first == ')') return nullptr;
  std::reverse(args, args + argc);
  return headfast(head, args, argc);
}

// Gathers the call of gathspine into a Call frame, its arguments made from
// the body with vals for the parameters of mask. From the first argument on,
// up to the first that is not a value, each that gathfast can make is made at
// once, as the loop would evaluate it next; the rest are substituted.
void gathcall(Loop& m, Node* head, Node* const* spine, int argc, Node* const* vals, uint32_t mask) {
  uint32_t base = static_cast<uint32_t>(m.slots.size());
  int next = -1;
  for (int i = argc - 1; i >= 0; --i) {
    Node* a = next < 0 && redxgath ? gathfast(spine[i], vals, mask) : nullptr;
    if (!a) a = substkid(spine[i], vals, mask, 0, true);
    m.slots.push_back(a);
    if (next < 0 && !selfdone(a)) next = argc - 1 - i;
  }
  // Every argument a value already: the frame takes its last one back at once.
  if (next < 0) next = argc - 1;
  m.kont.push_back(Frame{Kont::Call, static_cast<uint16_t>(argc), static_cast<uint16_t>(next), base, incr(head),
                         nullptr, nullptr});
  m.expr = Hand(m.slots[base + next]);
}

// Binds the arguments of a call to the parameters of the definition d: vals
// gets the argument of each parameter letter and mask their set. Answers the
// body under the parameters.
Node* bindargs(Node* d, Node* const* args, int argc, Node** vals, uint32_t& mask) {
  mask = 0;
  int used = 0;
  while (selflamb(d)) {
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
  return d;
}

// A call of the definition d of `info` with its arguments, through its plan.
void prepcall(Loop& m, HeadInfo& info, Node* d, Node* const* args, int argc) {
  Node* vals[26];
  uint32_t mask;
  d = bindargs(d, args, argc, vals, mask);
  if (info.prep == 0) prepmake(info, d, mask);
  selfsure(d);
  if (info.prep < 0) {
    m.expr = Hand::adopt(substkid(d, vals, mask, 0, false));
    return;
  }
  Envi* env = nullptr;
  for (int i = 0; i < info.cut; ++i) {
    Node* a = nodeargu(d);
    if (!nodegetu(a) && (selfvarq(a) & mask)) {  // made only if some rule reads it
      if (!env) env = envimake(vals, mask);
      ++env->refs;
      m.kont.push_back(Frame{Kont::Inst, 0, 0, 0, incr(a), nullptr, env});
    } else {
      m.kont.push_back(Frame{Kont::Argu, 0, 0, 0, substkid(a, vals, mask, 0, true), nullptr, nullptr});
    }
    d = nodefunc(d);
  }
  if (info.direct && !redxslow && prepfast(m, d, info.direct, vals, mask)) return;
  if (redxgath && !redxslow && m.ownt) {  // a call the loop would gather at once
    Node* spine[REDX_ARGS];
    Node* head = nullptr;
    int argc = gathspine(d, spine, head);
    if (argc >= 0) {
      gathcall(m, head, spine, argc, vals, mask);
      return;
    }
  }
  m.expr = Hand::adopt(substkid(d, vals, mask, 0, true));
}

// Whether the direct rule of c reads its argument i: the dropped ones of
// frames need never be made.
bool stockuses(unsigned char c, int i) {
  switch (c) {
    case 'K': return i == 0;
    case 'H': case 'N': case 'Z': return false;
    default: return true;
  }
}

// What a one-byte head is as a stock combinator depends on its byte alone:
// remembered per byte until `oath` changes (0 not yet, 1 none).
unsigned char stockmemo[256];

unsigned char stockof(Node* head) {
  if (nodetext(head)[1] != 0) return headinfo(head).stock;
  unsigned char& s = stockmemo[nodefrst(head)];
  if (s == 0) s = headinfo(head).stock ? headinfo(head).stock : 1;
  return s == 1 ? 0 : s;
}

// The direct rules of the stock combinators; args are borrowed.
Hand stockrewr(unsigned char c, Node* const* a) {
  switch (c) {
    case 'B': return Hand(a[0])(Hand(a[1])(Hand(a[2])));             // B a b c = a (b c)
    case 'C': return Hand(a[0])(Hand(a[2]), Hand(a[1]));             // C a b c = a c b
    case 'H': return atomleaf('I');                                  // H a = I
    case 'I': return Hand(a[0]);                                     // I a = a
    case 'J': return atomleaf('V')(Hand(a[0]), Hand(a[1]));          // J a b c = V a b
    case 'K': return Hand(a[0]);                                     // K a b = a
    case 'N': return atomleaf('K');                                  // N a = K
    case 'T': return Hand(a[1])(Hand(a[0]));                         // T a b = b a
    case 'V': return Hand(a[2])(Hand(a[0]), Hand(a[1]));             // V a b c = c a b
    case 'Z': return atomleaf('Z');                                  // Z a = Z
    case '&': return Hand(a[0])(Hand(a[1]), atomleaf('H'));          // & q r = q r H
    case '|': return Hand(a[0])(atomleaf('K'), Hand(a[1]));          // | q r = q K r
  }
  failredv("redxstck");
}

// A defined name or constant t, whose oath entry is d.
Hand redxname(std::string_view t, Node* d, Node* const* args, int argc) {
  if (argc > 0 || selflamb(d)) {
    statrule(t.size() == 1 && selfnatb(static_cast<unsigned char>(t[0])) ? Rule::Native : Rule::Definition);
    Node* vals[26];
    uint32_t mask;
    d = bindargs(d, args, argc, vals, mask);
    return substall(d, vals, mask);
  }
  // A constant: evaluated once under a memo marker, or at every use when unshared.
  statrule(Rule::Constant);
  if (selfdone(d)) return Hand(d);
  auto bite = bike.find(t);
  if (bite == bike.end()) {
    std::string name(t);
    bike[name] = 0;
    return nodeleaf("]" + name)(Hand(d));
  }
  if (bite->second == 1) return Hand(d);
  return nodeleaf(")" + std::string(t));
}

// "]N" a: a is the value of the constant N from now on.
Hand redxmemo(std::string_view t, Node* arg) {
  std::string name(t.substr(1));
  auto iter = oath.find(name);
  QASSERT(iter != oath.end(), "iter!=oath.end()");
  Hand a(arg);
  QASSERT(selfdone(a), "selfdone(a)");
  if (selflamb(a.n)) a = atomleaf('I')(a);
  iter->second = a;
  auto bite = bike.find(name);
  QASSERT(bite != bike.end(), "bite!=bike.end()");
  QASSERT(bite->second == 0, "bite->second==0");
  bite->second = 1;
  return a;
}

// head applied to the arguments in order.
Hand applmake(Node* head, Node* const* args, int argc) {
  Hand appl(head);
  for (int i = 0; i < argc; ++i) appl = nodeappl(std::move(appl), Hand(args[i]));
  return appl;
}

// Runs a builtin on its application. While it runs, the reducer holds one
// count of each argument: its own list's, when the arguments were gathered
// (held), or one taken here.
Hand bltncall(const BltnRow* row, Hand appl, Node* const* args, int argc, bool held) {
  if (!held)
    for (int i = 0; i < argc; ++i) nodeincr(args[i]);
  Hand result = row->func(std::move(appl));
  if (!held)
    for (int i = 0; i < argc; ++i) nodedecr(args[i]);
  return result;
}

// A text applied to y. The empty text gives y (X J) K; a y starting with "G" takes
// the text apart into V front last; any other y gets y (X J) and the list form.
Hand textunfold(Node* head, Node* y) {
  Hand xj = atomleaf('X')(atomleaf('J'));
  if (shotleaf(head)) return Hand(y)(std::move(xj), atomleaf('K'));
  if (nodefrst(y) == 'G') return atomleaf('V')(shotfrnt(head), shotlast(head));
  // The list form takes a few cells per byte: refuse one that memory could never hold.
  if (!nodefits(shotsize(head), 2 * sizeof(Appl))) return atomleaf('Z');
  return Hand(y)(std::move(xj), shotlist(head));
}

// A byte string applied to anything: "Z" when empty, the bit tree of its byte
// when it has one, else V (front part) (back part).
Hand postunfold(Node* head) {
  size_t size = crclload(head).size();
  if (size == 0) return atomleaf('Z');
  if (size == 1) return crcltree(static_cast<unsigned char>(crclload(head)[0]));
  return atomleaf('V')(crclfrnt(head), crclback(head));
}

}  // namespace

bool redxslow = false;
bool redxprep = true;
bool redxgath = true;

namespace {

// "I" takes the Inst frame on top: its part becomes the expression, which the
// loop would at once take apart into a gathered call (gathspine). Then the
// call is gathered straight from the body part, without building its spine.
// False, with nothing done, for any other part.
bool instcall(Loop& m) {
  Frame& f = m.kont.back();
  Node* t = f.part;
  Node* spine[REDX_ARGS];
  Node* head = nullptr;
  int argc = gathspine(t, spine, head);
  if (argc < 0) return false;
  Envi* e = f.envi;
  m.kont.pop_back();
  gathcall(m, head, spine, argc, e->vals, e->mask);
  nodedecr(t);
  redxenvd(e);
  return true;
}

}  // namespace

void redxinst(Frame& f) {
  QASSERT(f.kind == Kont::Inst, "f.kind==Kont::Inst");
  Envi* e = f.envi;
  Node* made = substkid(f.part, e->vals, e->mask, 0, true);
  nodedecr(f.part);
  f.kind = Kont::Argu;
  f.part = made;
  f.envi = nullptr;
  redxenvd(e);
}

void redxenvd(Envi* e) {
  QASSERT(e->refs > 0, "e->refs>0");
  if (--e->refs) return;
  for (uint32_t bits = e->mask; bits; bits &= bits - 1) nodedecr(e->vals[__builtin_ctz(bits)]);
#ifdef QEL_PLAIN_ALLOC
  delete e;
#else
  e->next = envispare;
  envispare = e;
#endif
}

void redxflsh() {
  std::fill(std::begin(stockmemo), std::end(stockmemo), 0);
  for (HeadInfo& h : headslot) {
    if (h.key) nodedecr(h.key);
    h = HeadInfo{};
  }
}

bool redxtake(Loop& m) {
  if (redxslow) return false;
  Node* e = m.expr.n;
  int n = selfarit(e);
  size_t top = m.kont.size();
  if (n <= 0 || static_cast<size_t>(n) > top) return false;
  Node* spine[kMaxArgs];
  int count = 0;
  Node* head = e;
  while (!nodegetu(head)) {
    if (count + n >= kMaxArgs || selflitr(head)) return false;
    spine[count++] = nodeargu(head);
    head = nodefunc(head);
  }
  if (!selfnatb(nodefrst(head))) return false;
  for (int i = 0; i < n; ++i)
    if (!loopargu(m.kont[top - 1 - i].kind)) return false;
  unsigned char stock = stockof(head);
  if (!stock) return false;
  if (stock == 'I' && count == 0 && m.kont.back().kind == Kont::Inst && instcall(m)) {
    statrule(Rule::Native);
    return true;
  }
  Node* args[kMaxArgs];
  int argc = 0;
  while (count > 0) args[argc++] = spine[--count];
  for (int i = 0; i < n; ++i) {
    Frame& f = m.kont[top - 1 - i];
    if (f.kind == Kont::Inst && stockuses(stock, argc)) redxinst(f);
    args[argc++] = f.kind == Kont::Inst ? nullptr : f.part;
  }
  statrule(Rule::Native);
  Hand result = stockrewr(stock, args);
  for (int i = 0; i < n; ++i) {
    Frame& f = m.kont.back();
    nodedecr(f.part);
    if (f.envi) redxenvd(f.envi);
    m.kont.pop_back();
  }
  m.expr = std::move(result);
  return true;
}

Hand redxsubs(Hand body, Hand value, unsigned char key) {
  QASSERT(key >= 'a' && key <= 'z', "k>='a'&&k<='z'");
  Node* vals[26];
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
    QASSERT(argc < kMaxArgs, "argc<REDX_ARGS");
    args[argc++] = nodeargu(head);
    head = nodefunc(head);
  }
  for (int i = 0, j = argc - 1; i < j; ++i, --j) std::swap(args[i], args[j]);
  redxcall(m, head, args, argc, false);
}

void redxcall(Loop& m, Node* head, Node* const* args, int argc, bool held) {
  if (selflitr(head)) {
    statrule(Rule::Unfold);
    m.expr = textunfold(head, args[0]);
    return;
  }
  unsigned char first = nodefrst(head);

  if (first >= '0' && first <= '9') {  // a digit leaf applied to y: the list of its bits
    statrule(Rule::Unfold);
    if (first == '0' && nodetext(head)[1] == 0) {
      m.expr = atomleaf('K')(Hand(args[0]));
      return;
    }
    Hand bit = atomleaf(first == '0' ? 'K' : 'H');
    m.expr = atomleaf('V')(std::move(bit), bitsrest(Hand(head)));
    return;
  }
  switch (first) {
    case '(':
      statrule(Rule::Unfold);
      m.expr = postunfold(head);
      return;
    case ' ':
      statrule(Rule::Unfold);
      m.expr = truetree(truepatt(truegetd(head)))(Hand(args[0]));
      return;
    case ']':
      statrule(Rule::Constant);
      m.expr = redxmemo(nodeview(head), args[0]);
      return;
    case ')':  // a cycle marker applied to something: its constant needs itself
      m.cycle = std::string(nodeview(head).substr(1));
      m.stop = true;
      return;
  }

  HeadInfo& info = headinfo(head);
  if (info.bltn) {
    statrule(Rule::Builtin);
    if (info.bltn->arity != argc) {  // a redefinition changed the arity the analysis saw
      m.expr = atomleaf('Z');
      return;
    }
    if (info.bltn->fast && !redxslow) {
      Hand keep = std::move(m.expr);
      m.expr = info.bltn->fast(args);
      return;
    }
    m.expr = bltncall(info.bltn, held ? applmake(head, args, argc) : std::move(m.expr), args, argc, held);
    return;
  }
  if (info.stock && !redxslow) {
    statrule(Rule::Native);
    m.expr = stockrewr(info.stock, args);
    return;
  }
  if (info.wrap && !redxslow) {
    statrule(Rule::Definition);
    statrule(Rule::Builtin);
    if (info.wrap->fast) {
      Hand keep = std::move(m.expr);
      m.expr = info.wrap->fast(args);
      return;
    }
    // The builtin's own application holds the arguments from here on, so the
    // wrapper's is let go first: the arguments carry the counts they would
    // after an ordinary rewrite.
    Hand call = applmake(info.wrapleaf, args, argc);
    { Hand done = std::move(m.expr); }
    m.expr = bltncall(info.wrap, std::move(call), args, argc, held);
    return;
  }
  bool single = nodetext(head)[1] == 0;
  if (single && first == '{') {
    Node* binder = args[0];
    Node* value = args[1];
    uint32_t bit = keybit(nodefrst(binder));
    QASSERT(bit != 0, "k>='a'&&k<='z'");
    if (selfdone(value)) {
      statrule(Rule::Wing);
      Node* vals[26];
      vals[nodefrst(binder) - 'a'] = value;
      m.expr = substall(args[2], vals, bit);
      return;
    }
    Hand keep = std::move(m.expr);
    m.push(Kont::Bind, Hand(binder), Hand(args[2]));
    m.expr = Hand(value);
    return;
  }
  if (single && first == '\\') {
    statrule(Rule::Lambda);
    unsigned char key = nodefrst(args[0]);
    QASSERT(keybit(key) != 0, "k>='a'&&k<='z'");
    Node* vals[26];
    vals[key - 'a'] = args[2];
    m.expr = substall(args[1], vals, keybit(key));
    return;
  }
  QASSERT(info.defn != nullptr, "iter!=oath.end()");
  if (argc > 0 && redxprep && selflamb(info.defn->n)) {
    statrule(single && selfnatb(first) ? Rule::Native : Rule::Definition);
    prepcall(m, info, info.defn->n, args, argc);
    return;
  }
  m.expr = redxname(nodeview(head), info.defn->n, args, argc);
}
