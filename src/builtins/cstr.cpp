// The C string builtins and the number parsers. Strings the C function only
// reads come as byte strings, texts (brackets included) or addresses; strings
// it writes to, and the string that strtok splits, are addresses only. Found
// positions come back as addresses into the string they were found in.
//
// `long` results are those of a 32-bit C `long`: atol and strtol clamp to its
// range and strtoul to that of a 32-bit `unsigned long`, setting errno to
// ERANGE when they do, as C does.
#include <cerrno>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "values/ntgr.h"

namespace {

// strtol with a 32-bit long.
int32_t cstrlong(const char* s, char** end, int base) {
  long long v = std::strtoll(s, end, base);
  if (v > std::numeric_limits<int32_t>::max()) {
    errno = ERANGE;
    return std::numeric_limits<int32_t>::max();
  }
  if (v < std::numeric_limits<int32_t>::min()) {
    errno = ERANGE;
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(v);
}

// strtoul with a 32-bit unsigned long: a magnitude beyond 32 bits clamps to
// the largest value, and a minus sign negates modulo 2^32.
uint32_t cstrulng(const char* s, char** end, int base) {
  const char* p = s;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool minus = *p == '-';
  int before = errno;
  errno = 0;
  unsigned long long v = std::strtoull(s, end, base);
  int after = errno;
  errno = after != 0 ? after : before;
  uint64_t size = minus ? 0 - v : v;
  if (after == ERANGE || size > std::numeric_limits<uint32_t>::max()) {
    errno = ERANGE;
    return std::numeric_limits<uint32_t>::max();
  }
  uint32_t low = static_cast<uint32_t>(size);
  return minus ? 0 - low : low;
}

// Stores the end of a parse at e, unless e is null.
void cstrsend(void* e, const char* end) {
  if (e != nullptr) std::memcpy(e, &end, sizeof end);
}

Hand cstratof(Node* const* a) {
  ArgsCstr s;
  if (!argsstrg(a[0], s)) return argsnone();
  return argsreal(std::atof(s.text));
}

Hand cstratoi(Node* const* a) {
  ArgsCstr s;
  if (!argsstrg(a[0], s)) return argsnone();
  return ntgrfrom(std::atoi(s.text));
}

Hand cstratol(Node* const* a) {
  ArgsCstr s;
  if (!argsstrg(a[0], s)) return argsnone();
  return ntgrfrom(cstrlong(s.text, nullptr, 10));
}

Hand cstrdupl(Node* const* a) {
  ArgsCstr s;
  if (!argsstrg(a[0], s)) return argsnone();
  return argsplac(strdup(s.text));
}

Hand cstrsize(Node* const* a) {
  ArgsCstr s;
  if (!argsstrg(a[0], s)) return argsnone();
  return ntgrfrom(static_cast<int64_t>(std::strlen(s.text)));
}

using CstrComp = int (*)(const char*, const char*);
using CstrCmpn = int (*)(const char*, const char*, size_t);

template <CstrComp comp>
Hand cstrcomp(Node* const* a) {
  ArgsCstr x, y;
  if (!argsstrg(a[0], x) || !argsstrg(a[1], y)) return argsnone();
  return ntgrfrom(comp(x.text, y.text));
}

template <CstrCmpn comp>
Hand cstrcmpn(Node* const* a) {
  ArgsCstr x, y;
  int64_t n;
  if (!argsstrg(a[0], x) || !argsstrg(a[1], y) || !argsntgr(a[2], n)) return argsnone();
  return ntgrfrom(comp(x.text, y.text, static_cast<size_t>(n)));
}

const char* cstrchrf(const char* s, int c) { return std::strchr(s, c); }
const char* cstrchrl(const char* s, int c) { return std::strrchr(s, c); }

template <const char* (*find)(const char*, int)>
Hand cstrfind(Node* const* a) {
  ArgsCstr s;
  int64_t c;
  if (!argsstrg(a[0], s) || !argsntgr(a[1], c)) return argsnone();
  return argsplac(find(s.text, static_cast<int>(c)));
}

const char* cstrsubs(const char* s, const char* t) { return std::strstr(s, t); }
const char* cstrsets(const char* s, const char* t) { return std::strpbrk(s, t); }

template <const char* (*find)(const char*, const char*)>
Hand cstrseek(Node* const* a) {
  ArgsCstr s, t;
  if (!argsstrg(a[0], s) || !argsstrg(a[1], t)) return argsnone();
  return argsplac(find(s.text, t.text));
}

Hand cstrspan(Node* const* a) {
  ArgsCstr s, t;
  if (!argsstrg(a[0], s) || !argsstrg(a[1], t)) return argsnone();
  return ntgrfrom(static_cast<int64_t>(std::strspn(s.text, t.text)));
}

Hand cstrsizn(Node* const* a) {
  ArgsCstr s;
  int64_t n;
  if (!argsstrg(a[0], s) || !argsntgr(a[1], n)) return argsnone();
  return ntgrfrom(static_cast<int64_t>(strnlen(s.text, static_cast<size_t>(n))));
}

Hand cstrcopy(Node* const* a) {
  void* d;
  ArgsCstr s;
  if (!argsaddr(a[0], d) || !argsstrg(a[1], s)) return argsnone();
  return argsplac(std::strcpy(static_cast<char*>(d), s.text));
}

Hand cstrcats(Node* const* a) {
  void* d;
  ArgsCstr s;
  if (!argsaddr(a[0], d) || !argsstrg(a[1], s)) return argsnone();
  return argsplac(std::strcat(static_cast<char*>(d), s.text));
}

Hand cstrcpyn(Node* const* a) {
  void *d, *s;
  int64_t n;
  if (!argsaddr(a[0], d) || !argsaddr(a[1], s) || !argsntgr(a[2], n)) return argsnone();
  return argsplac(std::strncpy(static_cast<char*>(d), static_cast<const char*>(s), static_cast<size_t>(n)));
}

Hand cstrcatn(Node* const* a) {
  void *d, *s;
  int64_t n;
  if (!argsaddr(a[0], d) || !argsaddr(a[1], s) || !argsntgr(a[2], n)) return argsnone();
  return argsplac(std::strncat(static_cast<char*>(d), static_cast<const char*>(s), static_cast<size_t>(n)));
}

// strtok keeps its place in the C runtime; the null address continues there.
Hand cstrtokn(Node* const* a) {
  void* s;
  ArgsCstr d;
  if (!argspntr(a[0], s) || !argsstrg(a[1], d)) return argsnone();
  return argsplac(std::strtok(static_cast<char*>(s), d.text));
}

// strtok_r keeps its place at the third address. Continuing from a null place
// finds no token instead of reading through it.
Hand cstrtokr(Node* const* a) {
  void *s, *place;
  ArgsCstr d;
  if (!argspntr(a[0], s) || !argsstrg(a[1], d) || !argsaddr(a[2], place)) return argsnone();
  char** saved = static_cast<char**>(place);
  if (s == nullptr && *saved == nullptr) return ntgrfrom(0);
  return argsplac(strtok_r(static_cast<char*>(s), d.text, saved));
}

Hand cstrtodb(Node* const* a) {
  ArgsCstr s;
  void* e;
  if (!argsstrg(a[0], s) || !argspntr(a[1], e)) return argsnone();
  char* end;
  double v = std::strtod(s.text, &end);
  cstrsend(e, end);
  return argsreal(v);
}

Hand cstrtoln(Node* const* a) {
  ArgsCstr s;
  void* e;
  int64_t base;
  if (!argsstrg(a[0], s) || !argspntr(a[1], e) || !argsntgr(a[2], base)) return argsnone();
  char* end;
  int32_t v = cstrlong(s.text, &end, static_cast<int>(base));
  cstrsend(e, end);
  return ntgrfrom(v);
}

Hand cstrtoul(Node* const* a) {
  ArgsCstr s;
  void* e;
  int64_t base;
  if (!argsstrg(a[0], s) || !argspntr(a[1], e) || !argsntgr(a[2], base)) return argsnone();
  char* end;
  uint32_t v = cstrulng(s.text, &end, static_cast<int>(base));
  cstrsend(e, end);
  return ntgrfrom(v);
}

// An empty string the strtok position starts at.
char cstrnone[1];

}  // namespace

void bltncstr(BltnTabl& t) {
  bltnfast<cstratof, 1>(t, "atof");
  bltnfast<cstratoi, 1>(t, "atoi");
  bltnfast<cstratol, 1>(t, "atol");
  bltnfast<cstrdupl, 1>(t, "strdup");
  bltnfast<cstrsize, 1>(t, "strlen");
  bltnfast<cstrcomp<std::strcmp>, 2>(t, "strcmp");
  bltnfast<cstrcomp<strcasecmp>, 2>(t, "strcasecmp");
  bltnfast<cstrcmpn<std::strncmp>, 3>(t, "strncmp");
  bltnfast<cstrcmpn<strncasecmp>, 3>(t, "strncasecmp");
  bltnfast<cstrfind<cstrchrf>, 2>(t, "strchr");
  bltnfast<cstrfind<cstrchrl>, 2>(t, "strrchr");
  bltnfast<cstrseek<cstrsubs>, 2>(t, "strstr");
  bltnfast<cstrseek<cstrsets>, 2>(t, "strpbrk");
  bltnfast<cstrspan, 2>(t, "strspn");
  bltnfast<cstrsizn, 2>(t, "strnlen");
  bltnfast<cstrcopy, 2>(t, "strcpy");
  bltnfast<cstrcats, 2>(t, "strcat");
  bltnfast<cstrcpyn, 3>(t, "strncpy");
  bltnfast<cstrcatn, 3>(t, "strncat");
  bltnfast<cstrtokn, 2>(t, "strtok");
  bltnfast<cstrtokr, 3>(t, "strtok_r");
  bltnfast<cstrtodb, 2>(t, "strtod");
  bltnfast<cstrtoln, 3>(t, "strtol");
  bltnfast<cstrtoul, 3>(t, "strtoul");
  // Until a program splits a string of its own, continuing answers no token.
  std::strtok(cstrnone, ",");
}
