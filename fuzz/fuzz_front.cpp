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
  std::optional<ParsFail> fail = parsprog(norm, segs);
  if (fail) {
    QASSERT(fail->mesg.compare(0, 5, "Comma") == 0, "fail is Comma");
    QASSERT(fail->site >= 0 && static_cast<size_t>(fail->site) < norm.size() && norm[fail->site] == ',',
            "fail at a comma");
    return 0;
  }
  // Without uncut commas every piece also parses on its own.
  std::vector<size_t> cuts = textposi(norm, ",");
  QASSERT(segs.size() == cuts.size() + 1, "one tree per piece");
  for (std::string_view piece : textsegs(norm, cuts)) parsexpr(piece);
  return 0;
}
