// The graph store: reference-counted nodes and the handles through which all
// other code holds them. A node is a text leaf (header, then its bytes and a
// terminating zero) or an application (header, then function and argument part).
//
// Header word, from bit 0 up: count (30 bits), cache (26), arity field (6),
// mark (1), leaf bit (1). The cache holds a digit or "[" leaf's byte length, or
// the variable set of analysis; the arity field holds arity + 52; bits 56 to 62
// all clear mean "not analysed yet", exactly 64 there marks a text literal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "driver/fail.h"

struct Node {
  uint64_t head;
};

constexpr uint64_t NODE_COUNT = (uint64_t{1} << 30) - 1;
constexpr int NODE_CACHE_SHIFT = 30;
constexpr uint64_t NODE_CACHE_MASK = (uint64_t{1} << 26) - 1;
constexpr int NODE_ARITY_SHIFT = 56;
constexpr uint64_t NODE_ARITY_MASK = 63;
constexpr uint64_t NODE_MARK = uint64_t{1} << 62;
constexpr uint64_t NODE_LEAF = uint64_t{1} << 63;
constexpr uint64_t NODE_FACTS = uint64_t{127} << NODE_ARITY_SHIFT;  // bits 56 to 62
constexpr uint64_t NODE_LITERAL = uint64_t{64} << NODE_ARITY_SHIFT;
constexpr uint32_t NODE_CACHE_FULL = (uint32_t{1} << 26) - 1;

struct Appl {
  uint64_t head;
  Node* func;
  Node* argu;
};
static_assert(sizeof(Appl) == 24, "an application is a header and two references");

// ---- raw node access (no counting) ----

inline bool nodegetu(const Node* n) { return n->head & NODE_LEAF; }
inline Node* nodefunc(const Node* n) { return reinterpret_cast<const Appl*>(n)->func; }
inline Node* nodeargu(const Node* n) { return reinterpret_cast<const Appl*>(n)->argu; }
// The leaf's bytes; the empty text for an application.
inline const char* nodetext(const Node* n) {
  return nodegetu(n) ? reinterpret_cast<const char*>(n + 1) : "";
}
inline unsigned char nodefrst(const Node* n) { return static_cast<unsigned char>(*nodetext(n)); }

inline uint32_t nodecach(const Node* n) { return (n->head >> NODE_CACHE_SHIFT) & NODE_CACHE_MASK; }
inline void nodesetc(Node* n, uint64_t s) {
  QASSERT(s < (uint64_t{1} << 26), "s<(1<<26)");
  n->head = (n->head & ~(NODE_CACHE_MASK << NODE_CACHE_SHIFT)) | (s << NODE_CACHE_SHIFT);
}
inline bool nodedone(const Node* n) { return n->head & NODE_FACTS; }  // analysed already
inline bool nodelitr(const Node* n) { return (n->head & NODE_FACTS) == NODE_LITERAL; }
// The stored arity field minus 52 (no analysis is run here).
inline int nodearit(const Node* n) {
  return static_cast<int>((n->head >> NODE_ARITY_SHIFT) & NODE_ARITY_MASK) - 52;
}
void nodeseta(Node* n, int arity);
inline bool nodemark(const Node* n) { return (n->head & NODE_MARK) && !nodelitr(n); }
inline void nodesetm(Node* n) { n->head |= NODE_MARK; }
inline void nodeclrm(Node* n) { n->head &= ~NODE_MARK; }
inline uint32_t nodecount(const Node* n) { return n->head & NODE_COUNT; }

// The leaf text per its form (real, "[" text, byte string, digits, name); fills
// the length cache of digit and "[" leaves on first use. Empty for applications.
std::string_view nodeview(Node* n);

// Counting. Adding past 2^30 - 1 and dropping below 0 stop with "u->n".
inline void nodeincr(Node* n) {
  QASSERT(((n->head + 1) & NODE_COUNT) != 0, "u->n");
  ++n->head;
}
void nodefree(Node* n);  // frees a node whose count reached 0, and what it alone held
inline void nodedecr(Node* n) {
  QASSERT((n->head & NODE_COUNT) != 0, "u->n");
  if ((--n->head & NODE_COUNT) == 0) nodefree(n);
}

