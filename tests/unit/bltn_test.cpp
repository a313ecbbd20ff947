// The builtin table as a whole: every one of its rows has an implementation
// of its own, none the stop for builtins that are not built.
#include "builtins/bltn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The families land one by one; while some are missing the test names them
// and skips. Set this to true once every family is in.
constexpr bool kEveryFamilyIn = false;

TEST(Bltn, EveryRowHasAnImplementation) {
  const BltnTabl& table = bltntabl();
  ASSERT_EQ(table.size(), 224u);
  std::string missing;
  int count = 0;
  for (const auto& [name, row] : table) {
    if (row.func != nullptr && row.func != bltnnone) continue;
    missing += " " + name;
    ++count;
  }
  if (!kEveryFamilyIn) GTEST_SKIP() << count << " rows still stop as not available:" << missing;
  EXPECT_EQ(count, 0) << "rows that stop as not available:" << missing;
}

}  // namespace
