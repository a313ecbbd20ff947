// The builtin table as a whole: all 224 rows, each with an implementation.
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
    if (row.func != nullptr) continue;
    missing += " " + name;
    ++count;
  }
  EXPECT_EQ(count, 0) << "rows without an implementation:" << missing;
}

}  // namespace
