// Standard I/O, files and directories: streams, descriptors, file names and
// directory reading. Streams, directory handles and buffers travel as integer
// addresses that the program manages. Each wrapper tests every argument in
// order and answers "Z" at the first refused one, before any effect; then it
// makes one call and turns its result into an integer, an address or "I".
//
// Null streams, buffers and strings that the call would use are refused; the
// null arguments that C gives a meaning (fflush of every stream, setbuf
// without a buffer, tmpnam into its own buffer, perror without a prefix) are
// passed on. Output keeps program order across the buffered stream and the
// descriptor calls: a write or close on a descriptor first flushes every
// stream, so that buffered bytes go out before it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "builtins/dirs.h"
#include "values/ntgr.h"

namespace {

// The C library's records as the program allocates them: a file position is
// one 8-byte offset; a buffer handed to setbuf holds 512 bytes.
constexpr size_t kPosiSize = 8;
constexpr size_t kBufsSize = 512;

// A stream argument: a non-null address taken as a FILE.
bool file(Node* n, FILE*& out) {
  void* p;
  if (!argsaddr(n, p)) return false;
  out = static_cast<FILE*>(p);
  return true;
}

bool cint(Node* n, int& out) {
  int64_t v;
  if (!argsntgr(n, v)) return false;
  out = static_cast<int>(v);
  return true;
}

// ---- streams ----

Hand stdofopn(Node* const* a) {
  ArgsCstr path, mode;
  if (!argsstrg(a[0], path) || !argsstrg(a[1], mode)) return argsnone();
  return argsplac(std::fopen(path.text, mode.text));
}

Hand stdofdop(Node* const* a) {
  int fd;
  ArgsCstr mode;
  if (!cint(a[0], fd) || !argsstrg(a[1], mode)) return argsnone();
  return argsplac(fdopen(fd, mode.text));
}

// The one-stream calls answering an int.
template <int (*call)(FILE*)>
Hand stdoints(Node* const* a) {
  FILE* f;
  if (!file(a[0], f)) return argsnone();
  return ntgrfrom(call(f));
}

int stdoclos(FILE* f) { return std::fclose(f); }
int stdoeof(FILE* f) { return std::feof(f); }
int stdoerr(FILE* f) { return std::ferror(f); }
int stdofgtc(FILE* f) { return std::fgetc(f); }
int stdogetc(FILE* f) { return getc(f); }
int stdofnum(FILE* f) { return fileno(f); }

// fflush of "0" flushes every output stream, as in C.
Hand stdoflsh(Node* const* a) {
  void* p;
  if (!argspntr(a[0], p)) return argsnone();
  return ntgrfrom(std::fflush(static_cast<FILE*>(p)));
}

Hand stdoclea(Node* const* a) {
  FILE* f;
  if (!file(a[0], f)) return argsnone();
  std::clearerr(f);
  return argsdone();
}

Hand stdorewi(Node* const* a) {
  FILE* f;
  if (!file(a[0], f)) return argsnone();
  std::rewind(f);
  return argsdone();
}

Hand stdotell(Node* const* a) {
  FILE* f;
  if (!file(a[0], f)) return argsnone();
  return ntgrfrom(ftello(f));
}

Hand stdoseek(Node* const* a) {
  FILE* f;
  int64_t offset;
  int origin;
  if (!file(a[0], f) || !argsntgr(a[1], offset) || !cint(a[2], origin)) return argsnone();
  return ntgrfrom(fseeko(f, offset, origin));
}

// File positions: the program's record is the 8-byte offset; the system's
// larger record lives only here.
Hand stdogpos(Node* const* a) {
  FILE* f;
  void* rec;
  if (!file(a[0], f) || !argsaddr(a[1], rec)) return argsnone();
  fpos_t pos;
  int done = std::fgetpos(f, &pos);
  if (done == 0) {
    int64_t offset = pos.__pos;
    std::memcpy(rec, &offset, kPosiSize);
  }
  return ntgrfrom(done);
}

Hand stdospos(Node* const* a) {
  FILE* f;
  void* rec;
  if (!file(a[0], f) || !argsaddr(a[1], rec)) return argsnone();
  int64_t offset;
  std::memcpy(&offset, rec, kPosiSize);
  fpos_t pos;
  std::memset(&pos, 0, sizeof pos);
  pos.__pos = offset;
  return ntgrfrom(std::fsetpos(f, &pos));
}

// A buffer given to setbuf is used for its first 512 bytes; "0" makes the
// stream unbuffered.
Hand stdosbuf(Node* const* a) {
  FILE* f;
  void* buf;
  if (!file(a[0], f) || !argspntr(a[1], buf)) return argsnone();
  if (buf == nullptr)
    std::setvbuf(f, nullptr, _IONBF, 0);
  else
    std::setvbuf(f, static_cast<char*>(buf), _IOFBF, kBufsSize);
  return argsdone();
}

// The calls on a character and a stream answering an int.
template <int (*call)(int, FILE*)>
Hand stdochrs(Node* const* a) {
  int c;
  FILE* f;
  if (!cint(a[0], c) || !file(a[1], f)) return argsnone();
  return ntgrfrom(call(c, f));
}

int stdoungc(int c, FILE* f) { return std::ungetc(c, f); }
int stdofptc(int c, FILE* f) { return std::fputc(c, f); }
int stdoputc(int c, FILE* f) { return putc(c, f); }

// The string is an address only: a text or byte string is refused.
Hand stdofpts(Node* const* a) {
  void* s;
  FILE* f;
  if (!argsaddr(a[0], s) || !file(a[1], f)) return argsnone();
  return ntgrfrom(std::fputs(static_cast<const char*>(s), f));
}

Hand stdofgts(Node* const* a) {
  void* buf;
  int n;
  FILE* f;
  if (!argsaddr(a[0], buf) || !cint(a[1], n) || !file(a[2], f)) return argsnone();
  return argsplac(std::fgets(static_cast<char*>(buf), n, f));
}

Hand stdofred(Node* const* a) {
  void* buf;
  int64_t item, count;
  FILE* f;
  if (!argsaddr(a[0], buf) || !argsntgr(a[1], item) || !argsntgr(a[2], count) || !file(a[3], f))
    return argsnone();
  return ntgrfrou(std::fread(buf, static_cast<size_t>(item), static_cast<size_t>(count), f));
}

// Never reads past the end of a byte string or text handed as the data: the
// count shrinks to the whole items the value holds.
Hand stdofwrt(Node* const* a) {
  ArgsCstr data;
  uint64_t item, count;
  FILE* f;
  if (!argsstrg(a[0], data) || !argsntrl(a[1], item) || !argsntrl(a[2], count) || !file(a[3], f))
    return argsnone();
  if (data.size != SIZE_MAX && item != 0) count = std::min<uint64_t>(count, data.size / item);
  return ntgrfrou(std::fwrite(data.text, item, count, f));
}

Hand stdotmpf(Node* const*) { return argsplac(std::tmpfile()); }
Hand stdosout(Node* const*) { return argsplac(stdout); }
Hand stdoserr(Node* const*) { return argsplac(stderr); }

// ---- the standard streams ----

Hand stdogchr(Node* const*) { return ntgrfrom(std::getchar()); }

Hand stdopchr(Node* const* a) {
  int c;
  if (!cint(a[0], c)) return argsnone();
  return ntgrfrom(std::putchar(c));
}

Hand stdoputs(Node* const* a) {
  ArgsCstr s;
  if (!argsstrg(a[0], s)) return argsnone();
  return ntgrfrom(std::puts(s.text));
}

// Standard output goes first, so that the message follows what came before.
Hand stdoperr(Node* const* a) {
  ArgsCstr s;
  if (!argscstr(a[0], s)) return argsnone();
  std::fflush(stdout);
  std::perror(s.text);
  return argsdone();
}

// ---- descriptors ----

Hand stdoread(Node* const* a) {
  int fd;
  void* buf;
  int64_t count;
  if (!cint(a[0], fd) || !argspntr(a[1], buf) || !argsntgr(a[2], count)) return argsnone();
  std::fflush(stdout);  // a prompt shows before the program waits for input
  return ntgrfrom(::read(fd, buf, static_cast<size_t>(count)));
}

// Never reads past the end of a byte string or text handed as the data.
Hand stdowrit(Node* const* a) {
  int fd;
  ArgsCstr data;
  int64_t count;
  if (!cint(a[0], fd) || !argscstr(a[1], data) || !argsntgr(a[2], count)) return argsnone();
  size_t n = static_cast<size_t>(count);
  if (data.size != SIZE_MAX) n = std::min(n, data.size);
  std::fflush(nullptr);
  return ntgrfrom(::write(fd, data.text, n));
}

// Non-zero when the descriptor was closed, 0 when it was not.
Hand stdoshut(Node* const* a) {
  int fd;
  if (!cint(a[0], fd)) return argsnone();
  std::fflush(nullptr);
  return ntgrfrom(::close(fd) == 0 ? 1 : 0);
}

// ---- file names ----

Hand stdormov(Node* const* a) {
  ArgsCstr path;
  if (!argsstrg(a[0], path)) return argsnone();
  return ntgrfrom(std::remove(path.text));
}

Hand stdornam(Node* const* a) {
  ArgsCstr from, to;
  if (!argsstrg(a[0], from) || !argsstrg(a[1], to)) return argsnone();
  return ntgrfrom(std::rename(from.text, to.text));
}

// A fresh name under /tmp that nobody else can take: the file is made, empty
// and private to the user, before the name is answered. It is written to the
// buffer, or to a buffer of our own (overwritten by the next call) for "0".
Hand stdotmpn(Node* const* a) {
  void* buf;
  if (!argspntr(a[0], buf)) return argsnone();
  static char own[L_tmpnam];
  char name[] = "/tmp/qelXXXXXX";
  static_assert(sizeof name <= L_tmpnam, "the name fits a tmpnam buffer");
  int fd = mkstemp(name);
  if (fd < 0) return argsplac(nullptr);
  ::close(fd);
  char* out = buf ? static_cast<char*>(buf) : own;
  std::memcpy(out, name, sizeof name);
  return argsplac(out);
}

// ---- directories ----

Hand stdoodir(Node* const* a) {
  void* path;
  if (!argspntr(a[0], path)) return argsnone();
  return argsplac(dirsopen(static_cast<const char*>(path)));
}

Hand stdordir(Node* const* a) {
  void* hand;
  if (!argspntr(a[0], hand)) return argsnone();
  return argsplac(dirsread(hand));
}

Hand stdocdir(Node* const* a) {
  void* hand;
  if (!argspntr(a[0], hand)) return argsnone();
  return ntgrfrom(dirsshut(hand));
}

Hand stdodhnd(Node* const*) { return ntgrfrou(DIRS_HAND); }
Hand stdodent(Node* const*) { return ntgrfrou(DIRS_ENTR); }

}  // namespace

