// The C record description: the exact text, and cutting fields out of gaps.
#include "link/recd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RecdText, WholeDescription) {
  const std::string want =
      "[[DIR[[304]]][addrinfo[ai_flags[4]][ai_family[4]][ai_socktype[4]][ai_protocol[4]][ai_addrlen[8]]"
      "[ai_canonname[8]][ai_addr[8]][ai_next[8]]][dirent[d_ino[4]][d_off[4]][d_reclen[2]][[6]][d_namlen[8]]"
      "[d_type[4]][d_name[261]][[7]]][fd_set[[520]]][size_t[[8]]][socklen_t[[4]]][time_t[[8]]]]";
  EXPECT_EQ(want.size(), 284u);
  EXPECT_EQ(recdtext(), want);
}

TEST(RecdInst, FieldsCutOutOfGaps) {
  struct Case {
    std::string record;
    const char* name;
    int64_t width, offset;
    const char* want;
  };
  const std::vector<Case> cases = {
      // At the start, in the middle and at the end of a gap: no empty gap is left.
      {recdmake("r", 10), "a", 4, 0, "[r[a[4]][[6]]]"},
      {recdmake("r", 10), "a", 4, 3, "[r[[3]][a[4]][[3]]]"},
      {recdmake("r", 10), "a", 4, 6, "[r[[6]][a[4]]]"},
      {recdmake("r", 10), "a", 10, 0, "[r[a[10]]]"},
      // A later field lands in the gap behind an earlier one.
      {"[r[a[4]][[6]]]", "b", 2, 7, "[r[a[4]][[3]][b[2]][[1]]]"},
  };
  for (const Case& c : cases) EXPECT_EQ(recdinst(c.record, c.name, c.width, c.offset), c.want) << c.record;
  EXPECT_EQ(recdmake("DIR", 304), "[DIR[[304]]]");
}

}  // namespace
