// Helper of ntgr_oracle.py: applies qel's integer and bit-string operations to
// the cases it reads, one per line ("op x" or "op x y"), and prints one result
// per line. An operand is a leaf text, or "L", the bits of a list form ("1" for
// a "K" head, "0" for "H"), ":" and the list's end (a leaf text).
#include <iostream>
#include <string>
#include <vector>

#include "graph/atom.h"
#include "values/bits.h"
#include "values/ntgr.h"

namespace {

Hand operand(const std::string& s) {
  if (s.empty() || s[0] != 'L') return nodeleaf(s);
  size_t colon = s.find(':');
  Hand acc = nodeleaf(s.substr(colon + 1));
  for (size_t i = colon; i-- > 1;) acc = atomleaf('J')(atomleaf(s[i] == '1' ? 'K' : 'H'), acc);
  return acc;
}

std::string show(const std::string& s) { return s.empty() ? "<empty>" : s; }

std::string leaftext(const Hand& h) { return handleaf(h) ? std::string(nodeview(h)) : "<list>"; }

std::string run(const std::string& op, const Hand& x, const Hand& y) {
  using Oper = Hand (*)(const Hand&, const Hand&);
  struct Row {
    const char* name;
    Oper oper;
  };
  static const Row rows[] = {{"plus", ntgrplus}, {"dash", ntgrdash}, {"mult", ntgrmult}, {"over", ntgrover},
                             {"cent", ntgrcent}, {"powa", ntgrpowa}, {"less", ntgrless}, {"gteq", ntgrgteq}};
  for (const Row& r : rows)
    if (op == r.name) return leaftext(r.oper(x, y));
  if (op == "text") return show(ntgrtext(x));
  if (op == "sign") return std::to_string(ntgrsign(x));
  if (op == "unsg") return std::to_string(ntgrunsg(x));
  if (op == "nega") return leaftext(ntgrnega(x));
  if (op == "tail") return show(bitstail(nodeview(x)));
  if (op == "rest") return leaftext(bitsrest(x));
  if (op == "cats") return bitstext(bitscats(bitsvalu(x), bitsvalu(y)));
  if (op == "flip") return bitstext(bitsflip(bitsvalu(x)));
  return "<unknown op " + op + ">";
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::vector<std::string> word;
    size_t i = 0;
    while (i < line.size()) {
      size_t j = line.find(' ', i);
      if (j == std::string::npos) j = line.size();
      word.push_back(line.substr(i, j - i));
      i = j + 1;
    }
    Hand x = operand(word.size() > 1 ? word[1] : "");
    Hand y = operand(word.size() > 2 ? word[2] : "0");
    std::cout << run(word[0], x, y) << '\n';
  }
  return 0;
}
