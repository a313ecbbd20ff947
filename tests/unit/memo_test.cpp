// The memory builtins on values that programs cannot write as literals: byte
// strings with zero bytes inside, and reals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "values/ntgr.h"

namespace {

Hand memocall(const char* name, Hand x, Hand y) {
  Node* args[] = {x.n, y.n};
  return bltnfind(name)->fast(args);
}

TEST(Memo, CopyWritesWholePayloadsAndRealBytes) {
  char block[16];
  Hand addr = ntgrfrom(reinterpret_cast<intptr_t>(block));

  std::memset(block, '.', sizeof block);
  std::string payload("a\0b", 3);
  EXPECT_EQ(memocall("copy", argspost(payload), addr), argsdone());
  EXPECT_EQ(std::string(block, 4), std::string("a\0b.", 4));

  std::memset(block, '.', sizeof block);
  EXPECT_EQ(memocall("copy", argsreal(1.0), addr), argsdone());
  double one = 1.0;
  EXPECT_EQ(std::memcmp(block, &one, sizeof one), 0);
  EXPECT_EQ(block[8], '.');

  std::memset(block, '.', sizeof block);
  EXPECT_EQ(memocall("copy", argspost(""), addr), argsdone());
  EXPECT_EQ(block[0], '.');
}

}  // namespace
