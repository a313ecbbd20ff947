// One-byte leaves shared by the whole process: "K", "H", "J", "Z", "I" and
// friends are answered by the reducer and the builtins over and over, so each
// byte gets a single leaf, made on first use and never freed.
#pragma once

#include "graph/node.h"

// The shared leaf whose text is the one byte c; valid until the process ends.
const Hand& atomleaf(unsigned char c);
