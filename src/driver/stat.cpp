// The counters behind `qel --stats` and their printed block.
#include "driver/stat.h"

#include <sys/resource.h>

// The single global counter block; as a static object it starts zeroed, and the inline helpers in
// the header add to it during a run.
StatCnts statcnts;

void statshow(std::FILE* out, double seconds) {
  // The names follow the order of the Rule enum, because rule[i] is counted under
  // static_cast<int>(Rule).
  static const char* const kNames[STAT_RULES] = {"builtin", "native combinator", "definition", "lambda",
                                                 "wing", "constant", "value unfolding"};
  uint64_t total = 0;
  // Steps are the sum of every rule family: 3 builtin steps plus 2 lambda steps print 5.
  for (uint64_t n : statcnts.rule) total += n;
  std::fprintf(out, "qel stats\n");
  std::fprintf(out, "  %-22s %llu\n", "steps", static_cast<unsigned long long>(total));
  for (int i = 0; i < STAT_RULES; ++i)
    std::fprintf(out, "    %-20s %llu\n", kNames[i], static_cast<unsigned long long>(statcnts.rule[i]));
  std::fprintf(out, "  %-22s %llu\n", "nodes allocated", static_cast<unsigned long long>(statcnts.made));
  std::fprintf(out, "  %-22s %llu\n", "nodes released", static_cast<unsigned long long>(statcnts.freed));
  std::fprintf(out, "  %-22s %llu\n", "peak live nodes", static_cast<unsigned long long>(statcnts.peak));
  // Zeroed first, so a failed getrusage prints 0.
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  std::fprintf(out, "  %-22s %ld KiB\n", "peak resident memory", use.ru_maxrss);
  std::fprintf(out, "  %-22s %.6f s\n", "wall time", seconds);
}
