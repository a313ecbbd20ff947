// C record descriptions: the text bound to the name "_" that tells programs the
// size of the C library records they handle as raw memory and the offset and
// width of each field.
//
// description = "[" record* "]"; record = "[" type item+ "]";
// item = "[" field "[" width "]]", where an empty field name marks a gap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The record of `type` with one gap covering its whole size.
std::string recdmake(std::string_view type, int64_t size);
// The record with field `name` (width bytes at offset) cut out of the gap that
// holds it; asserts that one gap covers the whole field ("recdsane(r)").
std::string recdinst(std::string_view record, std::string_view name, int64_t width, int64_t offset);
// The whole description of the seven described types (284 bytes).
std::string recdtext();
