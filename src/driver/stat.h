// Work counters for `qel --stats`: reduction steps by rule family and the
// node store's allocations, kept always (a few additions per step) and
// written as one block on request.
#pragma once

#include <cstdint>
#include <cstdio>

enum class Rule : unsigned char {
  Builtin,    // a builtin's implementation ran
  Native,     // a native combinator was rewritten
  Definition, // a defined name's body was instantiated with its arguments
  Lambda,     // a lambda node was applied
  Wing,       // a strict binding was substituted
  Constant,   // a constant was fetched, marked or memoised
  Unfold,     // a value applied as a function was unfolded
};
constexpr int STAT_RULES = 7;

struct StatCnts {
  uint64_t rule[STAT_RULES];
  uint64_t made;   // nodes allocated
  uint64_t freed;  // nodes released
  uint64_t peak;   // most nodes live at once
};
extern StatCnts statcnts;

inline void statrule(Rule r) { ++statcnts.rule[static_cast<int>(r)]; }
inline void statmade() {
  uint64_t live = ++statcnts.made - statcnts.freed;
  if (live > statcnts.peak) statcnts.peak = live;
}
inline void statfree() { ++statcnts.freed; }

// Writes the counters, the peak resident memory and `seconds` of wall time to out.
void statshow(std::FILE* out, double seconds);
