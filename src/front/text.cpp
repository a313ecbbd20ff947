// Program text: reading the file, character classes, normalisation of white
// space, bracket matching, cutting at top-level separators, name validity and
// the base-64 digits in which positions and lengths are written.
//
// Classes and digit values are 256-entry tables built at compile time, so every
// class test is one load.
#include "front/text.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>

#include "driver/fail.h"

namespace {

constexpr std::string_view DIGITS = ",_abcdefghijklmnopqrustvwzxy0123456789ABCDEFGHIJKLMNOPQRUSTVWZXY";

constexpr std::array<uint8_t, 256> classtab() {
  std::array<uint8_t, 256> t{};
  std::string_view special = "~!@#$%^&*<>-|+/=\\.`'\":;?(){},[] \n";
  for (char c : special) t[static_cast<unsigned char>(c)] |= CHAR_SPEC;
  for (int c = 'a'; c <= 'z'; ++c) t[c] |= CHAR_LOWR;
  t['_'] |= CHAR_LOWR;
  for (int c = '0'; c <= '9'; ++c) t[c] |= CHAR_DIGT;
  for (char c : std::string_view("([{")) t[static_cast<unsigned char>(c)] |= CHAR_OPEN;
  for (char c : std::string_view(")]}")) t[static_cast<unsigned char>(c)] |= CHAR_CLOS;
  for (char c : std::string_view("!\"$`~")) t[static_cast<unsigned char>(c)] |= CHAR_TGHT;
  for (char c : std::string_view("\n #%&'*+,-./:;<=>?@\\^|")) t[static_cast<unsigned char>(c)] |= CHAR_JOIN;
  return t;
}

constexpr std::array<int8_t, 256> facetab() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int v = 0; v < 64; ++v) t[static_cast<unsigned char>(DIGITS[v])] = static_cast<int8_t>(v);
  return t;
}

constexpr std::array<int8_t, 256> FACE = facetab();

inline unsigned char byteat(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

inline bool blank(unsigned char c) { return c == ' ' || c == '\n'; }

// Index of the "]" closing the literal that opens at i, or of the "[" opening
// the literal that closes at i; only square brackets count.
size_t squamtch(std::string_view hero, size_t i) {
  int64_t stck = 0;
  if (hero[i] == '[') {
    for (size_t j = i; j < hero.size(); ++j) {
      if (hero[j] == '[') ++stck;
      else if (hero[j] == ']' && --stck == 0) return j;
      QASSERT(stck >= 0, "stck>=0");
    }
  } else {
    for (size_t j = i + 1; j-- > 0;) {
      if (hero[j] == ']') ++stck;
      else if (hero[j] == '[' && --stck == 0) return j;
      QASSERT(stck >= 0, "stck>=0");
    }
  }
  failhalt("stck==0");
}

}  // namespace

const char BASE_DIGITS[65] = ",_abcdefghijklmnopqrustvwzxy0123456789ABCDEFGHIJKLMNOPQRUSTVWZXY";
const std::array<uint8_t, 256> CHAR_CLASS = classtab();

char basedigt(int value) {
  QASSERT(value >= 0 && value < 64, "basesane(u)");
  return BASE_DIGITS[value];
}

int basevalu(unsigned char digit) {
  QASSERT(FACE[digit] >= 0, "facesane(u)");
  return FACE[digit];
}

bool basesome(unsigned char byte) { return FACE[byte] >= 0; }

std::string sitetext(int64_t offset) {
  QASSERT(offset >= 0 && offset <= (int64_t{1} << 30), "sitesane(u)");
  if (offset == (int64_t{1} << 30)) return "!!!!!";
  std::string s(5, ',');
  for (int k = 4; k >= 0; --k) {
    s[k] = BASE_DIGITS[offset & 63];
    offset >>= 6;
  }
  return s;
}

const char* charbrak(unsigned char c) {
  switch (c) {
    case '(':
    case ')':
      return "parenthesis";
    case '[':
    case ']':
      return "bracket";
    case '{':
    case '}':
      return "wing";
    default:
      failhalt("nchrsane(u)");
  }
}

bool textread(const std::string& path, std::string& out) {
  out.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // A directory opens, but holds no program; pipes and devices are read as they come.
  struct stat st;
  bool readable = ::fstat(::fileno(file), &st) == 0 && !S_ISDIR(st.st_mode);
  char buffer[4096];
  while (readable) {
    size_t got = std::fread(buffer, 1, 4095, file);
    if (got == 0) break;
    out.append(buffer, got);
  }
  readable = readable && !std::ferror(file);
  QASSERT(std::fclose(file) == 0, "!fclose(file)");
  if (!readable) out.clear();
  return readable;
}

