// The diagnostics log appends to a regular file of the running user and to
// nothing else: a symbolic link, a directory or another user's file planted at
// its path is left alone.
#include "driver/vlog.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class VlogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qel-vlog-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    log = dir / "voza.log";
    saved = getenv("QEL_LOG") ? getenv("QEL_LOG") : "";
    setenv("QEL_LOG", log.c_str(), 1);
  }
  void TearDown() override {
    setenv("QEL_LOG", saved.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  fs::path dir, log;
  std::string saved;
};

TEST_F(VlogTest, AppendsToARegularFileCreatingIt) {
  vlogaddl("First f: a\n");
  vlogaddl(std::string_view("x\0y\n", 4));
  EXPECT_EQ(slurp(log), std::string("First f: a\nx\0y\n", 15));
}

TEST_F(VlogTest, NeverFollowsASymbolicLink) {
  fs::path target = dir / "victim";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, log);
  vlogaddl("First f: a\n");
  EXPECT_EQ(slurp(target), "keep");
  EXPECT_TRUE(fs::is_symlink(log));
  // A dangling link is not followed into a new file either.
  fs::remove(target);
  vlogaddl("First f: a\n");
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(VlogTest, SkipsWhatIsNotARegularFile) {
  fs::create_directory(log);
  vlogaddl("First f: a\n");
  EXPECT_TRUE(fs::is_directory(log));
  fs::remove(log);
  ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
  vlogaddl("First f: a\n");  // no reader: must neither block nor write
  EXPECT_TRUE(fs::is_fifo(log));
}

TEST_F(VlogTest, SkipsAFileOfAnotherUser) {
  std::ofstream(log) << "theirs";
  if (chown(log.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) != 0) GTEST_SKIP() << "cannot give a file away here";
  vlogaddl("First f: a\n");
  EXPECT_EQ(slurp(log), "theirs");
}

TEST_F(VlogTest, PathComesFromTheEnvironmentOrTheDefault) {
  EXPECT_EQ(vlogpath(), log.string());
  setenv("QEL_LOG", "", 1);
  EXPECT_EQ(vlogpath(), "/tmp/voza.log");
}

}  // namespace
