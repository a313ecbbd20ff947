// Stopping on broken invariants. Two tiers of failure exist in qel: what a user
// can cause becomes an error report or the value "Z"; what only a bug can cause
// stops the process here, naming the condition or the failing operation.
#pragma once

[[noreturn]] void failhalt(const char* cond);  // writes the condition text to stderr, aborts
[[noreturn]] void failredv(const char* name);  // writes "REDVFAIL: " + name to stdout, aborts

// Assertions stay on in every build: `text` is the condition as the reports name it.
#define QASSERT(cond, text)                         \
  do {                                              \
    if (__builtin_expect(!(cond), 0)) failhalt(text); \
  } while (0)
