// The kind classifier: which family of operations a value belongs to. The
// operator builtins dispatch on it; the order of the enumerators is the order
// in which comparisons rank values of different kinds.
#pragma once

#include <cstdint>

#include "graph/node.h"

enum class Kind : uint8_t { post, real, integer, dyad, zits, iron };

// The kind of a value: reals (" "), byte strings ("("), text literals, the
// integer and dyad readings of digit texts and bit lists, and iron for the rest.
// Runs expression analysis on an application that might be a joined text.
Kind kindtell(Node* n);
inline Kind kindtell(const Hand& h) { return kindtell(h.n); }

// The name that the type builtin answers: "[post]", "[real]", "[bits]" for both
// integers and dyads, "[zits]" or "[iron]".
const char* kindname(Kind k);
