// Time, environment, process control and error numbers. Calendar times are
// 64-bit values in memory the program manages; a broken-down time is the
// program's record of nine C ints (seconds, minutes, hours, day of month,
// month, years since 1900, weekday, day of year, summer-time flag), copied to
// and from a full system record around each call, so that the system never
// reads or writes more of the program's memory than those 36 bytes. The
// system's own record, answered by gmtime and localtime, is used as it is.
//
// Every way the process ends here (exit, abort, raise, a failed assert) first
// flushes every stream, so that nothing the program wrote is lost; the
// assertion stop does that itself.
#include <signal.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "driver/fail.h"
#include "values/ntgr.h"

namespace {

constexpr size_t kTimeRecd = 9 * sizeof(int);  // the program's broken-down time

// The record that gmtime and localtime answered last: the system's own.
const struct tm*& proclibr() {
  static const struct tm* libr = nullptr;
  return libr;
}

// The broken-down time at `rec` as a full system record: the system's own is
// read whole, a program's record for its nine fields.
struct tm procload(const void* rec) {
  struct tm t;
  if (rec == proclibr()) return *static_cast<const struct tm*>(rec);
  std::memset(&t, 0, sizeof t);
  std::memcpy(&t, rec, kTimeRecd);
  return t;
}

void procsave(const struct tm& t, void* rec) {
  if (rec == proclibr())
    *static_cast<struct tm*>(rec) = t;
  else
    std::memcpy(rec, &t, kTimeRecd);
}

// ---- time ----

Hand proctime(Node* const* a) {
  void* at;
  if (!argspntr(a[0], at)) return argsnone();
  return ntgrfrom(std::time(static_cast<time_t*>(at)));
}

Hand procsize(Node* const*) { return ntgrfrom(sizeof(time_t)); }

Hand procdiff(Node* const* a) {
  int64_t x, y;
  if (!argsntgr(a[0], x) || !argsntgr(a[1], y)) return argsnone();
  return argsreal(std::difftime(static_cast<time_t>(x), static_cast<time_t>(y)));
}

Hand procmktm(Node* const* a) {
  void* rec;
  if (!argsaddr(a[0], rec)) return argsnone();
  struct tm t = procload(rec);
  time_t made = std::mktime(&t);
  procsave(t, rec);
  return ntgrfrom(made);
}

template <struct tm* (*call)(const time_t*)>
Hand procbrok(Node* const* a) {
  void* at;
  if (!argsaddr(a[0], at)) return argsnone();
  struct tm* t = call(static_cast<const time_t*>(at));
  if (t) proclibr() = t;
  return argsplac(t);
}

Hand procasct(Node* const* a) {
  void* rec;
  if (!argsaddr(a[0], rec)) return argsnone();
  struct tm t = procload(rec);
  return argsplac(std::asctime(&t));
}

Hand procctim(Node* const* a) {
  void* at;
  if (!argsaddr(a[0], at)) return argsnone();
  return argsplac(std::ctime(static_cast<const time_t*>(at)));
}

Hand procstrf(Node* const* a) {
  void* buf;
  int64_t max;
  ArgsCstr form;
  void* rec;
  if (!argsaddr(a[0], buf) || !argsntgr(a[1], max) || !argsstrg(a[2], form) || !argsaddr(a[3], rec))
    return argsnone();
  struct tm t = procload(rec);
  return ntgrfrou(std::strftime(static_cast<char*>(buf), static_cast<size_t>(max), form.text, &t));
}

// ---- environment and process ----

Hand procgenv(Node* const* a) {
  ArgsCstr name;
  if (!argsstrg(a[0], name)) return argsnone();
  return argsplac(std::getenv(name.text));
}

// The command's output follows what the program wrote before, and the
// command gets the ordinary SIGPIPE behaviour that qel itself gives up.
Hand procsyst(Node* const* a) {
  ArgsCstr cmd;
  if (!argscstr(a[0], cmd)) return argsnone();
  std::fflush(nullptr);
  struct sigaction dflt {}, old{};
  dflt.sa_handler = SIG_DFL;
  sigemptyset(&dflt.sa_mask);
  sigaction(SIGPIPE, &dflt, &old);
  int status = std::system(cmd.text);
  int keep = errno;
  sigaction(SIGPIPE, &old, nullptr);
  errno = keep;
  return ntgrfrom(status);
}

Hand procrais(Node* const* a) {
  int64_t sig;
  if (!argsntgr(a[0], sig)) return argsnone();
  std::fflush(nullptr);
  return ntgrfrom(::raise(static_cast<int>(sig)));
}

[[noreturn]] void procquit(int status) {
  std::fflush(nullptr);
  // Nothing of the interpreter needs tearing down: the program's streams are
  // flushed and the system closes the rest.
  std::_Exit(status);
}

Hand procexit(Node* const* a) {
  int64_t status;
  if (!argsntgr(a[0], status)) return argsnone();
  procquit(static_cast<int>(static_cast<uint32_t>(status)));
}

Hand procabrt(Node* const*) {
  std::fflush(nullptr);
  std::abort();
}

Hand procasrt(Node* const* a) {
  Node* n = a[0];
  if (!nodegetu(n)) return argsnone();
  char c = nodetext(n)[0];
  if (c == 'K') return argsdone();
  if (c != 'H') return argsnone();
  failhalt("coolbool(a)");
}

// ---- error numbers ----

Hand procerno(Node* const*) { return ntgrfrom(errno); }

Hand procserr(Node* const* a) {
  int64_t e;
  if (!argsntgr(a[0], e)) return argsnone();
  return argsplac(std::strerror(static_cast<int>(e)));
}

template <int value>
Hand procnumb(Node* const*) {
  return ntgrfrom(value);
}

}  // namespace

