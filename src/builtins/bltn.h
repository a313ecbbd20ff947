// The builtin table and the calling convention shared by every builtin family.
// An implementation receives the whole saturated application (the name leaf
// applied to `arity` arguments, each already a value) and returns its result.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "graph/atom.h"
#include "graph/node.h"

using BltnFunc = Hand (*)(Hand appl);
// The same computation given the arguments alone (borrowed, first argument
// first), for builtins whose result depends on nothing else; the reducer uses
// it to skip building the application.
using BltnFast = Hand (*)(Node* const* args);

struct BltnRow {
  int arity;
  BltnFunc func;
  BltnFast fast = nullptr;
};

using BltnTabl = std::map<std::string, BltnRow, std::less<>>;

// The table, filled with all 224 rows whenever it is found empty.
BltnTabl& bltntabl();
// The row of a name, or null.
const BltnRow* bltnfind(std::string_view name);

// The arguments of a builtin application of the given arity, first argument
// first, borrowed from the application.
void bltnargs(const Hand& appl, int arity, Node** args);

// The calling convention's form of a builtin whose result depends on its
// arguments alone: the arguments fetched from the application.
template <BltnFast fast, int arity>
Hand bltnappl(Hand appl) {
  Node* args[arity > 0 ? arity : 1];
  bltnargs(appl, arity, args);
  return fast(args);
}

// Sets a row to such a builtin, both ways of calling it.
template <BltnFast fast, int arity>
void bltnfast(BltnTabl& t, const char* name) {
  BltnRow& row = t[name];
  QASSERT(row.arity == arity, "row.arity==arity");
  row.func = bltnappl<fast, arity>;
  row.fast = fast;
}

// Sets a row whose builtin acts outside the graph: files, streams, processes,
// the network. The fuzz build runs arbitrary programs inside its own process,
// which must not close its files, wait for ever or send anything anywhere, so
// there such rows answer "Z".
#ifdef QEL_FUEL
inline Hand bltnfuel(Node* const*) { return atomleaf('Z'); }
#endif
template <BltnFast fast, int arity>
void bltnside(BltnTabl& t, const char* name) {
#ifdef QEL_FUEL
  bltnfast<bltnfuel, arity>(t, name);
#else
  bltnfast<fast, arity>(t, name);
#endif
}

// Families register their rows here; each family file defines one of these.
void bltnoper(BltnTabl& t);  // arithmetic and comparison operators
void bltnseqn(BltnTabl& t);  // sequences: cats flip rank look into cork tail leaf left rght
void bltnconv(BltnTabl& t);  // conversions: type real init rows lord lots tern raws
void bltnmemo(BltnTabl& t);  // raw memory: the heap, byte blocks, loads and stores
void bltncstr(BltnTabl& t);  // C strings and number parsing
void bltnmath(BltnTabl& t);  // mathematics, random numbers, character classes
void bltnstdo(BltnTabl& t);  // standard I/O, files and directories
void bltnproc(BltnTabl& t);  // time, environment, process and error numbers
void bltnsock(BltnTabl& t);  // sockets, byte order, address information
