// The builtin table: every builtin's name and arity, and the implementation
// that runs when the reducer applies the name to that many values. Each family
// file registers its rows; every row has an implementation once they have.
#include "builtins/bltn.h"

#include <cstdio>
#include <cstdlib>

#include "graph/atom.h"

namespace {

// One static row: the name and how many values the reducer applies it to before it runs; the
// implementation is filled in later by a family.
struct BltnName {
  const char* name;
  int arity;
};

// All 224 builtins by family.
const BltnName kRows[] = {
    // operators
    {"buck", 1},
    {"wave", 1},
    {"cent", 2},
    {"dash", 2},
    {"diff", 2},
    {"gteq", 2},
    {"less", 2},
    {"mult", 2},
    {"over", 2},
    {"plus", 2},
    {"powa", 2},
    {"same", 2},
    // sequences
    {"flip", 1},
    {"leaf", 1},
    {"left", 1},
    {"rank", 1},
    {"rght", 1},
    {"tail", 1},
    {"cats", 2},
    {"look", 2},
    {"cork", 3},
    {"into", 3},
    // conversions
    {"init", 1},
    {"lord", 1},
    {"lots", 1},
    {"real", 1},
    {"rows", 1},
    {"tern", 1},
    {"type", 1},
    {"raws", 2},
    // memory
    {"free", 1},
    {"gets", 1},
    {"gett", 1},
    {"getu", 1},
    {"getv", 1},
    {"getw", 1},
    {"getx", 1},
    {"gety", 1},
    {"getz", 1},
    {"leak", 1},
    {"malloc", 1},
    {"bzero", 2},
    {"calloc", 2},
    {"copy", 2},
    {"realloc", 2},
    {"sett", 2},
    {"setu", 2},
    {"setw", 2},
    {"setx", 2},
    {"memchr", 3},
    {"memcmp", 3},
    {"memcpy", 3},
    {"memmove", 3},
    {"memset", 3},
    // math and characters
    {"rand", 0},
    {"rand_max", 0},
    {"abs", 1},
    {"acos", 1},
    {"asin", 1},
    {"atan", 1},
    {"ceil", 1},
    {"cos", 1},
    {"cosh", 1},
    {"erf", 1},
    {"erfc", 1},
    {"exp", 1},
    {"fabs", 1},
    {"floor", 1},
    {"isalnum", 1},
    {"isalpha", 1},
    {"isascii", 1},
    {"isblank", 1},
    {"isdigit", 1},
    {"isgraph", 1},
    {"islower", 1},
    {"isprint", 1},
    {"ispunct", 1},
    {"isspace", 1},
    {"isupper", 1},
    {"labs", 1},
    {"log", 1},
    {"sin", 1},
    {"sinh", 1},
    {"sqrt", 1},
    {"srand", 1},
    {"tan", 1},
    {"tanh", 1},
    {"toascii", 1},
    {"tolower", 1},
    {"toupper", 1},
    {"fmod", 2},
    {"frexp", 2},
    {"hypot", 2},
    {"ldexp", 2},
    {"modf", 2},
    {"nextafter", 2},
    {"pow", 2},
    // C strings and number parsing
    {"atof", 1},
    {"atoi", 1},
    {"atol", 1},
    {"strdup", 1},
    {"strlen", 1},
    {"strcasecmp", 2},
    {"strcat", 2},
    {"strchr", 2},
    {"strcmp", 2},
    {"strcpy", 2},
    {"strnlen", 2},
    {"strpbrk", 2},
    {"strrchr", 2},
    {"strspn", 2},
    {"strstr", 2},
    {"strtod", 2},
    {"strtok", 2},
    {"strncasecmp", 3},
    {"strncat", 3},
    {"strncmp", 3},
    {"strncpy", 3},
    {"strtok_r", 3},
    {"strtol", 3},
    {"strtoul", 3},
    // standard I/O, files and directories
    {"dir", 0},
    {"dirent", 0},
    {"getchar", 0},
    {"stderr", 0},
    {"stdout", 0},
    {"tmpfile", 0},
    {"clearerr", 1},
    {"close", 1},
    {"closedir", 1},
    {"fclose", 1},
    {"feof", 1},
    {"ferror", 1},
    {"fflush", 1},
    {"fgetc", 1},
    {"fileno", 1},
    {"ftell", 1},
    {"getc", 1},
    {"opendir", 1},
    {"perror", 1},
    {"putchar", 1},
    {"puts", 1},
    {"readdir", 1},
    {"remove", 1},
    {"rewind", 1},
    {"tmpnam", 1},
    {"fdopen", 2},
    {"fgetpos", 2},
    {"fopen", 2},
    {"fputc", 2},
    {"fputs", 2},
    {"fsetpos", 2},
    {"putc", 2},
    {"rename", 2},
    {"setbuf", 2},
    {"ungetc", 2},
    {"fgets", 3},
    {"fseek", 3},
    {"read", 3},
    {"write", 3},
    {"fread", 4},
    {"fwrite", 4},
    // time, environment, process and error numbers
    {"abort", 0},
    {"eacces", 0},
    {"ebadf", 0},
    {"econnaborted", 0},
    {"efault", 0},
    {"eintr", 0},
    {"einval", 0},
    {"eio", 0},
    {"emfile", 0},
    {"enfile", 0},
    {"enodev", 0},
    {"enomem", 0},
    {"enotsock", 0},
    {"enxio", 0},
    {"eopnotsupp", 0},
    {"eoverflow", 0},
    {"errno", 0},
    {"ewouldblock", 0},
    {"time_t", 0},
    {"asctime", 1},
    {"assert", 1},
    {"ctime", 1},
    {"exit", 1},
    {"getenv", 1},
    {"gmtime", 1},
    {"localtime", 1},
    {"mktime", 1},
    {"raise", 1},
    {"strerror", 1},
    {"system", 1},
    {"time", 1},
    {"difftime", 2},
    {"strftime", 4},
    // sockets
    {"addrinfo", 0},
    {"af_unspec", 0},
    {"ai_passive", 0},
    {"fd_set", 0},
    {"sock_stream", 0},
    {"closesocket", 1},
    {"freeaddrinfo", 1},
    {"gai_strerror", 1},
    {"htonl", 1},
    {"htons", 1},
    {"ntohl", 1},
    {"ntohs", 1},
    {"gethostname", 2},
    {"listen", 2},
    {"shutdown", 2},
    {"accept", 3},
    {"bind", 3},
    {"connect", 3},
    {"getpeername", 3},
    {"inet_pton", 3},
    {"socket", 3},
    {"getaddrinfo", 4},
    {"inet_ntop", 4},
    {"recv", 4},
    {"send", 4},
    {"setsockopt", 5},
    {"recvfrom", 6},
    {"sendto", 6},
    {"getnameinfo", 7},
};

}  // namespace