// New nodes, count 0. An application takes over one count on each part from the caller.
Node* nodenewl(const char* text, size_t size);
Node* nodenewa(Node* func, Node* argu);
// A new leaf (count 0) with room for `size` bytes of text that the caller writes
// before anything reads it, then closes with nodesetl: the way to build a long
// text in place instead of copying it in.
Node* nodemakl(size_t size);
// Ends the text of a leaf from nodemakl after `size` bytes (at most its room).
void nodesetl(Node* n, size_t size);

// ---- handles ----

// A counted reference. Never null while in use; a moved-from handle is empty
// and may only be destroyed or assigned to.
struct Hand {
  Node* n;

  Hand();  // the empty leaf
  explicit Hand(Node* p) : n(p) {
    QASSERT(p != nullptr, "_");
    nodeincr(p);
  }
  Hand(const Hand& h) : n(h.n) {
    QASSERT(n != nullptr, "q.n");
    nodeincr(n);
  }
  Hand(Hand&& h) noexcept : n(h.n) { h.n = nullptr; }
  Hand& operator=(const Hand& h) {
    QASSERT(h.n != nullptr, "r.n");
    if (n != h.n) {
      nodeincr(h.n);
      if (n) nodedecr(n);
      n = h.n;
    }
    return *this;
  }
  Hand& operator=(Hand&& h) noexcept {
    if (this != &h) {
      Node* old = n;
      n = h.n;
      h.n = nullptr;
      if (old) nodedecr(old);
    }
    return *this;
  }
  ~Hand() {
    if (n) nodedecr(n);
  }

  // Takes over a count that the caller already holds.
  static Hand adopt(Node* p) {
    Hand h{nullptr, 0};
    h.n = p;
    return h;
  }
  // Gives up the node without dropping its count.
  Node* release() {
    Node* p = n;
    n = nullptr;
    return p;
  }

  bool operator==(const Hand& h) const { return n == h.n; }

  // h(a) is (h a); h(a, b) is ((h a) b); h(a, b, c) is (((h a) b) c).
  Hand operator()(Hand a) const;
  Hand operator()(Hand a, Hand b) const;
  Hand operator()(Hand a, Hand b, Hand c) const;

 private:
  Hand(std::nullptr_t, int) : n(nullptr) {}
};

Hand nodeleaf(std::string_view text);  // a leaf of exactly these bytes
// A leaf of the pieces' bytes one after another, copied once; null when the
// heap cannot give a block that large (the caller answers "Z" instead of
// ending the run). Values beyond NODE_LEAF_MOST bytes are refused the same way,
// and so is a "[" text too long for the length cache that holds a zero byte.
Node* nodeglue(const std::string_view* parts, size_t count);
inline Node* nodeglue(std::initializer_list<std::string_view> parts) { return nodeglue(parts.begin(), parts.size()); }
#ifdef QEL_FUEL
constexpr size_t NODE_LEAF_MOST = size_t{1} << 24;  // fuzzed programs get a small budget of bytes too
#else
constexpr size_t NODE_LEAF_MOST = size_t{1} << 34;
#endif
// Whether `count` blocks of `each` bytes could ever be held at once: within the
// machine's memory and the process's address-space limit. Results that fail it
// are refused before anything is built.
bool nodefits(uint64_t count, uint64_t each);
Hand nodecstr(const char* text);       // a leaf of a C string (asserted non-null: "u")
Hand nodeappl(Hand func, Hand argu);   // the application (func argu)

inline bool nodegetu(const Hand& h) { return nodegetu(h.n); }
inline bool handleaf(const Hand& h) { return nodegetu(h.n); }
inline bool handappl(const Hand& h) { return !nodegetu(h.n); }
Hand handfunc(const Hand& h);  // asserted application: "!nodegetu(n)"
Hand handargu(const Hand& h);
inline const char* nodetext(const Hand& h) { return nodetext(h.n); }
inline unsigned char nodefrst(const Hand& h) { return nodefrst(h.n); }
inline std::string_view nodeview(const Hand& h) { return nodeview(h.n); }
inline std::string nodestrg(const Hand& h) { return std::string(nodeview(h.n)); }
