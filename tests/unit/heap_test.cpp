// Running out of memory ends the run with the "Memory" report and status 128,
// whichever allocation fails first: a node, a standard container, or GMP.
#include "driver/heap.h"

#include <gmp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <vector>

#include "graph/node.h"

namespace {

constexpr size_t kLimit = size_t{1} << 30;  // the address space the child may use
constexpr size_t kHuge = size_t{2} << 30;   // one allocation beyond it

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

void starve() {
  rlimit r{kLimit, kLimit};
  setrlimit(RLIMIT_AS, &r);
  heaphook();
}

TEST(HeapDeathTest, EveryAllocationPathGivesTheMemoryReport) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit";
  const std::pair<const char*, std::function<void()>> paths[] = {
      {"node", [] { nodenewl("x", kHuge); }},
      {"operator new", [] { std::vector<char> v; v.reserve(kHuge); }},
      {"GMP", [] { mpz_t z; mpz_init2(z, kHuge * 8); }},
  };
  for (const auto& [what, path] : paths) {
    EXPECT_EXIT((starve(), path()), ::testing::ExitedWithCode(128),
                "^\33\\[mError\\.\n Type: Memory\nThe program ran out of memory\\.\n\\\\/\n$")
        << what;
  }
}

}  // namespace
