// The bracket check of raw program text and the expression parser that turns
// normalised definition texts into parse trees.
//
// The grammar is a cascade of twelve levels, each cutting its text at its own
// separators outside bracket groups. The content of every "(" and "{" group is
// parsed the same way wherever the group stands (from level 1, or piece by
// piece between its top-level commas), so the parser first walks the text once
// with a bracket stack and parses each group as soon as its closer is seen,
// innermost first, keeping the result in a memo. A later parse of the
// surrounding text takes the group's tree from the memo instead of descending
// into it, and every scan jumps over a group in one step through the matching
// table. The host stack therefore never grows with the nesting of the program,
// and the whole parse is linear in the text length.
#include "front/pars.h"

#include <array>

#include "front/text.h"

namespace {

// ---- bracket check ----

std::string failmesg(const char* type, int64_t site, std::string_view why) {
  std::string mesg(type);
  mesg += '[';
  mesg += sitetext(site);
  mesg += ']';
  mesg += why;
  return mesg;
}

ParsFail failmake(const char* type, int64_t site, std::string_view why) {
  return ParsFail{site, failmesg(type, site, why)};
}

bool brakfits(unsigned char open, unsigned char clos) {
  return (open == '(' && clos == ')') || (open == '[' && clos == ']') || (open == '{' && clos == '}');
}

constexpr std::string_view COMMA_WHY = "Comma encountered in parenthesization which is not a call list.";

// ---- expression parser ----

// The level whose separator a byte is, 0 for none.
constexpr std::array<uint8_t, 256> septab() {
  std::array<uint8_t, 256> t{};
  const std::string_view seps[9] = {"", ";\\{", "?\n", "&|", "=<>#", "@ ", "+-:.", "*/%'", "^"};
  for (uint8_t level = 1; level <= 8; ++level)
    for (char c : seps[level]) t[static_cast<unsigned char>(c)] = level;
  return t;
}

constexpr std::array<uint8_t, 256> SEPS = septab();
constexpr bool RIGHT[9] = {false, true, false, true, true, false, false, false, true};

// Whether a byte starts a token wherever it stands at level 12: a name byte
// that is neither lower nor a digit, or the opener of a parenthesis or literal.
inline bool tokenhead(unsigned char c) {
  return (charname(c) && !charlowr(c) && !chardigt(c)) || c == '(' || c == '[';
}

// A parsed group: its pieces lie in the pool from `frst` on. A "(" group has
// one piece per comma-separated part of its content; a "{" group has one, its
// wing tree.
struct Memo {
  uint32_t frst;
  uint32_t size;
  int64_t coma;  // the leftmost top-level comma of a "(" group's content, or -1
};

struct Pars {
  const unsigned char* text = nullptr;
  uint32_t size = 0;
  // For an opener, the index of its closer; for the closer of a "(" or "{"
  // group, the group's memo slot.
  std::vector<uint32_t> mtch;
  std::vector<Memo> memo;
  std::vector<Hand> pool;
  // Separator positions of the levels being parsed, one frame above another.
  std::vector<uint32_t> posi;
  // The leftmost comma that no rule cuts, or -1.
  int64_t fail = -1;
};

Hand parsbyte(unsigned char c) {
  char b = static_cast<char>(c);
  return nodeleaf(std::string_view(&b, 1));
}

inline Hand parsappl(Hand func, Hand argu) { return nodeappl(std::move(func), std::move(argu)); }

void parsmiss(Pars& p, int64_t site) {
  if (p.fail < 0 || site < p.fail) p.fail = site;
}

// Scans [b, e) outside every group for the separators of the loosest level
// from `from` to 8 that has any there, pushes their positions and returns that
// level; 9 when there is none. One scan thus passes over the levels that would
// not cut the text.
uint8_t parscuts(Pars& p, uint32_t b, uint32_t e, uint8_t from) {
  size_t base = p.posi.size();
  uint8_t best = 9;
  for (uint32_t i = b; i < e; ++i) {
    unsigned char c = p.text[i];
    uint8_t level = SEPS[c];
    if (level >= from && level <= best) {
      if (level < best) {
        p.posi.resize(base);
        best = level;
      }
      p.posi.push_back(i);
    }
    if (charopen(c)) i = p.mtch[i];
  }
  return best;
}

// Pushes the positions of the commas in [b, e) outside every group.
void parscoma(Pars& p, uint32_t b, uint32_t e) {
  for (uint32_t i = b; i < e; ++i) {
    unsigned char c = p.text[i];
    if (c == ',') p.posi.push_back(i);
    if (charopen(c)) i = p.mtch[i];
  }
}

inline const Memo& parsmemo(const Pars& p, uint32_t open) { return p.memo[p.mtch[p.mtch[open]]]; }

// A text literal keeps its brackets; line breaks go and zero bytes become line breaks.
Hand parslitr(const Pars& p, uint32_t b, uint32_t e) {
  std::string lit;
  lit.reserve(e - b);
  for (uint32_t i = b; i < e; ++i) {
    unsigned char c = p.text[i];
    if (c == '\n') continue;
    lit.push_back(c == 0 ? '\n' : static_cast<char>(c));
  }
  return nodeleaf(lit);
}

// The end of the token that starts at s. Lower-case words and digit runs are
// tokens, every other name byte and every bracket group is one; a comma (only
// in a text given whole to parsexpr) stands alone.
uint32_t tokenend(const Pars& p, uint32_t s, uint32_t e) {
  uint32_t i = charopen(p.text[s]) ? p.mtch[s] + 1 : s + 1;
  while (i < e) {
    unsigned char c = p.text[i], prev = p.text[i - 1];
    if (tokenhead(c) || c == ',' || prev == ',' || (charlowr(c) && !charlowr(prev)) || (chardigt(c) && !chardigt(prev)) ||
        prev == ')' || prev == ']')
      break;
    i = charopen(c) ? p.mtch[i] + 1 : i + 1;
  }
  return i;
}

// The token rule for [b, e); a "(" token here is a parenthesised expression.
Hand parstokn(Pars& p, uint32_t b, uint32_t e) {
  QASSERT(b < e, "cstrsome(cstr)");
  unsigned char c = p.text[b];
  if (chardigt(c) || charlowr(c)) return nodeleaf(std::string_view(reinterpret_cast<const char*>(p.text) + b, e - b));
  if (c == '[') return parslitr(p, b, e);
  if (c == '(') {
    const Memo& m = parsmemo(p, b);
    if (m.size == 1) return std::move(p.pool[m.frst]);
    parsmiss(p, m.coma);
    return parsbyte('}');
  }
  if (c == ',') {
    parsmiss(p, b);
    return parsbyte('}');
  }
  QASSERT(e - b == 1, "cstrlone(u)");
  return parsbyte(c == 0 ? '\n' : c);
}

// Level 12: adjacency of tokens. Each token after the first is applied to what
// came before; a "(" token after the first is a call list, whose pieces are
// applied in turn.
Hand parsadjc(Pars& p, uint32_t b, uint32_t e) {
  QASSERT(b < e, "cstrsome(cstr)");
  uint32_t t = tokenend(p, b, e);
  Hand acc = parstokn(p, b, t);
  while (t < e) {
    uint32_t s = t;
    t = tokenend(p, s, e);
    if (p.text[s] == '(') {
      const Memo& m = parsmemo(p, s);
      for (uint32_t k = 0; k < m.size; ++k) acc = parsappl(std::move(acc), std::move(p.pool[m.frst + k]));
    } else {
      acc = parsappl(std::move(acc), parstokn(p, s, t));
    }
  }
  return acc;
}

// The next tight operator in [i, e) outside every group, or e.
uint32_t tghtnext(const Pars& p, uint32_t i, uint32_t e) {
  for (; i < e; ++i) {
    unsigned char c = p.text[i];
    if (chartght(c)) return i;
    if (c == '(' || c == '[' || c == '{') i = p.mtch[i];
  }
  return e;
}

// Level 11: tight infix. Every tight operator outside groups starts a piece
// (together with the tight operators right after it); a piece is applied to
// what came before as (op operand), the operand wrapped by each further operator.
Hand parstinf(Pars& p, uint32_t b, uint32_t e) {
  uint32_t i = tghtnext(p, b, e);
  Hand acc = parsadjc(p, b, i);
  while (i < e) {
    uint32_t j = i;
    while (j < e && chartght(p.text[j])) ++j;
    QASSERT(j < e, "cstrsize(cstr)>1");
    uint32_t next = tghtnext(p, j, e);
    Hand t = parsadjc(p, j, next);
    for (uint32_t k = j; k-- > i;) t = parsappl(parsbyte(p.text[k]), std::move(t));
    acc = parsappl(std::move(acc), std::move(t));
    i = next;
  }
  return acc;
}

// Level 10: tight operators at the start, each wrapping the rest: "!~x" is (! (~ x)).
Hand parspref(Pars& p, uint32_t b, uint32_t e) {
  QASSERT(b < e, "cstrsome(cstr)");
  uint32_t pre = b;
  while (pre < e && chartght(p.text[pre])) ++pre;
  QASSERT(pre < e, "cstrsome(cstr)");
  Hand acc = parstinf(p, pre, e);
  for (uint32_t k = pre; k-- > b;) acc = parsappl(parsbyte(p.text[k]), std::move(acc));
  return acc;
}

// Level 9: tight operators at the end, the last one outermost: "x!~" is
// (~ (! x)); the empty text is the leaf "}".
Hand parspost(Pars& p, uint32_t b, uint32_t e) {
  uint32_t post = e;
  while (post > b && chartght(p.text[post - 1])) --post;
  Hand acc = post == b ? parsbyte('}') : parspref(p, b, post);
  for (uint32_t k = post; k < e; ++k) acc = parsappl(parsbyte(p.text[k]), std::move(acc));
  return acc;
}

// Index just after the separator at q: behind the whole group for a "{".
inline uint32_t parsnext(const Pars& p, uint32_t q) { return p.text[q] == '{' ? p.mtch[q] + 1 : q + 1; }

// Levels 1 to 8 cut [b, e) at their separators and parse the segments one
// level further; levels without separators there are passed over at once.
//   1  ; \ {   right: ((sep before) acc), for "{": ((("{" before) wing) acc)
//   2  ? \n    left:  (("?" acc) next), for a line break: (next acc)
//   3  & |     right
//   4  = < > # right
//   5  @ space left:  (("@" acc) next), for a space: (acc next)
//   6  + - : . left:  ((sep acc) next)
//   7  * / % ' left
//   8  ^       right
Hand parslevl(Pars& p, uint8_t from, uint32_t b, uint32_t e) {
  size_t base = p.posi.size();
  uint8_t level = parscuts(p, b, e, from);
  if (level == 9) return parspost(p, b, e);
  size_t top = p.posi.size();
  uint8_t down = level + 1;
  if (level == 1) {
    // The segment after a "{" begins behind its group.
    Hand acc = parslevl(p, down, parsnext(p, p.posi[top - 1]), e);
    for (size_t k = top; k-- > base;) {
      uint32_t q = p.posi[k];
      Hand before = parslevl(p, down, k > base ? parsnext(p, p.posi[k - 1]) : b, q);
      unsigned char sep = p.text[q];
      if (sep == '{') {
        Hand wing = std::move(p.pool[parsmemo(p, q).frst]);
        acc = parsappl(parsappl(parsappl(parsbyte('{'), std::move(before)), std::move(wing)), std::move(acc));
      } else {
        acc = parsappl(parsappl(parsbyte(sep), std::move(before)), std::move(acc));
      }
    }
    p.posi.resize(base);
    return acc;
  }
  if (RIGHT[level]) {
    Hand acc = parslevl(p, down, p.posi[top - 1] + 1, e);
    for (size_t k = top; k-- > base;) {
      uint32_t q = p.posi[k];
      Hand before = parslevl(p, down, k > base ? p.posi[k - 1] + 1 : b, q);
      acc = parsappl(parsappl(parsbyte(p.text[q]), std::move(before)), std::move(acc));
    }
    p.posi.resize(base);
    return acc;
  }
  Hand acc = parslevl(p, down, b, p.posi[base]);
  for (size_t k = base; k < top; ++k) {
    uint32_t q = p.posi[k];
    Hand next = parslevl(p, down, q + 1, k + 1 < top ? p.posi[k + 1] : e);
    unsigned char sep = p.text[q];
    if (sep == '\n') acc = parsappl(std::move(next), std::move(acc));  // a line break applies the next line
    else if (sep == ' ') acc = parsappl(std::move(acc), std::move(next));
    else acc = parsappl(parsappl(parsbyte(sep), std::move(acc)), std::move(next));
  }
  p.posi.resize(base);
  return acc;
}

// The whole grammar, from level 1.
inline Hand parsfull(Pars& p, uint32_t b, uint32_t e) { return parslevl(p, 1, b, e); }

// Parses the content [b, e) of the "(" group that closes at e: one tree per
// piece between top-level commas, each from level 1.
void parsrond(Pars& p, uint32_t b, uint32_t e) {
  size_t base = p.posi.size();
  parscoma(p, b, e);
  size_t top = p.posi.size();
  Memo m{static_cast<uint32_t>(p.pool.size()), static_cast<uint32_t>(top - base + 1), -1};
  if (top > base) m.coma = p.posi[base];
  uint32_t from = b;
  for (size_t k = base; k <= top; ++k) {
    uint32_t to = k < top ? p.posi[k] : e;
    p.pool.push_back(parsfull(p, from, to));
    from = to + 1;
  }
  p.posi.resize(base);
  p.mtch[e] = static_cast<uint32_t>(p.memo.size());
  p.memo.push_back(m);
}

// Parses the content [b, e) of the "{" group that closes at e by the wing rule:
// its comma pieces from level 1, joined to the left as (("," acc) piece).
void parswing(Pars& p, uint32_t b, uint32_t e) {
  size_t base = p.posi.size();
  parscoma(p, b, e);
  size_t top = p.posi.size();
  Hand acc = parsfull(p, b, top > base ? p.posi[base] : e);
  for (size_t k = base; k < top; ++k) {
    uint32_t from = p.posi[k] + 1;
    uint32_t to = k + 1 < top ? p.posi[k + 1] : e;
    Hand piece = parsfull(p, from, to);
    acc = parsappl(parsappl(parsbyte(','), std::move(acc)), std::move(piece));
  }
  p.posi.resize(base);
  p.mtch[e] = static_cast<uint32_t>(p.memo.size());
  p.memo.push_back(Memo{static_cast<uint32_t>(p.pool.size()), 1, -1});
  p.pool.push_back(std::move(acc));
}

// Builds the matching table of a balanced normalised text and parses every
// "(" and "{" group when its closer is reached, so inner groups come first.
void parsload(Pars& p, std::string_view norm) {
  QASSERT(norm.size() < UINT32_MAX, "cstrsize(cstr)<UINT32_MAX");
  p.text = reinterpret_cast<const unsigned char*>(norm.data());
  p.size = static_cast<uint32_t>(norm.size());
  p.mtch.assign(p.size, 0);
  std::vector<uint32_t> stck;
  for (uint32_t i = 0; i < p.size; ++i) {
    unsigned char c = p.text[i];
    if (!stck.empty() && p.text[stck.back()] == '[') {
      if (c == '[') {
        stck.push_back(i);
      } else if (c == ']') {
        p.mtch[stck.back()] = i;
        stck.pop_back();
      }
      continue;
    }
    if (charopen(c)) {
      stck.push_back(i);
    } else if (charclos(c)) {
      QASSERT(!stck.empty(), "stck>=0");
      uint32_t o = stck.back();
      stck.pop_back();
      QASSERT(brakfits(p.text[o], c), "stck>=0");
      p.mtch[o] = i;
      if (c == ')') parsrond(p, o + 1, i);
      else parswing(p, o + 1, i);
    }
  }
  QASSERT(stck.empty(), "stck==0");
}

}  // namespace

