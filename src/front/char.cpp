// The character table, tree numbering, the cell map and the list operations on
// bracket texts. The table and its inverse are computed at compile time and
// checked there to be a bijection; the numbered lists and the cell map are
// built once, on first use, and kept.
#include "front/char.h"

#include <array>
#include <string>
#include <vector>

#include "driver/fail.h"

// Positions 0-52 class 2, 53-144 class 3, 145-238 class 1, 239-245 class 2,
// 246-247 class 3, 248-255 class 2.
constexpr char CHAR_GLYF[257] =
    "0123456789ABCDEFGHIJKLMNOPQRUSTVWZXY~!@#$%^&*<>-|+/=_"
    "_abcdefghijklmnopqrustvwzxy0123456789ABCDEFGHIJKLMNOPQRUSTVWZXY~!@#$%^&*<>-|+/=\\.`'\":;?(){},"
    "_abcdefghijklmnopqrustvwzxy0123456789ABCDEFGHIJKLMNOPQRUSTVWZXY~!@#$%^&*<>-|+/=\\.`'\":;?(){},[]"
    "[](){},"
    "[]"
    "\\.`'\":;?";
static_assert(sizeof(CHAR_GLYF) == 257);

namespace {

// Class-2 glyphs name the bytes that have no printable face of their own:
// the first list gives 0 to 32, the second 127 to 160, and "]" gives 255.
constexpr std::string_view kLowGlyf = "JABCDEFGHI,KLMNOPQRSTUVWXYZ(){}[_";
constexpr std::string_view kHighGlyf = "~!@#$%^&*<>-|+/=\\.`'\":;?0123456789";
static_assert(kLowGlyf.size() == 33 && kHighGlyf.size() == 34);

constexpr int clasof(int p) {
  if (p <= 52) return 2;
  if (p <= 144) return 3;
  if (p <= 238) return 1;
  if (p <= 245) return 2;
  if (p <= 247) return 3;
  return 2;
}

// The byte of a (class, glyph) pair, or -1 when the pair names none.
constexpr int glyfbyte(int clas, unsigned char g) {
  if (g == ' ' || g == '\n') return g;
  if (clas == 3) return g;
  if (clas == 1) return g < 128 ? g + 128 : -1;
  if (clas != 2 || g < 33 || g > 126) return -1;
  if (g >= 'a' && g <= 'z') g = static_cast<unsigned char>(g - 'a' + 'A');
  if (g == ']') return 255;
  if (size_t i = kLowGlyf.find(static_cast<char>(g)); i != std::string_view::npos) return static_cast<int>(i);
  if (size_t i = kHighGlyf.find(static_cast<char>(g)); i != std::string_view::npos) return 127 + static_cast<int>(i);
  return -1;
}

struct Tabl {
  std::array<unsigned char, 256> byte{};  // position -> byte
  std::array<unsigned char, 256> posi{};  // byte -> position
  bool bijective = true;
};

constexpr Tabl tablmake() {
  Tabl t;
  std::array<bool, 256> seen{};
  for (int p = 0; p < 256; ++p) {
    int b = glyfbyte(clasof(p), static_cast<unsigned char>(CHAR_GLYF[p]));
    if (b < 0 || seen[b]) {
      t.bijective = false;
      continue;
    }
    seen[b] = true;
    t.byte[p] = static_cast<unsigned char>(b);
    t.posi[b] = static_cast<unsigned char>(p);
  }
  return t;
}

constexpr Tabl kTabl = tablmake();
static_assert(kTabl.bijective, "the 256 positions must give every byte exactly once");
static_assert(kTabl.byte[0] == 151 && kTabl.byte[36] == 127 && kTabl.byte[52] == 32 && kTabl.byte[53] == 95);
static_assert(kTabl.byte[145] == 223 && kTabl.byte[239] == 31 && kTabl.byte[245] == 10);
static_assert(kTabl.byte[246] == 91 && kTabl.byte[255] == 150);

constexpr int kNestCount = 677;

int isqrt(int v) {
  int b = 0;
  while ((b + 1) * (b + 1) <= v) ++b;
  return b;
}

// Lists 0..676 in order: every list is built from two smaller ones.
std::vector<std::string> nestmake() {
  std::vector<std::string> t(kNestCount);
  t[0] = "[]";
  for (int n = 1; n < kNestCount; ++n) {
    int b = isqrt(n - 1);
    int x, y;
    if ((n ^ b) & 1) {
      x = (n - b * b - 1) / 2;
      y = b;
    } else {
      x = b;
      y = (n - b * b) / 2 - 1;
    }
    t[n] = "[" + t[x] + t[y].substr(1);
  }
  return t;
}

const std::vector<std::string>& nesttabl() {
  static const std::vector<std::string> t = nestmake();
  return t;
}

struct Cells {
  CellMap map;
  std::array<std::string_view, 256> byte{};  // empty for newline, "[" and "]"
};

Cells cellmake() {
  Cells c;
  for (int p = 0; p < 256; ++p) {
    unsigned char b = kTabl.byte[p];
    if (b == '\n' || b == '[' || b == ']') continue;
    std::string_view list = nesttext(p + 145);
    c.byte[b] = list;
    std::string one(1, static_cast<char>(b));
    c.map.emplace(one, std::string(list));
    c.map.emplace(std::string(list), one);
  }
  return c;
}

const Cells& cellsget() {
  static const Cells c = cellmake();
  return c;
}

}  // namespace

