// The definitions map and program loading: the bracket check, one stub per
// builtin, then the entry expression and every definition of the program text.
#include "link/load.h"

#include <vector>

#include "builtins/bltn.h"
#include "front/pars.h"
#include "front/prel.h"
#include "front/text.h"
#include "graph/atom.h"
#include "reduce/redx.h"
#include "reduce/self.h"

// Holds the program's definitions and constant states and fills them from program text. loadinit
// empties both maps and the builtin table and reloads the prelude. loadprog then cuts the text
// into parsed pieces and gives every builtin a stub body. It stores the first piece as the entry
// under "" and each later definition under its name key, so a later definition replaces an earlier
// one or a stub. loadfetc reads the entry back.
Oath oath;
Bike bike;

void loadinit() {
  redxflsh();
  oath.clear();
  bike.clear();
  bltntabl().clear();
  bltntabl();
  prelload();
}

Hand loadstub(int arity) {
  Hand body = atomleaf('Z');
  // Wraps from the last parameter inward, so arity 2 gives (("\\" a) (("\\" b) Z)) with "a"
  // outermost.
  for (int i = arity - 1; i >= 0; --i) body = atomleaf('\\')(atomleaf(static_cast<unsigned char>('a' + i)), body);
  return body;
}

Report loadcuts(std::string_view text, int64_t base, std::vector<ParsSegm>& segs) {
  segs.clear();
  // The report kind is the message's first five characters.
  if (auto fail = parsbrak(text, base)) return reptmake(fail->mesg.substr(0, 5), fail->mesg, {}, fail->site);
  std::string norm = textnorm(text);
  if (auto comma = parsprog(norm, segs)) {
    // Reported, like every parse error, at its place in the program as written.
    ParsFail fail = parscomm(static_cast<int64_t>(textorig(text, static_cast<size_t>(*comma))) + base);
    return reptmake(fail.mesg.substr(0, 5), fail.mesg, {}, fail.site);
  }
  return Report{};
}

std::optional<LoadDefn> loaddefn(const Hand& tree) {
  if (!selflamb(tree.n)) return std::nullopt;
  Hand part = handargu(handfunc(tree));
  bool unshared = false;
  // An application here must be (name "}"), the unshared form; anything else is no definition.
  if (handappl(part)) {
    Hand x = handargu(part);
    if (!handleaf(x) || nodefrst(x) != '}') return std::nullopt;
    part = handfunc(part);
    unshared = true;
  }
  std::string name = nodestrg(part);  // empty for an application: not a valid name
  if (!namesane(name)) return std::nullopt;
  return LoadDefn{std::string(namekey(name)), handargu(tree), unshared};
}

Report loadkeep(const ParsSegm& seg, int64_t base) {
  std::optional<LoadDefn> defn = loaddefn(seg.tree);
  if (!defn) return Report{};
  const std::string& key = defn->key;
  if (key == "\\" || key == "{")
    return reptmake("Built", "Built in function [" + key + "] cannot be re-defined.", {}, seg.comma + base + 1);
  if (defn->unshared) {
    oath[key] = atomleaf('I')(std::move(defn->body));
    bike[key] = 1;
  } else {
    oath[key] = std::move(defn->body);
    bike.erase(key);
  }
  return Report{};
}

Report loadprog(std::string_view text, int64_t base) {
  std::vector<ParsSegm> segs;
  Report cut = loadcuts(text, base, segs);
  if (!reptokay(cut)) return cut;

  // Stubs go in first, so a program definition of a builtin's name replaces its stub.
  for (const auto& [name, row] : bltntabl()) oath[name] = loadstub(row.arity);
  oath[""] = segs[0].tree;
  // Pieces after the entry that hold no definition are skipped without a report.
  for (size_t i = 1; i < segs.size(); ++i) {
    Report kept = loadkeep(segs[i], base);
    if (!reptokay(kept)) return kept;
  }
  return Report{};
}

Hand loadfetc() {
  auto iter = oath.find("");
  QASSERT(iter != oath.end(), "iter!=oath.end()");
  return iter->second;
}
