// The memory builtins: blocks from the C heap, the mem functions on them,
// loads and stores of machine words at an address, the bytes of a value copied
// to memory, and `leak`, which pins a node and answers its address. Addresses
// are integers; nothing checks that one is valid, except that the null address
// answers "Z" wherever C would read or write through it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "values/ntgr.h"

namespace {

Hand memomall(Node* const* a) {
  int64_t size;
  if (!argsntgr(a[0], size)) return argsnone();
  return argsplac(std::malloc(static_cast<size_t>(size)));
}

Hand memocall(Node* const* a) {
  int64_t count, size;
  if (!argsntgr(a[0], count) || !argsntgr(a[1], size)) return argsnone();
  return argsplac(std::calloc(static_cast<size_t>(count), static_cast<size_t>(size)));
}

Hand memorall(Node* const* a) {
  void* p;
  int64_t size;
  if (!argspntr(a[0], p) || !argsntgr(a[1], size)) return argsnone();
  return argsplac(std::realloc(p, static_cast<size_t>(size)));
}

Hand memofree(Node* const* a) {
  void* p;
  if (!argspntr(a[0], p)) return argsnone();
  std::free(p);
  return argsdone();
}

Hand memochar(Node* const* a) {
  void* p;
  int64_t c, n;
  if (!argsaddr(a[0], p) || !argsntgr(a[1], c) || !argsntgr(a[2], n)) return argsnone();
  return argsplac(std::memchr(p, static_cast<int>(c), static_cast<size_t>(n)));
}

Hand memocomp(Node* const* a) {
  void *p, *q;
  int64_t n;
  if (!argsaddr(a[0], p) || !argsaddr(a[1], q) || !argsntgr(a[2], n)) return argsnone();
  return ntgrfrom(std::memcmp(p, q, static_cast<size_t>(n)));
}

Hand memocopy(Node* const* a) {
  void *d, *s;
  int64_t n;
  if (!argsaddr(a[0], d) || !argsaddr(a[1], s) || !argsntgr(a[2], n)) return argsnone();
  return argsplac(std::memcpy(d, s, static_cast<size_t>(n)));
}

Hand memomove(Node* const* a) {
  void *d, *s;
  int64_t n;
  if (!argsaddr(a[0], d) || !argsaddr(a[1], s) || !argsntgr(a[2], n)) return argsnone();
  return argsplac(std::memmove(d, s, static_cast<size_t>(n)));
}

Hand memofill(Node* const* a) {
  void* p;
  int64_t c, n;
  if (!argsaddr(a[0], p) || !argsntgr(a[1], c) || !argsntgr(a[2], n)) return argsnone();
  return argsplac(std::memset(p, static_cast<int>(c), static_cast<size_t>(n)));
}

// bzero refuses a negative count instead of reading it as a huge size.
Hand memozero(Node* const* a) {
  void* p;
  int64_t n;
  if (!argsaddr(a[0], p) || !argsntgr(a[1], n) || n < 0) return argsnone();
  std::memset(p, 0, static_cast<size_t>(n));
  return argsdone();
}

// A load of one T, widened by T's signedness.
template <typename T>
Hand memoload(Node* const* a) {
  const void* p;
  if (!argsload(a[0], p)) return argsnone();
  T v;
  std::memcpy(&v, p, sizeof v);
  return ntgrfrom(static_cast<int64_t>(v));
}

// A store of the low bits of the value.
template <typename T>
Hand memostor(Node* const* a) {
  void* p;
  int64_t v;
  if (!argsaddr(a[0], p) || !argsntgr(a[1], v)) return argsnone();
  T low = static_cast<T>(v);
  std::memcpy(p, &low, sizeof low);
  return argsdone();
}

// The count added here is never dropped, so the node and what it refers to
// stay where they are until the process ends.
Hand memoleak(Node* const* a) {
  nodeincr(a[0]);
  return argsplac(a[0]);
}

Hand memobyts(Node* const* a) {
  ArgsByts x;
  void* p;
  if (!argsbyts(a[0], x) || !argsaddr(a[1], p)) return argsnone();
  std::memcpy(p, x.bytes.data(), x.bytes.size());
  return argsdone();
}

}  // namespace

void bltnmemo(BltnTabl& t) {
  bltnfast<memomall, 1>(t, "malloc");
  bltnfast<memocall, 2>(t, "calloc");
  bltnfast<memorall, 2>(t, "realloc");
  bltnfast<memofree, 1>(t, "free");
  bltnfast<memochar, 3>(t, "memchr");
  bltnfast<memocomp, 3>(t, "memcmp");
  bltnfast<memocopy, 3>(t, "memcpy");
  bltnfast<memomove, 3>(t, "memmove");
  bltnfast<memofill, 3>(t, "memset");
  bltnfast<memozero, 2>(t, "bzero");
  bltnfast<memoload<uint8_t>, 1>(t, "getx");
  bltnfast<memoload<int8_t>, 1>(t, "gety");
  bltnfast<memoload<uint16_t>, 1>(t, "gett");
  bltnfast<memoload<int16_t>, 1>(t, "getv");
  bltnfast<memoload<uint32_t>, 1>(t, "getu");
  bltnfast<memoload<int32_t>, 1>(t, "gets");
  bltnfast<memoload<int64_t>, 1>(t, "getw");
  bltnfast<memoload<int64_t>, 1>(t, "getz");
  bltnfast<memostor<uint8_t>, 2>(t, "setx");
  bltnfast<memostor<uint16_t>, 2>(t, "sett");
  bltnfast<memostor<uint32_t>, 2>(t, "setu");
  bltnfast<memostor<uint64_t>, 2>(t, "setw");
  bltnfast<memoleak, 1>(t, "leak");
  bltnfast<memobyts, 2>(t, "copy");
}
