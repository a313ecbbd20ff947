// Printers of node graphs as one line of text, for messages: the expression
// printer (source-like, for quotations, the log and check messages) and the
// value printer (for a rejected program result). Both write applications in
// the same compact notation and differ only in how they show leaves.
#pragma once

#include <string>

#include "graph/node.h"

// The source-like text of h; any depth, no recursion; only leaf length caches change.
std::string prntexpr(const Hand& h);
// The value text of h: unprintable leaves and "[" texts of unknown or long
// length show as "()"; control bytes inside texts as their cells.
std::string prntvalu(const Hand& h);
