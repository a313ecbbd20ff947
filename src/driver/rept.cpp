// The printed form of an error report: its text, and that text coloured for
// the terminal. Every byte is shown in one of three display classes: plain
// (newline and printable ASCII, as itself), green (the other bytes of
// character-table class 2, as their glyph) and red (bytes 161 to 254, as the
// byte minus 128). An escape is written only where the class changes.
#include "driver/rept.h"

#include <array>
#include <cstdio>

#include "front/char.h"

namespace {

enum Disp : uint8_t { PLAIN, GREEN, RED };

struct Face {
  Disp disp;
  char glyf;
};

// Derived from the character table: class-3 bytes, space and newline are
// plain; class-1 bytes red; the remaining class-2 bytes green with their glyph.
std::array<Face, 256> facemake() {
  std::array<Face, 256> t{};
  for (int b = 0; b < 256; ++b) {
    int p = charposi(static_cast<unsigned char>(b));
    int clas = charclas(p);
    if (b == '\n' || b == ' ' || clas == 3) {
      t[b] = {PLAIN, static_cast<char>(b)};
    } else {
      t[b] = {clas == 1 ? RED : GREEN, static_cast<char>(charglyf(p))};
    }
  }
  return t;
}

const std::array<Face, 256>& faces() {
  static const std::array<Face, 256> t = facemake();
  return t;
}

constexpr const char* kEscape[3] = {"\33[m", "\33[32m", "\33[31m"};

}  // namespace

std::string repttext(const Report& r) {
  if (reptokay(r)) return {};
  std::string t = "Error.\n Type: " + r.type + "\n";
  if (!r.name.empty()) t += " Name: " + r.name + "\n";
  t += r.mesg;
  t += "\n\\/\n";
  return t;
}

std::string reptpait(const std::string& text) {
  const std::array<Face, 256>& face = faces();
  std::string out;
  out.reserve(text.size() + 16);
  Disp prev = PLAIN;
  for (char raw : text) {
    const Face& f = face[static_cast<unsigned char>(raw)];
    if (f.disp != prev) {
      out += kEscape[f.disp];
      prev = f.disp;
    }
    out.push_back(f.glyf);
  }
  if (prev != PLAIN) out += kEscape[PLAIN];
  return out;
}

void reptprnt(const Report& r) {
  std::string out = "\33[m" + reptpait(repttext(r));
  std::fflush(nullptr);  // every stream the program wrote to, before the report
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

void reptstrt(std::string_view path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string name;
  for (char raw : path) {
    unsigned char c = static_cast<unsigned char>(raw);
    if (c == '\\' || c == 127 || c < 32 || c >= 128) {
      name += "\\x";
      name += hex[c >> 4];
      name += hex[c & 15];
    } else {
      name += raw;
    }
  }
  std::fputs("Error.\n", stdout);
  std::fflush(stdout);
  std::string rest = " Type: Start\n Name: \"" + name + "\"\nCould not read program file.\n\\/\n";
  std::fwrite(rest.data(), 1, rest.size(), stderr);
  std::fflush(stderr);
}
