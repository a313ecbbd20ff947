// C record descriptions. Each record starts as one gap as wide as the record,
// and every field is cut out of the gap that contains it, so the items always
// cover the record exactly and in offset order.
#include "link/recd.h"

#include <vector>

#include "driver/fail.h"

namespace {

struct RecdFeld {
  const char* name;
  int64_t width;
  int64_t offset;
};

struct RecdType {
  const char* name;
  int64_t size;
  std::vector<RecdFeld> felds;
};

// The records as the builtins use them; constants, not measured at run time.
const std::vector<RecdType>& recdtabl() {
  static const std::vector<RecdType> table = {
      {"DIR", 304, {}},
      {"addrinfo",
       48,
       {{"ai_flags", 4, 0},
        {"ai_family", 4, 4},
        {"ai_socktype", 4, 8},
        {"ai_protocol", 4, 12},
        {"ai_addrlen", 8, 16},
        {"ai_addr", 8, 32},
        {"ai_canonname", 8, 24},
        {"ai_next", 8, 40}}},
      {"dirent",
       296,
       {{"d_ino", 4, 0}, {"d_off", 4, 4}, {"d_reclen", 2, 8}, {"d_namlen", 8, 16}, {"d_type", 4, 24}, {"d_name", 261, 28}}},
      {"fd_set", 520, {}},
      {"size_t", 8, {}},
      {"socklen_t", 4, {}},
      {"time_t", 8, {}},
  };
  return table;
}

std::string itemtext(std::string_view name, int64_t width) {
  return "[" + std::string(name) + "[" + std::to_string(width) + "]]";
}

}  // namespace

std::string recdmake(std::string_view type, int64_t size) {
  return "[" + std::string(type) + itemtext("", size) + "]";
}

std::string recdinst(std::string_view record, std::string_view name, int64_t width, int64_t offset) {
  size_t item = record.find('[', 1);  // the first item follows the type name
  int64_t start = 0;
  for (;;) {
    QASSERT(item < record.size() && record[item] == '[', "recdsane(r)");
    size_t open = record.find('[', item + 1);
    QASSERT(open != std::string_view::npos, "recdsane(r)");
    int64_t size = 0;
    size_t close = open + 1;
    for (; close < record.size() && record[close] >= '0' && record[close] <= '9'; ++close) {
      size = size * 10 + (record[close] - '0');
    }
    size_t next = close + 2;  // past "]]"
    int64_t end = start + size;
    if (offset < end) {
      // The item holding the offset must be a gap that covers the whole field.
      QASSERT(open == item + 1, "recdsane(r)");
      QASSERT(end >= offset + width, "recdsane(r)");
      std::string out(record.substr(0, item));
      if (offset != start) out += itemtext("", offset - start);
      out += itemtext(name, width);
      if (end - offset - width != 0) out += itemtext("", end - offset - width);
      out += record.substr(next);
      return out;
    }
    start = end;
    item = next;
  }
}

std::string recdtext() {
  std::string text = "[";
  for (const RecdType& type : recdtabl()) {
    std::string record = recdmake(type.name, type.size);
    for (const RecdFeld& feld : type.felds) record = recdinst(record, feld.name, feld.width, feld.offset);
    text += record;
  }
  return text + "]";
}
