// Argument getters and result makers shared by the builtin families that wrap
// the C runtime. Each getter tests one argument for the kind a C parameter
// needs and, when it passes, reads the machine value; a family fetches and
// tests every argument in order before it does anything, and answers "Z" at
// the first getter that refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graph/node.h"

// An integer argument as a signed 64-bit value (the value modulo 2^64).
bool argsntgr(Node* n, int64_t& out);
// A non-negative integer argument, modulo 2^64.
bool argsntrl(Node* n, uint64_t& out);
// An integer argument that stands for an address (its signed 64-bit bits).
bool argspntr(Node* n, void*& out);
// An address that the C function reads or writes through: as argspntr, but the
// null address is refused, so that a null pointer gives "Z" instead of a crash.
bool argsaddr(Node* n, void*& out);
// The address of a load: the integer's unsigned 64-bit read (no sign is read:
// a negative text reads as twice its magnitude); the null address is refused.
bool argsload(Node* n, const void*& out);
// A real argument as its double.
bool argsdubl(Node* n, double& out);

// A C string argument: a byte string (its payload up to the first zero byte),
// a text (its stored form, brackets included; a joined text is viewed through
// its flat form, refused when too large to write out), or an integer taken as
// the address of memory the program manages. `keep` holds whatever owns the
// bytes for as long as the view is used. `size` is how many bytes the value
// itself holds from `text` on (a byte string's whole payload, zero bytes
// included; a text's stored form), or SIZE_MAX for an address, whose extent
// only the program knows.
struct ArgsCstr {
  Hand keep;
  const char* text = nullptr;
  size_t size = SIZE_MAX;
};
bool argscstr(Node* n, ArgsCstr& out);
// A C string that the C function reads unconditionally: as argscstr, but the
// null address is refused.
bool argsstrg(Node* n, ArgsCstr& out);

// The bytes of a value as they go to memory: a byte string's payload (all of
// it, zero bytes included), a real's 8 bytes, a text's raw text (its flat form
// without the outer brackets), an integer's or a dyad's digit text. Any other
// value is refused.
struct ArgsByts {
  Hand keep;
  std::string_view bytes;
};
bool argsbyts(Node* n, ArgsByts& out);

// Results.
Hand argsreal(double d);                // the real leaf of a double
Hand argspost(std::string_view bytes);  // the byte string of these bytes ("Z" beyond memory)
Hand argsplac(const void* p);           // the integer of an address (its signed 64-bit bits)
const Hand& argstruth(bool b);          // "K" or "H"
const Hand& argsnone();                 // "Z": an argument was refused
const Hand& argsdone();                 // "I": done for its effect