// Filling runs in three steps whose order matters: every name first gets its arity with null
// implementations, then each family overwrites its own rows through bltnfast, which asserts the
// arity it was written for against the row's, and last every row is checked for an implementation.
// A family naming a row missing from kRows gets a fresh value-initialized row of arity 0 from
// operator[], so the arity assertion trips for any non-zero arity.
BltnTabl& bltntabl() {
  static BltnTabl table;
  // The emptiness test is what fills the table on first use, and again should it ever be found
  // empty later.
  if (table.empty()) {
    for (const BltnName& row : kRows) table[row.name] = BltnRow{row.arity, nullptr, nullptr};
    bltnoper(table);
    bltnmemo(table);
    bltncstr(table);
    bltnmath(table);
    bltnseqn(table);
    bltnconv(table);
    bltnstdo(table);
    bltnproc(table);
    bltnsock(table);
    // Covers every row in the map, so a name listed in kRows that no family registers stops here.
    for (const auto& [name, row] : table) QASSERT(row.func != nullptr, "row.func");
  }
  return table;
}

// The transparent comparator std::less<> lets find take the string_view as it is, with no
// std::string built per lookup.
const BltnRow* bltnfind(std::string_view name) {
  BltnTabl& t = bltntabl();
  auto iter = t.find(name);
  // std::map elements keep their address as rows are added, so the returned pointer outlives later
  // insertions.
  return iter == t.end() ? nullptr : &iter->second;
}

// An application is left-nested with the name leaf innermost, so the walk starts at the outermost
// node, whose argument is the last one, and fills the array from the end. For arity 3 and ((name
// x) y) z: k=2 takes z and n becomes (name x) y, k=1 takes y, k=0 takes x, and n ends at the name
// leaf. The pointers are borrowed from appl and last only as long as it is held.
void bltnargs(const Hand& appl, int arity, Node** args) {
  Node* n = appl.n;
  // Arity 0 leaves args untouched; bltnappl still gives such a call a one-element array so its
  // declaration is legal.
  for (int k = arity - 1; k >= 0; --k) {
    args[k] = nodeargu(n);
    n = nodefunc(n);
  }
}
