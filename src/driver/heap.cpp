// Running out of memory: one report for every allocation path.
#include "driver/heap.h"

#include <gmp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "driver/rept.h"

namespace {

constexpr int kStatusReport = 128;

// The printed report, made while memory is still there.
std::string& heaptext() {
  static std::string text;
  return text;
}

void* gmpalloc(size_t size) {
  void* p = std::malloc(size);
  if (!p) heapfail();
  return p;
}

void* gmpgrow(void* old, size_t, size_t size) {
  void* p = std::realloc(old, size);
  if (!p) heapfail();
  return p;
}

void gmpfree(void* p, size_t) { std::free(p); }

}  // namespace

void heaphook() {
  Report r = reptmake("Memory", "The program ran out of memory.");
  heaptext() = "\33[m" + reptpait(repttext(r));
  std::set_new_handler(heapfail);
  mp_set_memory_functions(gmpalloc, gmpgrow, gmpfree);
}

void heapfail() {
  std::fflush(nullptr);  // what the program wrote stays written
  const std::string& text = heaptext();
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(2, p, left);
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  // No exit handlers: they would release the very graphs that filled memory.
  _exit(kStatusReport);
}
