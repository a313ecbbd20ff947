// Byte strings: one leaf "(" + the payload length in base-64 digits + ")" +
// the payload, zero bytes included. Also the trees of truth values that stand
// for bytes: the bit tree a one-byte string unfolds into, the byte trees and
// word trees ("V" at every inner node, "K"/"H" leaves) that programs hand to
// the real builtin, and the text form of a payload with its escapes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graph/node.h"

inline bool crclsane(const Node* n) { return nodegetu(n) && nodefrst(n) == '('; }
// The payload of a byte string leaf (asserted "crclsane(p)"); valid while the leaf lives.
std::string_view crclload(Node* n);
// A byte string leaf of the pieces one after another; null when too large for memory.
Node* crclglue(std::initializer_list<std::string_view> parts);
// The same, "Z" instead of null.
Hand crclmake(std::string_view payload);
// The base-64 length digits of a payload length ("" for 0).
std::string crcldigs(uint64_t size);

// The two parts a byte string of length L >= 2 unfolds into: the first P bytes
// and the last P bytes, P the largest power of two below L; they overlap when L
// is not a power of two, and together cover the whole.
Hand crclfrnt(Node* n);
Hand crclback(Node* n);
// The bit tree of a byte, V (J (J b0 b1) (J b2 b3)) (J (J b4 b5) (J b6 b7)), "I" for 1, "H" for 0.
Hand crcltree(unsigned char byte);

// A payload as the inside of a text: a newline as "[p]", "[" as "[q]", "]" as "[r]".
std::string crclescp(std::string_view payload);
// The one-byte text of a byte: "[[p]]", "[[q]]", "[[r]]" or "[" b "]".
Hand crclunit(unsigned char byte);

// Byte trees: V (V (V b0 b1) (V b2 b3)) (V (V b4 b5) (V b6 b7)), each leaf "K" or "H".
bool resssane(Node* a);
unsigned char ressbyte(Node* a);  // asserted "resssane(a)"
// Word trees: the same shape with a byte tree at each leaf, byte 0 first.
bool restsane(Node* a);
uint64_t restword(Node* a);       // asserted "restsane(a)": the 8 bytes in memory order
