// Fuzz target for loading and the whole-program checks: any bytes are loaded
// as a program after the prelude and, when loading succeeds, checked. Every
// outcome must be the empty report or a report of a known type; nothing may
// crash or stop on an assertion. The program is not run: it may not finish.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/fail.h"
#include "link/chck.h"
#include "link/load.h"

namespace {

bool knowntype(const std::string& type) {
  for (const char* t : {"Empty", "Match", "Comma", "Built", "Place", "Alive", "Arity", "Funky", "Local"})
    if (type == t) return true;
  return false;
}

}  // namespace

// Renamed binders would append to the diagnostics log: /dev/null is no
// regular file, so nothing is written at all.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QEL_LOG", "/dev/null", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  loadinit();
  Report loaded = loadprog(text, 0);
  QASSERT(knowntype(loaded.type), "known load report");
  if (!reptokay(loaded)) return 0;
  Report checked = chckprog();
  QASSERT(knowntype(checked.type), "known check report");
  return 0;
}
