// The location line. Loading reports carry their offset in the raw text; the
// checks name the definition at fault, which is found again by cutting the
// program as loading did, and the name or variable they report is searched
// for as a whole word outside text literals. Only runs after a failed run,
// and only for a person at a terminal, so it may walk the text again.
#include "driver/spot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "front/text.h"
#include "link/load.h"

namespace {

constexpr size_t kWideLine = 100;  // longer source lines show only a window around the site
constexpr size_t kBefore = 40, kAfter = 60;

// The raw extent [from, to) of a top-level piece: from its first byte to the
// comma after it, or to the end.
struct Span {
  size_t from, to;
};

// The piece of `text` that defines `key` (the later one when several do; the
// entry expression for the empty key), or nothing.
std::optional<Span> spandefn(std::string_view text, const std::string& key) {
  std::vector<ParsSegm> segs;
  if (!reptokay(loadcuts(text, 0, segs)) || textnorm(text).empty()) return std::nullopt;
  std::optional<size_t> found;
  if (key.empty()) {
    found = 0;
  } else {
    for (size_t i = 1; i < segs.size(); ++i) {
      std::optional<LoadDefn> defn = loaddefn(segs[i].tree);
      if (defn && defn->key == key) found = i;
    }
  }
  if (!found) return std::nullopt;
  size_t i = *found;
  size_t from = textorig(text, static_cast<size_t>(segs[i].comma + 1));
  size_t to = i + 1 < segs.size() ? textorig(text, static_cast<size_t>(segs[i + 1].comma)) : text.size();
  return Span{from, to};
}

// The first occurrence of `word` in text[from, to) that stands alone (a word
// of lower-case bytes is not part of a longer one) and is not inside a text
// literal.
std::optional<size_t> wordfind(std::string_view text, std::string_view word, Span span) {
  if (word.empty()) return std::nullopt;
  bool lower = charlowr(static_cast<unsigned char>(word[0]));
  for (size_t i = span.from; i < span.to; ++i) {
    if (text[i] == '[') {
      i = textmtch(text, i);
      continue;
    }
    if (text.substr(i, word.size()) != word || i + word.size() > span.to) continue;
    if (lower) {
      if (i > 0 && charlowr(static_cast<unsigned char>(text[i - 1]))) continue;
      size_t after = i + word.size();
      if (after < text.size() && charlowr(static_cast<unsigned char>(text[after]))) continue;
    }
    return i;
  }
  return std::nullopt;
}

// Control bytes and DEL of a file name as \xHH, so that a name cannot drive the terminal.
std::string labltext(std::string_view label) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char raw : label) {
    unsigned char c = static_cast<unsigned char>(raw);
    if (c < 32 || c == 127) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += raw;
    }
  }
  return out;
}

// Columns a terminal gives a UTF-8 text: one per byte that starts a character.
size_t widetext(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::optional<size_t> spotfind(std::string_view text, const Report& r) {
  std::optional<size_t> site;
  const std::string& type = r.type;
  if (type == "Match" || type == "Comma") {
    if (r.site >= 0) site = static_cast<size_t>(r.site);
  } else if (type == "Built") {
    if (r.site >= 0 && static_cast<size_t>(r.site) < textnorm(text).size())
      site = textorig(text, static_cast<size_t>(r.site));
  } else if (type == "Alive") {
    site = wordfind(text, r.name, Span{0, text.size()});
  } else if (type == "Arity" || type == "Funky" || type == "Place") {
    if (auto span = spandefn(text, r.defn)) site = span->from;
  } else if (type == "Local") {
    static const std::string_view lead = "Local variable ";
    if (auto span = spandefn(text, r.defn)) {
      if (r.mesg.size() > lead.size() && r.mesg.compare(0, lead.size(), lead) == 0)
        site = wordfind(text, r.mesg.substr(lead.size(), 1), *span);
      if (!site) site = span->from;
    }
  }
  if (site && *site >= text.size()) return std::nullopt;
  return site;
}

std::string spotshow(std::string_view label, std::string_view text, size_t site, size_t line1) {
  size_t line = line1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(site), '\n'));
  size_t start = text.rfind('\n', site == 0 ? std::string_view::npos : site - 1);
  start = (site == 0 || start == std::string_view::npos) ? 0 : start + 1;
  size_t end = text.find('\n', site);
  if (end == std::string_view::npos) end = text.size();

  size_t from = start, to = end;
  if (to - from > kWideLine) {
    from = std::max(start, site > kBefore ? site - kBefore : 0);
    to = std::min(end, site + kAfter);
  }
  std::string prefix = labltext(label) + ":" + std::to_string(line) + ":" + std::to_string(site - start + 1) + ": ";
  std::string lead = from > start ? "..." : "";
  std::string out = prefix + lead + reptpait(std::string(text.substr(from, to - from)));
  if (to < end) out += "...";
  out += "\n";
  out += std::string(widetext(prefix) + lead.size() + (site - from), ' ');
  out += "^\n";
  return out;
}

void spotrept(const Report& r, std::string_view label, std::string_view text, size_t line1) {
  reptprnt(r);
  if (!isatty(STDERR_FILENO)) return;
  std::optional<size_t> site = spotfind(text, r);
  if (!site) return;
  std::string lines = spotshow(label, text, *site, line1);
  std::fwrite(lines.data(), 1, lines.size(), stderr);
  std::fflush(stderr);
}
