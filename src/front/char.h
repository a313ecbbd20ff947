// The character table and the cells of bytes inside texts. Every byte has a
// position in a 256-entry table that pairs it with a class (1, 2 or 3) and a
// printable glyph; inside a bracket text a single byte abbreviates a nested
// list, its cell: the list whose tree number is the byte's position + 145.
// Also the three list operations on bracket texts that move between the
// one-byte shorthand and the full nested form.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// ---- character table ----
extern const char CHAR_GLYF[257];  // the 256 glyphs in position order

int charclas(int posi);                // class 1, 2 or 3 of a position 0..255
unsigned char charglyf(int posi);      // glyph of a position 0..255
// The byte of a (class, glyph) pair; a class-2 glyph with no byte, or a class
// outside 1..3, stops through the failure routine ("nopqchar").
unsigned char nopqchar(int clas, unsigned char glyf);
unsigned char charbyte(int posi);      // the byte a position stands for
int charposi(unsigned char byte);      // the position of a byte (the inverse)

// ---- tree numbering ----
// The nested list numbered p: 0 is "[]", 1 is "[[]]", 2 is "[[][]]", ...
// Asserts "p<677".
std::string_view nesttext(int p);

// ---- cells ----
using CellMap = std::map<std::string, std::string, std::less<>>;
// One-byte text <-> cell list, both directions (253 pairs each); built on the
// first call and kept for the whole run. Newline, "[" and "]" have no cell.
const CellMap& cellmaps();
std::string_view cellbyte(unsigned char byte);  // the cell of a byte; empty when it has none
int cellback(std::string_view list);            // the byte a list abbreviates, or -1

// ---- list operations on bracket texts ----
// Index in l (a bracket text other than "[]") where its last element starts.
// Asserts "p!=\"[]\"".
size_t listsite(std::string_view l);
// l (ending in "]") with e appended as one more element; a list that is a cell
// is written as its byte.
std::string listappd(std::string_view l, std::string_view e);
// l (other than "[]") without its last element.
std::string listinit(std::string_view l);
// The last element of l (other than "[]"): a nested element as a view into l, a
// one-byte element as its cell (a view into the cell map, valid for the run).
std::string_view listlast(std::string_view l);
