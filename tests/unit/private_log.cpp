// Every unit test process writes its diagnostics log into a directory of its
// own, so that tests never see lines written by other processes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class PrivateLog : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-unit-XXXXXX").string();
    if (!mkdtemp(pattern.data())) FAIL() << "cannot make a private directory for the log";
    dir_ = pattern;
    setenv("QEL_LOG", (dir_ / "voza.log").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

 private:
  std::filesystem::path dir_;
};

[[maybe_unused]] ::testing::Environment* const kPrivateLog =
    ::testing::AddGlobalTestEnvironment(new PrivateLog);

}  // namespace