void bltnstdo(BltnTabl& t) {
  bltnside<stdofopn, 2>(t, "fopen");
  bltnside<stdofdop, 2>(t, "fdopen");
  bltnside<stdoints<stdoclos>, 1>(t, "fclose");
  bltnside<stdoflsh, 1>(t, "fflush");
  bltnside<stdoints<stdoeof>, 1>(t, "feof");
  bltnside<stdoints<stdoerr>, 1>(t, "ferror");
  bltnside<stdoclea, 1>(t, "clearerr");
  bltnside<stdorewi, 1>(t, "rewind");
  bltnside<stdoints<stdofnum>, 1>(t, "fileno");
  bltnside<stdotell, 1>(t, "ftell");
  bltnside<stdoseek, 3>(t, "fseek");
  bltnside<stdogpos, 2>(t, "fgetpos");
  bltnside<stdospos, 2>(t, "fsetpos");
  bltnside<stdosbuf, 2>(t, "setbuf");
  bltnside<stdoints<stdofgtc>, 1>(t, "fgetc");
  bltnside<stdoints<stdogetc>, 1>(t, "getc");
  bltnside<stdochrs<stdoungc>, 2>(t, "ungetc");
  bltnside<stdochrs<stdofptc>, 2>(t, "fputc");
  bltnside<stdochrs<stdoputc>, 2>(t, "putc");
  bltnside<stdofpts, 2>(t, "fputs");
  bltnside<stdofgts, 3>(t, "fgets");
  bltnside<stdofred, 4>(t, "fread");
  bltnside<stdofwrt, 4>(t, "fwrite");
  bltnside<stdotmpf, 0>(t, "tmpfile");
  bltnfast<stdosout, 0>(t, "stdout");
  bltnfast<stdoserr, 0>(t, "stderr");
  bltnside<stdogchr, 0>(t, "getchar");
  bltnside<stdopchr, 1>(t, "putchar");
  bltnside<stdoputs, 1>(t, "puts");
  bltnside<stdoperr, 1>(t, "perror");
  bltnside<stdoread, 3>(t, "read");
  bltnside<stdowrit, 3>(t, "write");
  bltnside<stdoshut, 1>(t, "close");
  bltnside<stdormov, 1>(t, "remove");
  bltnside<stdornam, 2>(t, "rename");
  bltnside<stdotmpn, 1>(t, "tmpnam");
  bltnside<stdoodir, 1>(t, "opendir");
  bltnside<stdordir, 1>(t, "readdir");
  bltnside<stdocdir, 1>(t, "closedir");
  bltnfast<stdodhnd, 0>(t, "dir");
  bltnfast<stdodent, 0>(t, "dirent");
}
