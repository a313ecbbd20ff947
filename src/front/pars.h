// The bracket check of raw program text and the expression parser that turns
// normalised definition texts into parse trees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graph/node.h"

// A parse error: the offset and the whole message ("Match[,,,,k]Left dangling parenthesis.").
struct ParsFail {
  int64_t site;
  std::string mesg;
};

// Checks the raw text; offsets in the error are base + index.
std::optional<ParsFail> parsbrak(std::string_view raw, int64_t base);

// One piece of a normalised program cut at its top-level commas. `comma` is the
// offset of the comma before it, -1 for the first piece (the entry expression).
struct ParsSegm {
  int64_t comma;
  Hand tree;
};

// Parses every top-level comma piece of a normalised, balanced text. Fails only
// on a comma that no rule cuts (a parenthesised expression that holds a comma,
// such as "((a,b))"), answering the offset in `norm` of the leftmost such comma.
std::optional<int64_t> parsprog(std::string_view norm, std::vector<ParsSegm>& out);

// The "Comma" error at an offset of the program text.
ParsFail parscomm(int64_t site);

// Parses one normalised expression text (a definition or a group's content);
// asserts that it holds no comma that the grammar leaves uncut.
Hand parsexpr(std::string_view norm);
