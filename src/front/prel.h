// The prelude: the built-in text that defines the combinators "A" to "Z" and
// binds the operator bytes to combinators and builtins.
#pragma once

#include <string_view>

#include "graph/node.h"

extern const std::string_view PREL_TEXT;  // 641 bytes

// Parses the prelude and stores its 50 definitions in `oath`.
void prelload();

// Whether `body` has the same shape and leaf texts as the prelude's own
// definition of `key` (false for keys the prelude does not define).
bool prelsame(std::string_view key, Node* body);
