// The failure routine and the assertion stop: the only ways qel ends abnormally.
#include "driver/fail.h"

#include <cstdio>
#include <cstdlib>

void failhalt(const char* cond) {
  std::fflush(nullptr);
  std::fprintf(stderr, "qel: assertion failed: %s\n", cond);
  std::fflush(stderr);
  std::abort();
}

void failredv(const char* name) {
  std::fputs("REDVFAIL: ", stdout);
  std::fputs(name, stdout);
  std::fputs("\n", stdout);
  std::fflush(nullptr);
  std::abort();
}
