// Expression analysis: the facts the reducer reads from node headers instead of
// walking trees. For every node, once: its arity (how many more arguments it
// takes before it can be rewritten; 11 for "unknown"), its free variables (one
// bit per letter "a" to "z"), whether anything in it still needs reduction, and
// whether it is a text literal.
#pragma once

#include <cstdint>

#include "graph/node.h"

constexpr int SELF_UNKNOWN = 11;

// Analyses n and every part of it not analysed yet, without recursion.
void selfanls(Node* n);
// Analyses an application whose two parts are analysed already.
void selfappl(Node* n);

inline void selfsure(Node* n) {
  if (__builtin_expect(!nodedone(n), 0)) selfanls(n);
}
inline int selfarit(Node* n) {
  selfsure(n);
  return nodelitr(n) ? 1 : nodearit(n);
}
inline bool selflitr(Node* n) {
  selfsure(n);
  return nodelitr(n);
}
inline bool selfneed(Node* n) {
  selfsure(n);
  return nodemark(n);  // clear for text literals
}
inline bool selfdone(Node* n) {
  selfsure(n);
  if (nodelitr(n)) return true;
  return !(n->head & NODE_MARK) && nodearit(n) > 0;
}
inline uint32_t selfvars(Node* n) {
  selfsure(n);
  if (nodelitr(n)) return 0;
  if (nodegetu(n)) {
    unsigned char c = nodefrst(n);
    if ((c >= '0' && c <= '9') || c == '[') return 0;
  }
  return nodecach(n);
}
// The variable set of a node that is analysed already, from its header and
// first byte alone (digit and "[" leaves keep a length where others keep variables).
inline uint32_t selfvarq(const Node* n) {
  uint64_t h = n->head;
  if ((h & NODE_FACTS) == NODE_LITERAL) return 0;
  if (h & NODE_LEAF) {
    unsigned char c = nodefrst(n);
    if (c == '[' || (c >= '0' && c <= '9')) return 0;
  }
  return (h >> NODE_CACHE_SHIFT) & NODE_CACHE_MASK;
}

// Whether a leaf's text is exactly the one byte c.
inline bool selfbyte(const Node* n, char c) {
  return nodegetu(n) && nodetext(n)[0] == c && nodetext(n)[1] == 0;
}
// 'u' for a lambda node ("\\" binder) body, 'i' for a wing node
// (("{" binder) value) body, 'o' for anything else. Needs no analysis.
inline char selfkind(const Node* n) {
  if (nodegetu(n)) return 'o';
  const Node* g = nodefunc(n);
  if (nodegetu(g)) return 'o';
  const Node* h = nodefunc(g);
  if (nodegetu(h)) return selfbyte(h, '\\') ? 'u' : 'o';
  return selfbyte(nodefunc(h), '{') ? 'i' : 'o';
}
inline bool selflamb(const Node* n) { return selfkind(n) == 'u'; }
// Whether the head (the leaf or text literal reached through function parts)
// is one of the 21 native combinators.
bool selfnatv(Node* n);
bool selfnatb(unsigned char first);  // the native test on a head's first byte

inline int selfarit(const Hand& h) { return selfarit(h.n); }
inline bool selfdone(const Hand& h) { return selfdone(h.n); }
inline bool selfneed(const Hand& h) { return selfneed(h.n); }
inline bool selflitr(const Hand& h) { return selflitr(h.n); }
inline uint32_t selfvars(const Hand& h) { return selfvars(h.n); }

// Name-like texts: a word of "a" to "z" and "_", or one control byte (1 to 31),
// upper-case letter, operator byte, or byte of 127 and above.
bool selfname(const char* text, size_t size);
