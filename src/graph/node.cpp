// Node allocation, release and the leaf text forms.
//
// Nodes come from size-class free lists carved out of large chunks: every
// application is one 24-byte block; a leaf is a block of its text length + 9
// bytes behind an 8-byte size word that only the allocator reads. Releasing
// never recurses: applications whose count reaches 0 are chained through their
// own (dead) header words and freed in a loop.
#include "graph/node.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "driver/heap.h"
#include "driver/stat.h"
#include "front/text.h"

namespace {

#ifndef QEL_PLAIN_ALLOC
constexpr size_t kClassStep = 8;
constexpr size_t kClassCount = 64;  // blocks up to 512 bytes come from free lists
constexpr size_t kChunkBytes = size_t{1} << 20;

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* freelist[kClassCount + 1];
char* chunkcur = nullptr;
char* chunkend = nullptr;
#endif

void* blocknew(size_t bytes) {
#ifdef QEL_PLAIN_ALLOC
  void* plain = std::malloc(bytes);
  if (!plain) heapfail();
  return plain;
#else
  size_t cls = (bytes + kClassStep - 1) / kClassStep;
  if (cls > kClassCount) {
    void* big = std::malloc(bytes);
    if (!big) heapfail();
    return big;
  }
  if (FreeBlock* b = freelist[cls]) {
    freelist[cls] = b->next;
    return b;
  }
  size_t size = cls * kClassStep;
  if (static_cast<size_t>(chunkend - chunkcur) < size) {
    chunkcur = static_cast<char*>(std::malloc(kChunkBytes));
    if (!chunkcur) heapfail();
    chunkend = chunkcur + kChunkBytes;
  }
  void* p = chunkcur;
  chunkcur += size;
  return p;
#endif
}

void blockdel(void* p, size_t bytes) {
#ifdef QEL_PLAIN_ALLOC
  (void)bytes;
  std::free(p);
#else
  size_t cls = (bytes + kClassStep - 1) / kClassStep;
  if (cls > kClassCount) {
    std::free(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = freelist[cls];
  freelist[cls] = b;
#endif
}

inline void leafdel(Node* n) {
  statfree();
  uint64_t* block = reinterpret_cast<uint64_t*>(n) - 1;
  blockdel(block, *block);
}

inline void appldel(Node* n) {
  statfree();
  blockdel(n, sizeof(Appl));
}

bool isdigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The length cache of a new digit or "[" leaf. Short ones know their length from
// birth; a long "[" text that holds a zero byte must too, because measuring it up
// to its terminating zero would cut it short.
void lengseal(Node* n, size_t size) {
  const char* t = nodetext(n);
  unsigned char first = size ? static_cast<unsigned char>(t[0]) : 0;
  if (!isdigit(first) && first != '[') return;
  if (size < 65536) {
    nodesetc(n, size);
  } else if (first == '[' && size < (size_t{1} << 26) && std::memchr(t, 0, size)) {
    nodesetc(n, size);
  }
}

}  // namespace

void nodeseta(Node* n, int s) {
  QASSERT(s <= 11, "s<= 11");
  QASSERT(s >= -52, "s>=-52");
  uint64_t v = static_cast<uint64_t>(s + 52);
  QASSERT(v < 64, "s<64");
  n->head = (n->head & ~(NODE_ARITY_MASK << NODE_ARITY_SHIFT)) | (v << NODE_ARITY_SHIFT);
}

Node* nodenewl(const char* text, size_t size) {
  Node* n = nodemakl(size);
  if (size) std::memcpy(reinterpret_cast<char*>(n + 1), text, size);
  lengseal(n, size);
  return n;
}

Node* nodeglue(const std::string_view* parts, size_t count) {
  size_t size = 0;
  for (size_t i = 0; i < count; ++i) size += parts[i].size();
  if (size > NODE_LEAF_MOST) return nullptr;
  size_t bytes = size + 9 + sizeof(uint64_t);
  // Large blocks come from malloc directly, so that a failure is the caller's to handle.
  auto* block = static_cast<uint64_t*>(bytes > 4096 ? std::malloc(bytes) : blocknew(bytes));
  if (!block) return nullptr;
  block[0] = bytes;
  Node* n = reinterpret_cast<Node*>(block + 1);
  n->head = NODE_LEAF;
  char* dst = reinterpret_cast<char*>(n + 1);
  for (size_t i = 0; i < count; ++i) {
    if (!parts[i].empty()) std::memcpy(dst, parts[i].data(), parts[i].size());
    dst += parts[i].size();
  }
  *dst = 0;
  const char* t = nodetext(n);
  if (size >= (size_t{1} << 26) && t[0] == '[' && std::memchr(t, 0, size)) {
    // Too long for the length cache, so its length would be measured up to a zero byte.
    std::free(block);
    return nullptr;
  }
  statmade();
  lengseal(n, size);
  return n;
}

Node* nodemakl(size_t size) {
  size_t bytes = size + 9 + sizeof(uint64_t);
  auto* block = static_cast<uint64_t*>(blocknew(bytes));
  statmade();
  block[0] = bytes;
  Node* n = reinterpret_cast<Node*>(block + 1);
  n->head = NODE_LEAF;
  reinterpret_cast<char*>(n + 1)[size] = 0;
  return n;
}

void nodesetl(Node* n, size_t size) {
  QASSERT(size + 9 + sizeof(uint64_t) <= reinterpret_cast<uint64_t*>(n)[-1], "size<=room");
  char* text = reinterpret_cast<char*>(n + 1);
  text[size] = 0;
  unsigned char first = size ? static_cast<unsigned char>(text[0]) : 0;
  uint64_t cache = 0;  // what nodeview would store on first use
  if (isdigit(first)) cache = size < NODE_CACHE_FULL ? size : NODE_CACHE_FULL;
  else if (first == '[') cache = size < (size_t{1} << 26) ? size : 1;
  nodesetc(n, cache);
}

Node* nodenewa(Node* func, Node* argu) {
  auto* a = static_cast<Appl*>(blocknew(sizeof(Appl)));
  statmade();
  a->head = 0;
  a->func = func;
  a->argu = argu;
  return reinterpret_cast<Node*>(a);
}

// Frees n (count 0) and every node that only n kept alive. Dead applications
// wait in a list threaded through their header words, so the host stack stays
// flat however long the chain being released.
void nodefree(Node* n) {
  if (nodegetu(n)) {
    leafdel(n);
    return;
  }
  Node* pending = n;
  n->head = 0;
  while (pending) {
    Node* a = pending;
    pending = reinterpret_cast<Node*>(a->head);
    Node* parts[2] = {nodefunc(a), nodeargu(a)};
    appldel(a);
    for (Node* p : parts) {
      QASSERT((p->head & NODE_COUNT) != 0, "u->n");
      if ((--p->head & NODE_COUNT) != 0) continue;
      if (nodegetu(p)) {
        leafdel(p);
      } else {
        p->head = reinterpret_cast<uint64_t>(pending);
        pending = p;
      }
    }
  }
}

std::string_view nodeview(Node* n) {
  if (!nodegetu(n)) return {};
  const char* t = nodetext(n);
  unsigned char first = static_cast<unsigned char>(t[0]);
  if (first == ' ') return {t, 9};
  if (first == '[') {
    uint32_t c = nodecach(n);
    if (c >= 2) return {t, c};
    size_t len = std::strlen(t);
    if (c == 0) nodesetc(n, len < (size_t{1} << 26) ? len : 1);
    return {t, len};
  }
  if (first == '(') {
    const char* close = std::strchr(t + 1, ')');
    QASSERT(close != nullptr, "crclsane(p)");
    size_t payload = 0;
    for (const char* d = t + 1; d < close; ++d) payload = payload * 64 + basevalu(static_cast<unsigned char>(*d));
    return {t, static_cast<size_t>(close - t) + 1 + payload};
  }
  if (isdigit(first)) {
    uint32_t c = nodecach(n);
    if (c >= 1 && c < NODE_CACHE_FULL) return {t, c};
    size_t len = std::strlen(t);
    if (c == 0) nodesetc(n, len < NODE_CACHE_FULL ? len : NODE_CACHE_FULL);
    return {t, len};
  }
  return {t, std::strlen(t)};
}

bool nodefits(uint64_t count, uint64_t each) {
  static const uint64_t most = [] {
    uint64_t phys = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    rlimit lim{};
    if (getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < phys) phys = lim.rlim_cur;
    return phys;
  }();
  if (each && count > most / each) return false;
  return true;
}

// ---- handles ----

Hand::Hand() : n(nodenewl("", 0)) { nodeincr(n); }

Hand Hand::operator()(Hand a) const { return nodeappl(*this, std::move(a)); }
Hand Hand::operator()(Hand a, Hand b) const { return nodeappl(nodeappl(*this, std::move(a)), std::move(b)); }
Hand Hand::operator()(Hand a, Hand b, Hand c) const {
  return nodeappl(nodeappl(nodeappl(*this, std::move(a)), std::move(b)), std::move(c));
}

Hand nodeleaf(std::string_view text) { return Hand(nodenewl(text.data(), text.size())); }

Hand nodecstr(const char* text) {
  QASSERT(text != nullptr, "u");
  return Hand(nodenewl(text, std::strlen(text)));
}

Hand nodeappl(Hand func, Hand argu) {
  QASSERT(func.n != nullptr, "n");
  QASSERT(argu.n != nullptr, "n");
  return Hand(nodenewa(func.release(), argu.release()));
}

Hand handfunc(const Hand& h) {
  QASSERT(h.n != nullptr, "n");
  QASSERT(!nodegetu(h.n), "!nodegetu(n)");
  return Hand(nodefunc(h.n));
}

Hand handargu(const Hand& h) {
  QASSERT(h.n != nullptr, "n");
  QASSERT(!nodegetu(h.n), "!nodegetu(n)");
  return Hand(nodeargu(h.n));
}
