// Fuzz target for running programs: any bytes are loaded, checked and, when
// they pass, evaluated for a bounded number of steps (the fuzz build gives the
// reducer a step budget). Every outcome must be a report or a value; nothing
// may crash or stop on an assertion. Inputs with "*", "/", "%" or "^" are
// skipped: a few steps of those can build integers too large to be worth the
// time, which says nothing about the reducer. Inputs that name a builtin
// reading or writing memory at an address the program computes, or allocating
// memory it must free, are skipped too: what such a program does to memory is
// its own business, as it would be in C.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "link/load.h"
#include "reduce/loop.h"

// Renamed binders would append to the diagnostics log: /dev/null is no
// regular file, so nothing is written at all.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QEL_LOG", "/dev/null", 1);
  return 0;
}

namespace {

// Parts of the names of those builtins.
constexpr std::array<std::string_view, 14> kRawMemory = {
    "get", "set", "mem", "alloc", "free", "copy", "bzero", "leak", "str", "ato", "frexp", "modf", "inet", "hostname",
};

bool fuzzskip(std::string_view text) {
  if (text.find_first_of("*/%^") != std::string_view::npos) return true;
  for (std::string_view part : kRawMemory)
    if (text.find(part) != std::string_view::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (fuzzskip(text)) return 0;
  loadinit();
  if (!reptokay(loadprog(text, 0))) return 0;
  char* argv[] = {nullptr};
  loopstag(argv);
  return 0;
}
