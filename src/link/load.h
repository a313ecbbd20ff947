// The definitions map `oath`, the constant-state map `bike`, the prelude load,
// program loading with the builtin stubs, and fetching the result.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/rept.h"
#include "front/pars.h"
#include "graph/node.h"

using Oath = std::map<std::string, Hand, std::less<>>;
using Bike = std::map<std::string, unsigned char, std::less<>>;

extern Oath oath;  // name key -> body; "" is the entry expression, later the result
extern Bike bike;  // constants: 0 while being evaluated, 1 evaluated or unshared

// Empties oath, bike and the builtin table, refills the table and loads the prelude.
void loadinit();
// Bracket check, builtin stubs, then the entry and every definition of the program.
Report loadprog(std::string_view text, int64_t base);

// The steps of loadprog, for callers that take a text piece by piece (the
// interactive session) or look for a definition in it (the location line).
// The bracket check, then the normalised text cut at its top-level commas and
// every piece parsed into `segs`; the "Match" or "Comma" report when it fails.
Report loadcuts(std::string_view text, int64_t base, std::vector<ParsSegm>& segs);
// The definition a piece holds: `name\body`, or `name()\body` for an unshared
// constant; nothing when the piece is no definition or its name is not valid.
struct LoadDefn {
  std::string key;  // the name key
  Hand body;
  bool unshared;
};
std::optional<LoadDefn> loaddefn(const Hand& tree);
// Stores the definition the piece holds, if any, in `oath`; a "Built" report
// (position after the piece's comma) for the keys "\\" and "{".
Report loadkeep(const ParsSegm& seg, int64_t base);
// The node stored under "" (asserted present: "iter!=oath.end()").
Hand loadfetc();
// The builtin stub of arity n: n lambda nodes binding "a", "b", ... around "Z".
Hand loadstub(int arity);
