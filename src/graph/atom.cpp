// Shared one-byte leaves. Each slot turns into a handle on first use and is
// never destroyed, so the leaves outlive every static object that holds them.
#include "graph/atom.h"

#include <new>

namespace {

union Slot {
  constexpr Slot() : none(0) {}
  ~Slot() {}
  char none;
  Hand hand;
};

Slot slots[256];
bool made[256];

}  // namespace

const Hand& atomleaf(unsigned char c) {
  if (__builtin_expect(!made[c], 0)) {
    char text = static_cast<char>(c);
    new (&slots[c].hand) Hand(nodenewl(&text, 1));
    made[c] = true;
  }
  return slots[c].hand;
}