int charclas(int posi) {
  QASSERT(posi >= 0 && posi < 256, "posisane(p)");
  return clasof(posi);
}

unsigned char charglyf(int posi) {
  QASSERT(posi >= 0 && posi < 256, "posisane(p)");
  return static_cast<unsigned char>(CHAR_GLYF[posi]);
}

unsigned char nopqchar(int clas, unsigned char glyf) {
  int b = glyfbyte(clas, glyf);
  if (b < 0) failredv("nopqchar");
  return static_cast<unsigned char>(b);
}

unsigned char charbyte(int posi) {
  QASSERT(posi >= 0 && posi < 256, "posisane(p)");
  return kTabl.byte[posi];
}

int charposi(unsigned char byte) { return kTabl.posi[byte]; }

std::string_view nesttext(int p) {
  QASSERT(p >= 0 && p < kNestCount, "p<677");
  return nesttabl()[p];
}

const CellMap& cellmaps() { return cellsget().map; }

std::string_view cellbyte(unsigned char byte) { return cellsget().byte[byte]; }

int cellback(std::string_view list) {
  // Cells are 12 to 24 bytes long; anything else is no key.
  if (list.size() < 12 || list.size() > 24 || list[0] != '[') return -1;
  const CellMap& m = cellsget().map;
  auto it = m.find(list);
  return it == m.end() ? -1 : static_cast<unsigned char>(it->second[0]);
}

size_t listsite(std::string_view l) {
  QASSERT(l != "[]", "p!=\"[]\"");
  QASSERT(l.size() >= 3 && l.front() == '[' && l.back() == ']', "listsane(p)");
  size_t i = l.size() - 2;
  if (l[i] != ']') return i;
  size_t deep = 0;
  for (;;) {
    if (l[i] == ']') {
      ++deep;
    } else if (l[i] == '[') {
      --deep;
      if (deep == 0) return i;
    }
    QASSERT(i > 1, "listsane(p)");
    --i;
  }
}

std::string listappd(std::string_view l, std::string_view e) {
  QASSERT(!l.empty() && l.back() == ']', "listsane(p)");
  std::string r;
  r.reserve(l.size() + e.size());
  r.append(l.data(), l.size() - 1);
  if (int b = cellback(e); b >= 0) {
    r.push_back(static_cast<char>(b));
  } else {
    r.append(e);
  }
  r.push_back(']');
  return r;
}

std::string listinit(std::string_view l) {
  size_t s = listsite(l);
  std::string r;
  r.reserve(s + 1);
  r.append(l.data(), s);
  r.push_back(']');
  return r;
}

std::string_view listlast(std::string_view l) {
  size_t s = listsite(l);
  if (s != l.size() - 2) return l.substr(s, l.size() - 1 - s);
  unsigned char b = static_cast<unsigned char>(l[s]);
  std::string_view cell = cellsget().byte[b];
  if (!cell.empty()) return cell;
  // A bare newline has no cell. Texts write a newline as the element "[p]" (the
  // same escape that byte strings shown as texts use), so a stray one reads as
  // that element: the text stays usable and the byte is still told apart from
  // an empty element. Nothing else can get here from a balanced text.
  QASSERT(b == '\n', "l!=m.end()");
  return "[p]";
}
