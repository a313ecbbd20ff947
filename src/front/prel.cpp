// The prelude text and its load into the definitions map.
#include "front/prel.h"

#include <map>
#include <string>
#include <vector>

#include "front/pars.h"
#include "front/text.h"
#include "link/load.h"

// The combinators "A" to "Z" and the bindings of the operator bytes. A name is
// an upper-case letter or "[" + operator byte + "]"; every definition is the
// name, its parameters each followed by a backslash, and the body.
const std::string_view PREL_TEXT =
    R"QEL(,A\a\aS BKK,B\a\b\c\a b(c),C\a\b\c\a c b,D\a\b\c\d\a b c(d),E\a\b\c\d\e\a b c(d,e),F\a\b\Vb a,G\a\VZ BW(BC)DDV(U),H\a\I,I\a\a,J\a\b\c\Va b,K\a\b\a,L\a\aK K(KH),M\a\a a,N\a\K,O\a\b\b a(b),P\a\a XS I,Q\a\aZK,R\a\aZH,U\a\b\Ua,S\a\b\c\a c b(c),T\a\b\b a,V\a\b\c\c a b,W\a\b\a b b,Z\a\Z,X\a\b\c\d\Vb a(d,c),Y\a\b\a Ya b,[\]\a\b\c\ABCDEFGHIJKLMNOPQRSTUVWXYZ,[{]\a\b\c\Z,[&]\q\r\q r H,[|]\q\r\qKr,[<]\q\r\less q r,[>]\q\r\gteq q r,[=]\q\r\same q r,[#]\q\r\diff q r,[+]\q\r\plus q r,[-]\q\r\dash q r,[*]\q\r\mult q r,[/]\q\r\over q r,[%]\q\r\cent q r,[^]\q\r\powa q r,[$]\p\   buck p,[~]\p\   wave p,[@]\T,[.]\T,[;]\I,[?]\I,[:]\I,[']\I,["]\I,[!]\VHK)QEL";

namespace {

// The bodies as the prelude defines them, before any program can redefine a key.
std::map<std::string, Hand, std::less<>> prelorig;

}  // namespace

bool prelsame(std::string_view key, Node* body) {
  auto iter = prelorig.find(key);
  if (iter == prelorig.end()) return false;
  std::vector<std::pair<Node*, Node*>> work{{iter->second.n, body}};
  while (!work.empty()) {
    auto [a, b] = work.back();
    work.pop_back();
    if (a == b) continue;
    if (nodegetu(a) != nodegetu(b)) return false;
    if (nodegetu(a)) {
      if (nodeview(a) != nodeview(b)) return false;
      continue;
    }
    work.push_back({nodefunc(a), nodefunc(b)});
    work.push_back({nodeargu(a), nodeargu(b)});
  }
  return true;
}

void prelload() {
  prelorig.clear();
  std::string norm = textnorm(PREL_TEXT);
  std::vector<ParsSegm> segs;
  auto fail = parsprog(norm, segs);
  QASSERT(!fail, "prelsane");
  // The piece before the first comma is empty and unused.
  for (size_t i = 1; i < segs.size(); ++i) {
    // (("\\" name) rest)
    const Hand& tree = segs[i].tree;
    std::string name = nodestrg(handargu(handfunc(tree)));
    QASSERT(namesane(name), "namesane(name)");
    std::string key(namekey(name));
    oath[key] = handargu(tree);
    prelorig[key] = handargu(tree);
  }
}
