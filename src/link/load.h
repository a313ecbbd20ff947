// The definitions map `oath`, the constant-state map `bike`, the prelude load,
// program loading with the builtin stubs, and fetching the result.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "driver/rept.h"
#include "graph/node.h"

using Oath = std::map<std::string, Hand, std::less<>>;
using Bike = std::map<std::string, unsigned char, std::less<>>;

extern Oath oath;  // name key -> body; "" is the entry expression, later the result
extern Bike bike;  // constants: 0 while being evaluated, 1 evaluated or unshared

// Empties oath, bike and the builtin table, refills the table and loads the prelude.
void loadinit();
// Bracket check, builtin stubs, then the entry and every definition of the program.
Report loadprog(std::string_view text, int64_t base);
// The node stored under "" (asserted present: "iter!=oath.end()").
Hand loadfetc();
// The builtin stub of arity n: n lambda nodes binding "a", "b", ... around "Z".
Hand loadstub(int arity);
