// The builtin table as a whole: every one of its rows has an implementation
// of its own, none the stop for builtins that are not built.
#include "builtins/bltn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
  EXPECT_EQ(count, 0) << "rows that stop as not available:" << missing;
}

}  // namespace
