// Whole-program rewrites of definition bodies, run by the checks before the
// reducer sees them: quotation, pair patterns, binder lettering and leaf
// interning (with its process-wide leaf pool), plus name lists, the sorted
// chains of leaves in which sets of names stay printable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "graph/node.h"

// ---- rewrites ----

// Quotation: every application of a backquote leaf to x becomes (V "[" + printed x + "]") x'.
Hand tranquot(const Hand& body);
// Pair patterns: a wing node binding a pair of names (a b) to V becomes three
// wing nodes: b := V, a := b' K, b := b' H (b' the leaf of b's name key).
Hand tranpair(const Hand& body);
// Binder lettering of definition `name`: logs "First name: body" when some binder
// is not a variable, then replaces every named binder's text, everywhere in the
// body, by a free letter and stores the result in oath[name]. False (oath left
// alone) when the named and variable binders together need more than 26 letters.
bool trannams(const std::string& name, Hand body);
// Leaf interning: equal leaves become the pool's one node (one-byte leaves the
// atom leaf of their byte); every application is rebuilt from interned parts.
Hand tranintn(const Hand& tree);
// Empties the leaf pool.
void tranempt();

// The names a body refers to: sorted, without duplicates; name-like leaves other
// than "{", "\\" and the variables. The views point into leaves of `body`.
std::vector<std::string_view> tranrefs(const Hand& body);

// ---- name lists: "()" is empty, (first rest) a non-empty list, ascending by text ----

Hand trannone();                                        // the empty list
Hand tranlone(Hand leaf);                               // the list of one leaf
Hand tranunio(const Hand& a, const Hand& b);            // the merge of two lists
Hand traninst(const Hand& list, Hand leaf);             // the list with leaf added (a duplicate is ignored)
bool tranhave(const Hand& list, std::string_view text); // membership by text
size_t tranlong(const Hand& list);                      // the number of elements
