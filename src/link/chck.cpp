// The whole-program checks. Ten steps in a fixed order, each over `oath` in
// ascending name order, the first failure ending the pass:
//   "_" bound, quotation, pair patterns, binder lettering ("Place"),
//   reachability ("Alive"), parameter count ("Arity"), interning,
//   binder keys ("Funky"), unbound variables ("Local").
#include "link/chck.h"

#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "front/text.h"
#include "link/load.h"
#include "link/recd.h"
#include "link/tran.h"
#include "reduce/prnt.h"
#include "reduce/self.h"

namespace {

constexpr int kMaxParams = 10;

// The first binder that is not a valid name, searched depth first with the
// function part before the argument part; null when there is none. A shared
// application searched once without a find need not be searched again.
Node* funkfind(Node* root) {
  std::vector<Node*> work{root};
  std::unordered_set<Node*> seen;
  auto binderok = [](Node* binder) { return namesane(nodeview(binder)); };
  while (!work.empty()) {
    Node* t = work.back();
    work.pop_back();
    if (nodegetu(t)) continue;
    if (nodecount(t) > 1 && !seen.insert(t).second) continue;
    Node* g = nodefunc(t);
    if (nodegetu(g)) {
      work.push_back(nodeargu(t));
      continue;
    }
    Node* h = nodefunc(g);
    if (nodegetu(h)) {
      if (nodeview(h) == "\\") {  // lambda node: ("\\" binder) body
        if (!binderok(nodeargu(g))) return t;
        work.push_back(nodeargu(t));
      } else {
        work.push_back(nodeargu(t));
        work.push_back(nodeargu(g));
      }
      continue;
    }
    Node* w = nodefunc(h);
    if (nodegetu(w) && nodeview(w) == "{") {  // wing node: (("{" binder) value) body
      if (!binderok(nodeargu(h))) return t;
      work.push_back(nodeargu(t));
      work.push_back(nodeargu(g));
      continue;
    }
    work.push_back(nodeargu(t));
    work.push_back(g);
  }
  return nullptr;
}

// Leading lambda nodes, counted no further than `limit` + 1.
int lambcont(const Node* t, int limit) {
  int count = 0;
  while (count <= limit && !nodegetu(t)) {
    const Node* g = nodefunc(t);
    if (nodegetu(g) || !nodegetu(nodefunc(g)) || nodefrst(nodefunc(g)) != '\\') break;
    ++count;
    t = nodeargu(t);
  }
  return count;
}

// A name as reports show it: newline and zero bytes trade places.
std::string nameswap(std::string name) {
  for (char& c : name) {
    if (c == '\n') {
      c = '\0';
    } else if (c == '\0') {
      c = '\n';
    }
  }
  return name;
}

// The report, naming the definition at fault for the location line.
Report blame(Report r, const std::string& defn) {
  r.defn = defn;
  return r;
}

// Marks what the entry reaches and drops the rest of `oath`; an "Alive" report
// for the smallest pending name that nothing defines.
Report chcklive() {
  std::set<std::string, std::less<>> seen{""};
  std::map<std::string, std::string, std::less<>> pending{{"\\", ""}, {"{", ""}, {"_", ""}};
  auto entry = oath.find("");
  if (entry != oath.end()) {
    for (std::string_view m : tranrefs(entry->second)) pending.insert_or_assign(std::string(m), std::string());
  }
  while (!pending.empty()) {
    auto first = pending.begin();
    std::string name = first->first;
    std::string from = std::move(first->second);
    pending.erase(first);
    auto def = oath.find(name);
    seen.insert(name);
    if (def == oath.end()) {
      std::string shown = nameswap(name);
      std::string mesg = "Alive [" + shown + "] referenced by [" + (from.empty() ? "TOP" : from) + "] but not defined.";
      return reptmake("Alive", std::move(mesg), std::move(shown));
    }
    for (std::string_view m : tranrefs(def->second)) {
      if (seen.contains(m)) continue;
      auto iter = pending.find(m);
      if (iter != pending.end()) {
        iter->second = name;
      } else {
        pending.emplace(std::string(m), name);
      }
    }
  }
  for (auto iter = oath.begin(); iter != oath.end();) {
    iter = seen.contains(iter->first) ? std::next(iter) : oath.erase(iter);
  }
  return Report{};
}

}  // namespace

Report chckprog() {
  oath.insert_or_assign("_", nodeleaf(recdtext()));
  for (auto& [name, body] : oath) body = tranquot(body);
  for (auto& [name, body] : oath) body = tranpair(body);
  for (auto& [name, body] : oath) {
    if (!trannams(name, body)) return blame(reptmake("Place", "Place error in function " + name + ".", name), name);
  }

  Report live = chcklive();
  if (!reptokay(live)) return live;

  for (auto& [name, body] : oath) {
    if (lambcont(body.n, kMaxParams) > kMaxParams) {
      return blame(reptmake("Arity", "Arity of function " + name + " may not exceed ten.", name), name);
    }
  }

  tranempt();
  for (auto& [name, body] : oath) body = tranintn(body);

  for (auto& [name, body] : oath) {
    Node* funky = funkfind(body.n);
    if (!funky) continue;
    std::string mesg = "Funky key in expression " + prntexpr(Hand(funky));
    mesg += name.empty() ? "." : " in function " + name + ".";
    return blame(reptmake("Funky", std::move(mesg)), name);
  }

  for (auto& [name, body] : oath) {
    uint32_t vars = selfvars(body.n);
    if (!vars) continue;
    char letter = static_cast<char>('a' + __builtin_ctz(vars));
    if (name.empty()) return blame(reptmake("Local", std::string("Local variable ") + letter + " unbound."), name);
    return blame(reptmake("Local", std::string("Local variable ") + letter + " unbound in function [" + name + "].", name),
                 name);
  }
  return Report{};
}
