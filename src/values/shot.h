// Texts: bracketed lists, either a "[" leaf or a joined text, the application of
// a text F to a text L, which stands for F with L appended as one more element.
// A joined text's flat form is the leaf that writes all of it out (an element
// that is the cell of a byte written as that byte); its length, its elements
// and its C string view are those of its flat form. Joining is one new node, so
// building a text by joining in a loop costs nothing per step beyond the node.
//
// Everything that walks a joined text keeps its pending work on explicit
// stacks, and visits a part shared by several joins once where the result
// allows it (lengths, list forms); a flat form larger than memory is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graph/node.h"

// Whether a value is a text: the analysis marks it as a text literal.
bool shotsane(Node* p);
// The empty text "[]".
bool shotleaf(Node* p);

// The length of the flat form; saturates at UINT64_MAX.
uint64_t shotsize(Node* p);
// Appends the flat form to out; false (out unspecified) when it would exceed
// the largest leaf.
bool shotflat(Node* p, std::string& out);
// The flat form as a leaf: a leaf itself, otherwise a new one; "Z" when too large.
Hand shotflap(Node* p);
// The raw text of a text leaf: its bytes without the outer brackets.
std::string_view shotraws(Node* leaf);
// The text leaf "[" + raw + "]"; "Z" when too large.
Hand shotmake(std::string_view raw);
Hand shotmake(std::string_view a, std::string_view b);  // of a followed by b

// Front and last of a non-empty text (asserted "!shotleaf(p)"): the parts of a
// joined text; for a leaf, the leaf without its last element and that element
// (a one-byte element as its cell).
Hand shotfrnt(Node* p);
Hand shotlast(Node* p);

// The top-level elements of a raw text: a nested element runs from its "[" to
// the matching "]", any other byte is one element. The end of the element
// that starts at i; the number of elements; where element k starts (the end
// of raw when there are not that many).
size_t shotnext(std::string_view raw, size_t i);
uint64_t shotnele(std::string_view raw);
size_t shotsite(std::string_view raw, uint64_t k);
// Whether raw is balanced: every "[" closed by a later "]" and no "]" unopened.
bool shotbals(std::string_view raw);
// The order of two raw texts, bytes compared unsigned, a proper prefix first.
int shotcomp(std::string_view a, std::string_view b);
// The raw text with its top-level elements in reverse order.
std::string shotflip(std::string_view raw);
// The first unit of a flat form: "!" for "[]", the byte of "[p]" "[q]" "[r]" for
// a first element written that way, "!" for any other nested first element,
// else the first byte.
unsigned char shotunit(std::string_view flat);

// The list form: "K" for the empty text, else J (list form of front) (list form
// of last), down to empty lists. Shared parts of joined texts are built once,
// and so are the cells of bytes.
Hand shotlist(Node* p);
// The text whose list form is g, the inverse of shotlist: "K" is "[]", J a b
// the text of a with the text of b appended as one element. Appended to out;
// false for any other shape, or when too large.
bool shotrows(Node* g, std::string& out);
// An opened text V (X J) g: g through out.
bool shotopen(Node* x, Node*& g);
// The nested form: the trailing elements that are cells of bytes peeled off as
// arguments, (nested form of the rest) (cell) ..., "[]" for the empty text;
// "Z" when the text is too large to write out.
Hand shotnest(Node* p);