void bltnproc(BltnTabl& t) {
  bltnside<proctime, 1>(t, "time");
  bltnfast<procsize, 0>(t, "time_t");
  bltnfast<procdiff, 2>(t, "difftime");
  bltnside<procmktm, 1>(t, "mktime");
  bltnside<procbrok<std::gmtime>, 1>(t, "gmtime");
  bltnside<procbrok<std::localtime>, 1>(t, "localtime");
  bltnside<procasct, 1>(t, "asctime");
  bltnside<procctim, 1>(t, "ctime");
  bltnside<procstrf, 4>(t, "strftime");
  bltnfast<procgenv, 1>(t, "getenv");
  bltnside<procsyst, 1>(t, "system");
  bltnside<procrais, 1>(t, "raise");
  bltnside<procexit, 1>(t, "exit");
  bltnside<procabrt, 0>(t, "abort");
  bltnside<procasrt, 1>(t, "assert");
  bltnfast<procerno, 0>(t, "errno");
  bltnfast<procserr, 1>(t, "strerror");
  bltnfast<procnumb<EACCES>, 0>(t, "eacces");
  bltnfast<procnumb<EBADF>, 0>(t, "ebadf");
  bltnfast<procnumb<ECONNABORTED>, 0>(t, "econnaborted");
  bltnfast<procnumb<EFAULT>, 0>(t, "efault");
  bltnfast<procnumb<EINTR>, 0>(t, "eintr");
  bltnfast<procnumb<EINVAL>, 0>(t, "einval");
  bltnfast<procnumb<EIO>, 0>(t, "eio");
  bltnfast<procnumb<EMFILE>, 0>(t, "emfile");
  bltnfast<procnumb<ENFILE>, 0>(t, "enfile");
  bltnfast<procnumb<ENODEV>, 0>(t, "enodev");
  bltnfast<procnumb<ENOMEM>, 0>(t, "enomem");
  bltnfast<procnumb<ENOTSOCK>, 0>(t, "enotsock");
  bltnfast<procnumb<ENXIO>, 0>(t, "enxio");
  bltnfast<procnumb<EOPNOTSUPP>, 0>(t, "eopnotsupp");
  bltnfast<procnumb<EOVERFLOW>, 0>(t, "eoverflow");
  bltnfast<procnumb<EWOULDBLOCK>, 0>(t, "ewouldblock");
}
