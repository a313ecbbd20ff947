// The diagnostics log. A log that cannot be opened or written is skipped
// silently: diagnostics must never change the outcome of a run.
#include "driver/vlog.h"

#include <cstdio>

void vlogaddl(std::string_view text) {
  std::FILE* f = std::fopen("/tmp/voza.log", "ab");
  if (!f) return;
  size_t done = 0;
  while (done < text.size()) {
    size_t n = std::fwrite(text.data() + done, 1, text.size() - done, f);
    if (n == 0) break;
    done += n;
  }
  std::fclose(f);
}
