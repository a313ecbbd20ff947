// The process entry: command line, program file, then the stages in order:
// read, load prelude and builtins, load the program, check and run, fetch the
// result. Any stage's error report is printed in colour and ends the process
// with status 128; a program's integer result gives the exit status.
#include <cstdint>
#include <cstdio>
#include <string>

#include "driver/heap.h"
#include "driver/rept.h"
#include "front/text.h"
#include "link/load.h"
#include "reduce/loop.h"
#include "values/ntgr.h"

namespace {

constexpr int kStatusUsage = 1;
constexpr int kStatusReport = 128;

// Backslashes, DEL, control bytes and bytes from 128 up are written as \xHH.
std::string mainquot(const char* name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\\' || c == 127 || c < 32 || c >= 128) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int mainfail(const Report& r) {
  reptprnt(r);
  return kStatusReport;
}

}  // namespace

int main(int argc, char** argv) {
  heaphook();
  if (argc < 2) {
    std::fputs("Error.\n Type: Usage\nUsage: qel file arg0 arg1 arg2 ...\n\\/\n", stderr);
    return kStatusUsage;
  }
  std::string program;
  if (!textread(argv[1], program)) {
    std::fputs("Error.\n", stdout);
    std::fflush(stdout);
    std::string rest = " Type: Start\n Name: \"" + mainquot(argv[1]) + "\"\nCould not read program file.\n\\/\n";
    std::fputs(rest.c_str(), stderr);
    return kStatusReport;
  }
  loadinit();
  Report loaded = loadprog(program, 0);
  if (!reptokay(loaded)) return mainfail(loaded);
  Report ran = loopstag(argv);
  if (!reptokay(ran)) return mainfail(ran);
  std::fflush(stdout);
  return static_cast<int>(static_cast<uint32_t>(ntgrsign(loadfetc())));
}
