// The C string builtins on what programs cannot yet write as literals (byte
// strings, zero bytes inside them) and what they cannot observe (errno).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "values/ntgr.h"

namespace {

// Calls the builtin's fast entry directly with the raw argument nodes, bypassing the reducer. The
// Hands in args keep those nodes alive for the whole call.
Hand cstrcall(const char* name, std::vector<Hand> args) {
  std::vector<Node*> nodes;
  for (const Hand& h : args) nodes.push_back(h.n);
  return bltnfind(name)->fast(nodes.data());
}

// Builtins take addresses as integers, which lets a host buffer be read and written by the C
// string rows.
Hand addr(const void* p) { return ntgrfrom(reinterpret_cast<intptr_t>(p)); }

TEST(Cstr, ByteStringsAreSeenUpToTheirFirstZeroByte) {
  EXPECT_EQ(nodestrg(cstrcall("strlen", {argspost("abc")})), "3");
  EXPECT_EQ(nodestrg(cstrcall("strlen", {argspost(std::string("ab\0cd", 5))})), "2");
  EXPECT_EQ(nodestrg(cstrcall("strcmp", {argspost("abc"), argspost("abc")})), "0");
  // A "[abc]" text and the byte string "abc" compare unequal, so the two forms are different
  // arguments to strcmp.
  EXPECT_NE(nodestrg(cstrcall("strcmp", {argspost("abc"), nodecstr("[abc]")})), "0");
  // Negative integers print with a leading 0, so -7 appears as "07".
  EXPECT_EQ(nodestrg(cstrcall("atoi", {argspost("-7")})), "07");

  char d[8];
  std::memset(d, '.', sizeof d);
  // strcpy returns its destination address. The copy writes the terminating zero and leaves the
  // bytes after it untouched.
  EXPECT_EQ(nodestrg(cstrcall("strcpy", {addr(d), argspost("hi")})), nodestrg(addr(d)));
  EXPECT_EQ(std::string(d, 4), std::string("hi\0.", 4));
  // strncpy takes its source as an address only.
  EXPECT_EQ(cstrcall("strncpy", {addr(d), argspost("hi"), ntgrfrom(2)}), argsnone());
}

TEST(Cstr, LongResultsClampTo32BitsAndSetErrno) {
  struct Case {
    const char* name;
    const char* text;
    const char* value;
    int error;  // errno after the call, which starts at EDOM
  } cases[] = {
      {"strtol", "2147483647", "2147483647", EDOM},
      {"strtol", "2147483648", "2147483647", ERANGE},
      {"strtol", "-2147483649", "02147483648", ERANGE},
      {"atol", "99999999999999999999", "2147483647", ERANGE},
      {"strtoul", "4294967295", "4294967295", EDOM},
      {"strtoul", "-1", "4294967295", EDOM},
      {"strtoul", "4294967296", "4294967295", ERANGE},
      {"strtoul", "-4294967296", "4294967295", ERANGE},
      {"strtoul", "99999999999999999999", "4294967295", ERANGE},
  };
  for (const Case& c : cases) {
    // errno is preset to EDOM so the check can tell an untouched errno from one the call set.
    // Results outside 32 bits clamp to the 32-bit bounds and set ERANGE, while "-1" through
    // strtoul wraps to 4294967295 with errno left alone.
    errno = EDOM;
    Hand text = argspost(c.text);
    // atol takes only the text, while the strto rows also take an end pointer of 0 and base 10.
    Hand got = std::strcmp(c.name, "atol") == 0 ? cstrcall(c.name, {text})
                                                  : cstrcall(c.name, {text, ntgrfrom(0), ntgrfrom(10)});
    EXPECT_EQ(nodestrg(got), c.value) << c.name << " " << c.text;
    EXPECT_EQ(errno, c.error) << c.name << " " << c.text;
  }
}

}  // namespace
