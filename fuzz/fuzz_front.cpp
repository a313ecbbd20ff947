// Fuzz target for the front end: any bytes go through the bracket check, and
// what it accepts is normalised and parsed. Nothing may crash or assert, and a
// parse failure can only be the "Comma" error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "front/pars.h"
#include "front/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view raw(reinterpret_cast<const char*>(data), size);
  if (parsbrak(raw, 0)) return 0;
  std::string norm = textnorm(raw);
  std::vector<ParsSegm> segs;
  if (std::optional<int64_t> comma = parsprog(norm, segs)) {
    QASSERT(*comma >= 0 && static_cast<size_t>(*comma) < norm.size() && norm[*comma] == ',', "fail at a comma");
    QASSERT(raw[textorig(raw, static_cast<size_t>(*comma))] == ',', "a comma of the raw text");
    return 0;
  }
  // Without uncut commas every piece also parses on its own.
  std::vector<size_t> cuts = textposi(norm, ",");
  QASSERT(segs.size() == cuts.size() + 1, "one tree per piece");
  for (std::string_view piece : textsegs(norm, cuts)) parsexpr(piece);
  return 0;
}