std::optional<ParsFail> parsbrak(std::string_view raw, int64_t base) {
  QASSERT(raw.size() < UINT32_MAX, "cstrsize(cstr)<UINT32_MAX");
  const auto* text = reinterpret_cast<const unsigned char*>(raw.data());
  uint32_t size = static_cast<uint32_t>(raw.size());

  // First pass: every closer fits its opener; inside a literal only its own
  // square brackets count. Each literal's span is kept for the second pass.
  std::vector<uint32_t> stck;
  std::vector<std::pair<uint32_t, uint32_t>> litr;  // ("]", "[") in order of the "]"
  for (uint32_t i = 0; i < size; ++i) {
    unsigned char c = text[i];
    if (!stck.empty() && text[stck.back()] == '[') {
      if (c == '[') {
        stck.push_back(i);
      } else if (c == ']') {
        litr.emplace_back(i, stck.back());
        stck.pop_back();
      }
      continue;
    }
    if (charopen(c)) {
      stck.push_back(i);
    } else if (charclos(c)) {
      if (stck.empty()) return failmake("Match", base + i, std::string("Left dangling ") + charbrak(c) + ".");
      uint32_t o = stck.back();
      if (!brakfits(text[o], c)) {
        std::string why = "Doesn't fit '";
        why += static_cast<char>(c);
        why += "' at [" + sitetext(base + i) + "].";
        return failmake("Match", base + o, why);
      }
      stck.pop_back();
    }
  }
  if (!stck.empty())
    return failmake("Match", base + stck.back(), std::string("Right dangling ") + charbrak(text[stck.back()]) + ".");

  // Second pass, right to left: the front of `fron` (its back) is the innermost
  // open group, with the leftmost comma seen so far of a parenthesis group
  // above its ")". A "(" whose group holds a comma must be a call list, that is
  // stand after an operand rather than after a joining byte or at the start.
  std::vector<uint32_t> fron;
  size_t lit = litr.size();
  for (uint32_t i = size; i-- > 0;) {
    unsigned char c = text[i];
    switch (c) {
      case ']':
        while (litr[lit - 1].first != i) --lit;
        i = litr[--lit].second;
        break;
      case ')':
      case '}':
        fron.push_back(i);
        break;
      case ',':
        if (fron.empty() || text[fron.back()] == '}') break;
        if (text[fron.back()] == ')') fron.push_back(i);
        else fron.back() = i;
        break;
      case '{':
        fron.pop_back();
        break;
      case '(': {
        bool coma = text[fron.back()] == ',';
        if (coma && (i == 0 || charjoin(text[i - 1]))) return failmake("Comma", base + fron.back(), COMMA_WHY);
        if (coma) fron.pop_back();
        fron.pop_back();
        break;
      }
      default:
        break;
    }
  }
  return std::nullopt;
}

// Every piece is parsed even after a comma that no rule cuts has been met, so
// that the error names the leftmost such comma of the whole text.
std::optional<int64_t> parsprog(std::string_view norm, std::vector<ParsSegm>& out) {
  out.clear();
  Pars p;
  parsload(p, norm);
  size_t base = p.posi.size();
  parscoma(p, 0, p.size);
  size_t top = p.posi.size();
  out.reserve(top - base + 1);
  uint32_t from = 0;
  for (size_t k = base; k <= top; ++k) {
    uint32_t to = k < top ? p.posi[k] : p.size;
    int64_t comma = k > base ? static_cast<int64_t>(p.posi[k - 1]) : -1;
    out.push_back(ParsSegm{comma, parsfull(p, from, to)});
    from = to + 1;
  }
  if (p.fail >= 0) {
    out.clear();
    return p.fail;
  }
  return std::nullopt;
}

ParsFail parscomm(int64_t site) { return failmake("Comma", site, COMMA_WHY); }

Hand parsexpr(std::string_view norm) {
  Pars p;
  parsload(p, norm);
  Hand tree = parsfull(p, 0, p.size);
  QASSERT(p.fail < 0, "cstrlone(u)");
  return tree;
}
