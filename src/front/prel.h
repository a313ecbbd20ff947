// The prelude: the built-in text that defines the combinators "A" to "Z" and
// binds the operator bytes to combinators and builtins.
#pragma once

#include <string_view>

extern const std::string_view PREL_TEXT;  // 641 bytes

// Parses the prelude and stores its 50 definitions in `oath`.
void prelload();
