// The builtin table and the calling convention shared by every builtin family.
// An implementation receives the whole saturated application (the name leaf
// applied to `arity` arguments, each already a value) and returns its result.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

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

// Stops the run: what the program asked for (a builtin, or a value applied as
// a function) is not available in this version. The message names it; the
// status is that of an error report. Only the fuzz build returns, with "Z",
// so that its targets can go on.
Hand bltnmiss(const std::string& what);
// The implementation of every row that no family has built: bltnmiss naming
// the builtin.
Hand bltnnone(Hand appl);

// The arguments of a builtin application of the given arity, first argument
// first, borrowed from the application.
void bltnargs(const Hand& appl, int arity, Node** args);

// Families register their rows here; each family file defines one of these.
void bltnoper(BltnTabl& t);  // arithmetic and comparison operators
void bltnsock(BltnTabl& t);  // sockets, byte order, address information
