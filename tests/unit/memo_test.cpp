// The memory builtins on values that programs cannot write as literals (byte
// strings with zero bytes inside, and reals), and the rows of the C runtime
// families called through the whole application, as the reducer does when it
// takes no shortcut.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "link/load.h"
#include "reduce/loop.h"
#include "reduce/prnt.h"
#include "reduce/redx.h"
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

TEST(Memo, RowsRunThroughTheirApplications) {
  // A store and a load, a string parse, a character class, and an arity-0 row.
  const char* program =
      "x\\p{calloc 1 16}(setw p 7);(copy [42] (p+8));"
      "v{(getw p)+(atoi (p+8))+((isdigit 48) 1 0)+(rand_max-rand_max)}(free p);v";
  for (bool slow : {false, true}) {
    redxslow = slow;
    loadinit();
    ASSERT_TRUE(reptokay(loadprog(program, 0)));
    char* argv[] = {nullptr};
    Report r = loopstag(argv);
    redxslow = false;
    ASSERT_TRUE(reptokay(r)) << r.mesg;
    EXPECT_EQ(prntexpr(loadfetc()), "50") << slow;
  }
}

}  // namespace
