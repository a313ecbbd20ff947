// The location line: where an error report points in the program as written,
// and the lines that show that place to a person at a terminal. Reports
// themselves never change; the driver adds these lines only when standard
// error is a terminal.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "driver/rept.h"

// The offset in `text` (the raw program) that the report is about: the bracket
// or comma of "Match" and "Comma", the definition of "Built", "Arity", "Funky"
// and "Place", the first occurrence of the missing name of "Alive" and of the
// unbound variable of "Local". Nothing for the other reports, or when the place
// is not in the text (a name met only in the prelude).
std::optional<size_t> spotfind(std::string_view text, const Report& r);

// "label:line:column: " and the source line around `site`, then a caret under
// the site's byte; columns count bytes from 1, lines count from `line1`, the
// number of the text's first line. Every byte of the source shows as one
// glyph, as in reports, so the caret lines up.
std::string spotshow(std::string_view label, std::string_view text, size_t site, size_t line1 = 1);

// Prints the report (reptprnt), then, when standard error is a terminal and
// the report points into `text`, its location lines.
void spotrept(const Report& r, std::string_view label, std::string_view text, size_t line1 = 1);
