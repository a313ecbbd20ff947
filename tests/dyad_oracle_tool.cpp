// Helper of dyad_oracle.py: runs qel's builtins on the cases it reads, one per
// line, and prints one answer per line:
//   plus X Y, dash X Y    the dyad text of the sum or difference
//   less X Y, gteq X Y    "K" or "H"
//   lord P                the dyad of the real whose 64-bit pattern is hex P
//   real X                the hex pattern of the real of the dyad X
#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "builtins/bltn.h"
#include "values/true.h"

namespace {

Hand call(const char* name, const Hand& x, const Hand& y) {
  Node* args[2] = {x.n, y.n};
  return bltnfind(name)->fast(args);
}

std::string text(const Hand& h) { return handleaf(h) ? std::string(nodeview(h)) : "<application>"; }

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string op, a, b;
    in >> op >> a >> b;
    if (op == "lord") {
      Hand r = truemake(truefrom(std::stoull(a, nullptr, 16)));
      std::cout << text(call("lord", r, r)) << '\n';
    } else if (op == "real") {
      Hand r = call("real", nodeleaf(a), nodeleaf(a));
      char hex[32];
      std::snprintf(hex, sizeof hex, "%016" PRIx64, truepatt(truegetd(r.n)));
      std::cout << hex << '\n';
    } else {
      std::cout << text(call(op.c_str(), nodeleaf(a), nodeleaf(b))) << '\n';
    }
  }
  return 0;
}
