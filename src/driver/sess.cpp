// The interactive session. The session itself only loads: it keeps the
// definitions in `oath` as the loader leaves them and never checks or runs
// anything. Each expression is checked and evaluated in a child process that
// fork gives a copy of the session: the checks rewrite and prune `oath`,
// evaluation memoises constants and fills the analysis caches of shared
// leaves, and a program may run out of memory, end the process or never end
// (Ctrl-C stops it); none of that reaches the session, which reads the next
// line as if nothing had run.
#include "driver/sess.h"

#include <editline/readline.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/rept.h"
#include "driver/spot.h"
#include "front/pars.h"
#include "front/text.h"
#include "link/load.h"
#include "reduce/loop.h"

namespace {

constexpr int kStatusReport = 128;
constexpr const char* kPrompt = "qel> ";
constexpr const char* kLabel = "input";  // how the location line names a typed line
constexpr const char* kBanner =
    "qel interactive session: a definition (name\\params\\body) or an expression per line;\n"
    ":q or end of input ends it, Ctrl-C stops an evaluation.\n";

// Reads lines with libedit when `edit`, else with getline, which keeps every byte.
struct Reader {
  bool edit;
  char* buffer = nullptr;
  size_t size = 0;
};

// The next line without its line break; false at end of input.
bool linenext(Reader& r, std::string& line) {
  if (r.edit) {
    char* got = readline(kPrompt);
    if (!got) return false;
    line = got;
    if (*got) add_history(got);
    std::free(got);
    return true;
  }
  ssize_t n = getline(&r.buffer, &r.size, stdin);
  if (n < 0) return false;
  line.assign(r.buffer, static_cast<size_t>(n));
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return true;
}

bool linequit(const std::string& line) {
  size_t b = line.find_first_not_of(" \t\r");
  size_t e = line.find_last_not_of(" \t\r");
  return b != std::string::npos && line.compare(b, e - b + 1, ":q") == 0;
}

// In the child: the line's expression with the line's own definitions, checked
// and evaluated; the value printed, or the report. Never returns.
[[noreturn]] void evalkid(const std::vector<ParsSegm>& segs, const std::string& line, size_t number) {
  int status = 0;
  oath[""] = segs[0].tree;
  Report r;
  for (size_t i = 1; i < segs.size() && reptokay(r); ++i) r = loadkeep(segs[i], 0);
  std::string shown;
  if (reptokay(r)) r = loopshow(shown);
  if (reptokay(r)) {
    shown += '\n';
    std::fwrite(shown.data(), 1, shown.size(), stdout);
  } else {
    spotrept(r, kLabel, line, number);
    status = kStatusReport;
  }
  std::fflush(nullptr);
  _exit(status);  // no exit handlers: they belong to the session
}

// Evaluates in a child and waits for it. While it runs, Ctrl-C is the child's
// alone: the session blocks and ignores SIGINT, and drops the one it got when
// the child has ended. The child holds a SIGINT that comes before it is ready
// until it unblocks, so no Ctrl-C is lost.
void evalline(const std::vector<ParsSegm>& segs, const std::string& line, size_t number) {
  std::fflush(nullptr);
  sigset_t intr, mask;
  sigemptyset(&intr);
  sigaddset(&intr, SIGINT);
  sigprocmask(SIG_BLOCK, &intr, &mask);
  struct sigaction ignore = {}, saved = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &saved);
  pid_t kid = fork();
  if (kid == 0) {
    signal(SIGINT, SIG_DFL);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    evalkid(segs, line, number);
  }
  int status = 0;
  if (kid < 0) {
    std::fputs("qel: could not start the evaluation\n", stderr);
  } else {
    while (waitpid(kid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &ignore, nullptr);  // discards a pending SIGINT
  sigaction(SIGINT, &saved, nullptr);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  if (kid > 0 && WIFSIGNALED(status)) {
    if (WTERMSIG(status) == SIGINT) {
      std::fputs("Interrupted.\n", stderr);
    } else {
      std::fprintf(stderr, "The evaluation stopped on signal %d.\n", WTERMSIG(status));
    }
  }
  std::fflush(stderr);
}

// One line: its definitions kept, or its expression evaluated.
void lineread(const std::string& line, size_t number) {
  if (textnorm(line).empty()) return;
  std::vector<ParsSegm> segs;
  Report cut = loadcuts(line, 0, segs);
  if (!reptokay(cut)) {
    spotrept(cut, kLabel, line, number);
    return;
  }
  if (!loaddefn(segs[0].tree)) {
    evalline(segs, line, number);
    return;
  }
  for (const ParsSegm& seg : segs) {
    Report kept = loadkeep(seg, 0);
    if (!reptokay(kept)) {
      spotrept(kept, kLabel, line, number);
      return;
    }
  }
}

}  // namespace

int sessmain(const char* path) {
  std::string file;
  if (path && !textread(path, file)) {
    reptstrt(path);
    return kStatusReport;
  }
  loadinit();
  Report loaded = loadprog(file, 0);
  if (!reptokay(loaded)) {
    spotrept(loaded, path ? path : "", file);
    return kStatusReport;
  }

  Reader reader{isatty(STDIN_FILENO) == 1};
  if (reader.edit && isatty(STDOUT_FILENO)) std::fputs(kBanner, stdout);
  std::string line;
  size_t number = 0;
  while (linenext(reader, line)) {
    ++number;
    if (linequit(line)) break;
    lineread(line, number);
  }
  std::free(reader.buffer);
  std::fflush(stdout);
  return 0;
}
