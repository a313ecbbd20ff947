// The error report: the one record through which loading, checking and running
// tell the driver what went wrong, and its printed, coloured form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Report {
  std::string name;          // what the error is about; empty when nothing in particular
  int64_t site = -1;         // offset in the program text, carried but never printed
  std::string type = "Empty";  // five letters; "Empty" means success
  std::string mesg;          // the explanation, possibly several lines
  // The definition a whole-program check found at fault ("" the entry), so that
  // the location line can point at it; never printed in the report itself.
  std::string defn;
};

inline bool reptokay(const Report& r) { return r.type == "Empty"; }
inline Report reptmake(std::string type, std::string mesg, std::string name = {}, int64_t site = -1) {
  return Report{std::move(name), site, std::move(type), std::move(mesg), {}};
}

// "Error.\n Type: ...\n[ Name: ...\n]message\n\\/\n"
std::string repttext(const Report& r);
// Bytes coloured by display class with ANSI escapes, green and red bytes shown by their glyphs.
std::string reptpait(const std::string& text);
// Writes "\33[m" and the coloured report text to standard error in one piece.
void reptprnt(const Report& r);
// The plain report for a program file that cannot be read: "Error.\n" on
// standard output, the rest on standard error, the name quoted with \xHH for
// backslashes, DEL, control bytes and bytes from 128 up.
void reptstrt(std::string_view path);