namespace {

// Normalisation, written once for both of its users: put(byte, index) receives
// every byte of the normalised text in order, with the index in `text` of the
// byte it comes from (a run of blanks comes from its first byte).
template <class Put>
void normwalk(std::string_view text, Put&& put) {
  size_t b = 0, e = text.size();
  while (b < e && blank(byteat(text, b))) ++b;
  while (e > b && blank(byteat(text, e - 1))) --e;
  size_t i = b;
  while (i < e) {
    unsigned char c = byteat(text, i);
    if (c == '[') {
      // A text literal keeps its bytes, except that a line break goes together
      // with the spaces just before it; spaces survive only before a kept byte.
      int64_t depth = 0;
      size_t pending = 0;
      for (; i < e; ++i) {
        unsigned char l = byteat(text, i);
        if (l == '\n') {
          pending = 0;
          continue;
        }
        if (l == ' ') {
          ++pending;
          continue;
        }
        for (size_t k = pending; k > 0; --k) put(' ', i - k);
        pending = 0;
        put(l, i);
        if (l == '[') ++depth;
        else if (l == ']' && --depth == 0) {
          ++i;
          break;
        }
      }
      continue;
    }
    if (blank(c)) {
      // Trimming guarantees bytes on both sides of the run.
      size_t j = i;
      bool line = false;
      while (blank(byteat(text, j))) line |= text[j++] == '\n';
      unsigned char before = byteat(text, i - 1), after = byteat(text, j);
      bool drop = charjoin(before) || charjoin(after) || before == '{' || before == '(' || before == '}' ||
                  after == '}' || after == ')' || after == '{';
      if (!drop) put(line ? '\n' : ' ', i);
      i = j;
      continue;
    }
    put(c, i);
    ++i;
  }
}

}  // namespace

std::string textnorm(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  normwalk(text, [&out](unsigned char c, size_t) { out.push_back(static_cast<char>(c)); });
  return out;
}

size_t textorig(std::string_view text, size_t offset) {
  size_t at = 0, seen = 0;
  bool found = false;
  normwalk(text, [&](unsigned char, size_t i) {
    if (!found && seen++ == offset) {
      at = i;
      found = true;
    }
  });
  QASSERT(found, "offset<textnorm(text).size()");
  return at;
}

size_t textmtch(std::string_view hero, size_t i) {
  QASSERT(i < hero.size(), "i<hero.size()");
  unsigned char c = byteat(hero, i);
  if (c == '[' || c == ']') return squamtch(hero, i);
  if (c == '(' || c == '{') {
    int64_t stck = 0;
    for (size_t j = i; j < hero.size(); ++j) {
      unsigned char d = byteat(hero, j);
      if (d == '[') j = squamtch(hero, j);
      else if (d == '(' || d == '{') ++stck;
      else if ((d == ')' || d == '}') && --stck == 0) return j;
      QASSERT(stck >= 0, "stck>=0");
    }
    failhalt("stck==0");
  }
  if (c == ')' || c == '}') {
    int64_t stck = 0;
    for (size_t j = i + 1; j-- > 0;) {
      unsigned char d = byteat(hero, j);
      if (d == ']') j = squamtch(hero, j);
      else if (d == ')' || d == '}') ++stck;
      else if ((d == '(' || d == '{') && --stck == 0) return j;
      QASSERT(stck >= 0, "stck>=0");
    }
    failhalt("stck==0");
  }
  return i;
}

std::vector<size_t> textposi(std::string_view text, std::string_view seps) {
  bool sep[256] = {};
  for (char s : seps) sep[static_cast<unsigned char>(s)] = true;
  std::vector<size_t> posi;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = byteat(text, i);
    if (sep[c]) posi.push_back(i);
    if (charopen(c)) i = textmtch(text, i);
  }
  return posi;
}

std::vector<std::string_view> textsegs(std::string_view text, const std::vector<size_t>& posi) {
  std::vector<std::string_view> segs;
  segs.reserve(posi.size() + 1);
  size_t from = 0;
  for (size_t p : posi) {
    QASSERT(p >= from && p < text.size(), "posi sorted");
    segs.push_back(text.substr(from, p - from));
    from = p + 1;
  }
  segs.push_back(text.substr(from));
  return segs;
}

int64_t texttght(std::string_view text, size_t start, std::string_view set) {
  bool want[256] = {};
  for (char s : set) want[static_cast<unsigned char>(s)] = true;
  int64_t depth = 0;
  for (size_t i = start; i < text.size(); ++i) {
    unsigned char c = byteat(text, i);
    if (depth == 0 && want[c]) return static_cast<int64_t>(i);
    if (c == '[') {
      // A literal counts only its own brackets; the depth outside it is kept.
      int64_t lit = 0;
      for (; i < text.size(); ++i) {
        if (text[i] == '[') ++lit;
        else if (text[i] == ']' && --lit == 0) break;
      }
      if (i == text.size()) return -1;
      continue;
    }
    if (c == '(' || c == '{') --depth;
    else if (depth < 0 && charclos(c)) ++depth;
  }
  return -1;
}

bool namesane(std::string_view name) {
  if (name.empty()) return false;
  bool lower = true;
  for (char c : name) lower &= charlowr(static_cast<unsigned char>(c));
  if (lower) return true;
  if (name.size() == 3)
    return name[0] == '[' && name[2] == ']' && std::string_view("{,}~!@#$%^&*<>-|+/=\\.`'\":;?").find(name[1]) != std::string_view::npos;
  if (name.size() == 1) {
    unsigned char c = byteat(name, 0);
    return (c >= 1 && c <= 31) || (c >= 'A' && c <= 'Z') || c >= 127;
  }
  return false;
}

std::string_view namekey(std::string_view name) {
  QASSERT(namesane(name), "namesane(name)");
  if (name.size() == 3 && name[0] == '[') return name.substr(1, 1);
  return name;
}
