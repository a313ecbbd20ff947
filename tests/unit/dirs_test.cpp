// Directory reading in our own records: the entry layout that programs read
// by offset, the kinds of entries, the end of a directory, and the handles
// that are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "builtins/dirs.h"

namespace {

// Reads a T at byte offset at. Copying through memcpy avoids the misaligned, type-punned read that
// a pointer cast would make.
template <typename T>
T field(const void* entr, size_t at) {
  T v;
  std::memcpy(&v, static_cast<const unsigned char*>(entr) + at, sizeof v);
  return v;
}

// Creates a fresh directory under the test temporary directory and removes it, with everything in
// it, when the test ends.
struct Scratch {
  std::string path;
  Scratch() {
    std::string pattern = testing::TempDir() + "qeldirsXXXXXX";
    // mkdtemp rewrites the trailing X characters in place, so the pattern must be a writable
    // buffer.
    path = mkdtemp(pattern.data());
  }
  ~Scratch() { std::system(("rm -rf '" + path + "'").c_str()); }
};

TEST(Dirs, EntriesInTheDescribedLayout) {
  Scratch d;
  std::ofstream(d.path + "/file") << "x";
  ASSERT_EQ(mkdir((d.path + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink("file", (d.path + "/link").c_str()), 0);
  // A 255-byte name, the usual maximum name length, shows that the name field holds the longest
  // entry.
  std::string longest(255, 'n');
  std::ofstream(d.path + "/" + longest) << "";

  void* hand = dirsopen(d.path.c_str());
  ASSERT_NE(hand, nullptr);
  std::map<std::string, uint32_t> kinds;
  int32_t count = 0;
  while (void* e = dirsread(hand)) {
    ++count;
    std::string name(static_cast<const char*>(e) + DIRS_NAME);
    EXPECT_EQ(field<uint64_t>(e, DIRS_NAMELEN), name.size()) << name;
    // Every record reports the same fixed length, DIRS_ENTR, whatever the length of its name.
    EXPECT_EQ(field<uint16_t>(e, DIRS_RECLEN), DIRS_ENTR) << name;
    EXPECT_EQ(field<uint32_t>(e, 0), 0u) << name;  // d_ino
    // The offset field counts entries from 1, so it equals count after the increment.
    EXPECT_EQ(field<int32_t>(e, DIRS_OFFS), count) << name;
    // Past the name's zero byte the record holds nothing of an earlier entry.
    for (size_t at = DIRS_NAME + name.size(); at < DIRS_ENTR; ++at)
      ASSERT_EQ(static_cast<const unsigned char*>(e)[at], 0) << name << " at " << at;
    kinds[name] = field<uint32_t>(e, DIRS_TYPE);
  }
  // Reading after the end keeps returning null instead of starting over.
  EXPECT_EQ(dirsread(hand), nullptr);  // still at the end
  EXPECT_EQ(dirsshut(hand), 0);
  // "." and ".." are reported as directories. The link is reported as a link, not as the file it
  // points to.
  std::map<std::string, uint32_t> want = {{".", DIRS_DIRE},  {"..", DIRS_DIRE},    {"file", DIRS_FILE},
                                          {"sub", DIRS_DIRE}, {"link", DIRS_LINK}, {longest, DIRS_FILE}};
  EXPECT_EQ(kinds, want);
}

TEST(Dirs, DevicesHaveTheirKind) {
  void* hand = dirsopen("/dev");
  ASSERT_NE(hand, nullptr);
  // Keeps its starting value unless an entry named "null" is seen.
  uint32_t null_kind = 1;
  while (void* e = dirsread(hand))
    if (std::strcmp(static_cast<const char*>(e) + DIRS_NAME, "null") == 0) null_kind = field<uint32_t>(e, DIRS_TYPE);
  EXPECT_EQ(null_kind, DIRS_DEVI);
  EXPECT_EQ(dirsshut(hand), 0);
}

TEST(Dirs, RefusedPathsAndHandles) {
  struct Case {
    const char* path;
    int err;
  } cases[] = {{"", ENOENT}, {nullptr, EFAULT}, {"/no/such/place", ENOENT}, {"/dev/null", ENOTDIR}};
  for (const Case& c : cases) {
    // errno is cleared before each call so the check sees only what dirsopen set.
    errno = 0;
    EXPECT_EQ(dirsopen(c.path), nullptr) << (c.path ? c.path : "null");
    EXPECT_EQ(errno, c.err) << (c.path ? c.path : "null");
  }
  errno = 0;
  // A null handle is refused by both calls with EBADF: read returns null and shut returns -1.
  EXPECT_EQ(dirsread(nullptr), nullptr);
  EXPECT_EQ(errno, EBADF);
  errno = 0;
  EXPECT_EQ(dirsshut(nullptr), -1);
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
