// The process entry: the command line, then the stages in order: read the
// program, load prelude and builtins, load the program, check and run, fetch
// the result. Any stage's error report is printed in colour and ends the
// process with status 128; a program's integer result gives the exit status.
// Options are recognised only as the first argument, from one table; without
// one, `qel file arg0 ...` runs the file and nothing else changes its output.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "driver/heap.h"
#include "driver/rept.h"
#include "driver/sess.h"
#include "driver/spot.h"
#include "driver/stat.h"
#include "front/text.h"
#include "link/load.h"
#include "reduce/loop.h"
#include "values/ntgr.h"

namespace {

constexpr int kStatusUsage = 1;
constexpr int kStatusReport = 128;
constexpr const char* kUsage = "Usage: qel file arg0 arg1 arg2 ...\n";

// Loads and runs the program `text` (from `label`, for the location line) with
// the argument vector the program sees.
int mainrun(std::string_view label, const std::string& text, char** argv) {
  loadinit();
  Report loaded = loadprog(text, 0);
  if (!reptokay(loaded)) {
    spotrept(loaded, label, text);
    return kStatusReport;
  }
  Report ran = loopstag(argv);
  if (!reptokay(ran)) {
    spotrept(ran, label, text);
    return kStatusReport;
  }
  std::fflush(stdout);
  return static_cast<int>(static_cast<uint32_t>(ntgrsign(loadfetc())));
}

// qel file arg0 ...: the program sees the argument vector as it is.
int mainfile(int argc, char** argv) {
  std::string program;
  if (!textread(argv[1], program)) {
    reptstrt(argv[1]);
    return kStatusReport;
  }
  return mainrun(argv[1], program, argv);
}

// ---- options: each gets the whole argument vector, argv[1] being the option ----

int opteval(int argc, char** argv) {
  // The program sees [qel, -e, arg0, ...]: arg0 stands where it would after a file name.
  std::vector<char*> seen{argv[0], argv[1]};
  seen.insert(seen.end(), argv + 3, argv + argc);
  seen.push_back(nullptr);
  return mainrun("-e", argv[2], seen.data());
}

// qel --stats file arg0 ...: the program runs as `qel file arg0 ...` would, seeing
// [qel, file, arg0, ...]; then the work counters go to standard error.
int optstat(int argc, char** argv) {
  auto start = std::chrono::steady_clock::now();
  std::vector<char*> seen{argv[0]};
  seen.insert(seen.end(), argv + 2, argv + argc);
  seen.push_back(nullptr);
  int status = mainfile(argc - 1, seen.data());
  std::fflush(stdout);
  std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  statshow(stderr, wall.count());
  return status;
}

int optsess(int argc, char** argv) { return sessmain(argc > 2 ? argv[2] : nullptr); }

int opthelp(int, char**);

int optvers(int, char**) {
  std::fputs("qel " QEL_VERSION "\n", stdout);
  return 0;
}

struct Option {
  const char* name;
  const char* args;  // as the usage shows them
  int least, most;   // how many arguments may follow the option; -1: any number
  const char* help;
  int (*run)(int argc, char** argv);
};

const Option kOptions[] = {
    {"-e", "TEXT arg0 ...", 1, -1, "run TEXT as the program; it sees the arguments qel, -e, arg0, ...", opteval},
    {"-i", "[file]", 0, 1, "interactive session, after loading the file's definitions", optsess},
    {"--stats", "file arg0 ...", 1, -1, "run the file as usual, then write work counters to standard error", optstat},
    {"--help", "", 0, 0, "show this text", opthelp},
    {"--version", "", 0, 0, "show the version", optvers},
};

int opthelp(int, char**) {
  std::string text = kUsage;
  text +=
      "\n"
      "Runs the program in file: its entry expression is applied to the address of the\n"
      "argument vector [qel, file, arg0, ...], and its integer result is the exit status.\n"
      "Error reports go to standard error, with status 128.\n"
      "\n"
      "Options, recognised only as the first argument (a program file named like an\n"
      "option runs as ./NAME):\n";
  for (const Option& o : kOptions) {
    std::string head = std::string("  ") + o.name + (*o.args ? " " : "") + o.args;
    head.resize(std::max<size_t>(head.size() + 2, 25), ' ');
    text += head + o.help + "\n";
  }
  text +=
      "\n"
      "In the session each line is a definition (name\\params\\body), kept, or an\n"
      "expression, checked against the definitions so far, evaluated and printed;\n"
      ":q or end of input ends it.\n"
      "\n"
      "Environment: QEL_LOG names the diagnostics log (default /tmp/voza.log).\n";
  std::fputs(text.c_str(), stdout);
  return 0;
}

// A usage report about the option `name`: status 1, as for a missing file.
int optfail(const char* name, const std::string& why) {
  std::string text = std::string("Error.\n Type: Usage\n Name: ") + name + "\n" + why +
                     "qel --help lists the options.\n\\/\n";
  std::fputs(text.c_str(), stderr);
  return kStatusUsage;
}

int optsrun(int argc, char** argv) {
  const char* name = argv[1];
  for (const Option& o : kOptions) {
    if (std::strcmp(name, o.name) != 0) continue;
    int more = argc - 2;
    if (more < o.least || (o.most >= 0 && more > o.most))
      return optfail(name, std::string("Usage: qel ") + o.name + (*o.args ? " " : "") + o.args + "\n");
    return o.run(argc, argv);
  }
  return optfail(name, std::string("Unknown option; a program file of that name runs as ./") + name + "\n" + kUsage);
}

}  // namespace

int main(int argc, char** argv) {
  heaphook();
  // A write to a closed pipe fails with EPIPE, which the program can see.
  std::signal(SIGPIPE, SIG_IGN);
  if (argc < 2) {
    std::fputs("Error.\n Type: Usage\nUsage: qel file arg0 arg1 arg2 ...\n\\/\n", stderr);
    return kStatusUsage;
  }
  // "-" alone stays a file name, as it always was.
  if (argv[1][0] == '-' && argv[1][1] != 0) return optsrun(argc, argv);
  return mainfile(argc, argv);
}
