// The reduction loop and the run stage. The loop is flat: pending work lives
// in a stack of frames on the heap, so the depth of a computation is limited
// only by memory. Each step decides from the cached header facts alone:
//   value            -> hand it to the top frame
//   arity < 0        -> the head is saturated inside the function part: go there
//   arity = 0        -> rewrite, after evaluating the arguments unless the head is native
//   arity > 0        -> native heads collect their missing arguments from frames
#include "reduce/loop.h"

#include <algorithm>
#include <cstdint>

#include "driver/heap.h"
#include "driver/stat.h"
#include "front/prel.h"
#include "graph/atom.h"
#include "link/chck.h"
#include "link/load.h"
#include "reduce/prnt.h"
#include "reduce/redx.h"
#include "reduce/self.h"
#include "values/ntgr.h"

void Kstk::grow() {
  size_t more = room ? 2 * room : 256;
  auto* bigger = static_cast<Frame*>(std::realloc(data, more * sizeof(Frame)));
  if (!bigger) heapfail();
  data = bigger;
  room = more;
}

namespace {

// The value in m.expr is the argument a Call frame was waiting for: go on to
// the next argument that is not a value yet, or, with all of them values,
// rewrite the head applied to them.
void loopargs(Loop& m) {
  Frame& f = m.kont.back();
  Node** args = m.slots.data() + f.base;
  nodedecr(args[f.next]);
  args[f.next] = m.expr.release();
  for (int i = f.next + 1; i < f.argc; ++i) {
    if (!selfdone(args[i])) {
      f.next = static_cast<uint16_t>(i);
      m.expr = Hand(args[i]);
      return;
    }
  }
  Frame call = f;
  m.kont.pop_back();
  Node* gathered[REDX_ARGS];
  std::copy(args, args + call.argc, gathered);
  m.slots.resize(call.base);
  redxcall(m, call.part, gathered, call.argc, true);
  nodedecr(call.part);
  for (int i = 0; i < call.argc; ++i) nodedecr(gathered[i]);
}

// e is a saturated application that needs work, headed by a leaf that is not
// native: its arguments are evaluated from left to right, as the steps through
// its function parts would, but into a Call frame instead of into new
// applications. Lambda and wing heads are left to those steps: their binders
// and bodies are no arguments.
bool loopgath(Loop& m) {
  Node* e = m.expr.n;
  Node* spine[REDX_ARGS];
  int argc = 0;
  Node* head = e;
  while (!nodegetu(head)) {
    if (argc == REDX_ARGS || selflitr(head)) return false;
    spine[argc++] = nodeargu(head);
    head = nodefunc(head);
  }
  unsigned char first = nodefrst(head);
  if ((first == '\\' || first == '{') && nodetext(head)[1] == 0) return false;
  uint32_t base = static_cast<uint32_t>(m.slots.size());
  int next = -1;
  for (int i = argc - 1; i >= 0; --i) {
    Node* a = spine[i];
    nodeincr(a);
    m.slots.push_back(a);
    if (next < 0 && !selfdone(a)) next = argc - 1 - i;
  }
  QASSERT(next >= 0, "selfneed(e)");
  nodeincr(head);
  m.kont.push_back(Frame{Kont::Call, static_cast<uint16_t>(argc), static_cast<uint16_t>(next), base, head, nullptr, nullptr});
  m.expr = Hand(m.slots[base + next]);
  return true;
}

// Gives the value in m.expr to the top frame.
void loopretn(Loop& m) {
  if (m.kont.back().kind == Kont::Call) {
    loopargs(m);
    return;
  }
  if (m.kont.back().kind == Kont::Inst) redxinst(m.kont.back());
  Frame f = m.kont.back();
  m.kont.pop_back();
  switch (f.kind) {
    case Kont::Argu:
      // The frame is T x: the value v becomes T x v, which the prelude's own
      // "T" rewrites to v x; a program that defines "T" anew gets its own rule.
      if (m.ownt) m.expr = nodeappl(std::move(m.expr), Hand::adopt(f.part));
      else m.expr = atomleaf('T')(Hand::adopt(f.part), std::move(m.expr));
      break;
    case Kont::Func:
      m.expr = nodeappl(Hand::adopt(f.part), std::move(m.expr));
      break;
    case Kont::Bind: {
      statrule(Rule::Wing);
      Hand binder = Hand::adopt(f.part);
      m.expr = redxsubs(Hand::adopt(f.body), std::move(m.expr), nodefrst(binder));
      break;
    }
    case Kont::Call:
    case Kont::Inst:
      break;
  }
}

void loopstep(Loop& m) {
  Node* e = m.expr.n;
  int n = selfarit(e);
  if (n < 0) {
    m.push(Kont::Argu, Hand(nodeargu(e)));
    m.expr = Hand(nodefunc(e));
    return;
  }
  if (n == 0) {
    if (!selfneed(e) || selfnatv(e)) {
      redxrewr(m);
      return;
    }
    if (selfkind(e) == 'i') {
      if (selfdone(nodeargu(nodefunc(e)))) {
        redxrewr(m);
        return;
      }
      Hand binder(nodeargu(nodefunc(nodefunc(e))));
      Hand body(nodeargu(e));
      Hand value(nodeargu(nodefunc(e)));
      m.push(Kont::Bind, std::move(binder), std::move(body));
      m.expr = std::move(value);
      return;
    }
    if (!redxslow && m.ownt && loopgath(m)) return;
    Node* g = nodefunc(e);
    if (selfneed(g)) {
      m.push(Kont::Argu, Hand(nodeargu(e)));
      m.expr = Hand(g);
    } else {
      m.push(Kont::Func, Hand(g));
      m.expr = Hand(nodeargu(e));
    }
    return;
  }
  // n > 0: a partial application that still holds work.
  if (selfnatv(e)) {
    size_t have = 0;
    size_t top = m.kont.size();
    while (have < static_cast<size_t>(n) && have < top && loopargu(m.kont[top - 1 - have].kind)) ++have;
    if (have == static_cast<size_t>(n)) {
      for (size_t i = 0; i < have; ++i) {
        if (m.kont.back().kind == Kont::Inst) redxinst(m.kont.back());
        Hand y = Hand::adopt(m.kont.back().part);
        m.kont.pop_back();
        m.expr = nodeappl(std::move(m.expr), std::move(y));
      }
      redxrewr(m);
      return;
    }
  }
  Node* g = nodefunc(e);
  if (selfdone(g)) {
    m.push(Kont::Func, Hand(g));
    m.expr = Hand(nodeargu(e));
  } else {
    m.push(Kont::Argu, Hand(nodeargu(e)));
    m.expr = Hand(g);
  }
}


// Whether "T" is still the prelude's own: then a frame T x applies the value to
// x directly.
bool loopownt() {
  auto iter = oath.find("T");
  return iter == oath.end() || prelsame("T", iter->second.n);
}

}  // namespace

Hand loopeval(Hand x) {
  Loop m{std::move(x), {}, {}, {}, false, loopownt()};
#ifdef QEL_FUEL
  long fuel = QEL_FUEL;
#endif
  for (;;) {
#ifdef QEL_FUEL
    if (--fuel < 0) {
      return nodeleaf(")fuel");
    }
#endif
    if (selfdone(m.expr.n)) {
      if (m.kont.empty()) return std::move(m.expr);
      if (!loopargu(m.kont.back().kind) || !m.ownt || !redxtake(m)) loopretn(m);
    } else {
      loopstep(m);
    }
    // A cycle marker reached head position, from a step or from the last
    // argument of a gathered call: the expression is gone, the run is over.
    if (m.stop) return nodeleaf(")" + m.cycle);
  }
}

namespace {

bool cyclsome(const Hand& v) { return nodegetu(v) && nodefrst(v) == ')'; }

Report cyclrept(const Hand& v) {
  std::string name(nodeview(v.n).substr(1));
  return reptmake("Cycle", "Cycle detected on function [" + name + "].", name);
}

}  // namespace

Report loopshow(std::string& shown) {
  Report checked = chckprog();
  if (!reptokay(checked)) return checked;
  redxflsh();
  Hand v = loopeval(loadfetc());
  if (cyclsome(v)) return cyclrept(v);
  shown = prntvalu(v);
  return Report{};
}

Report loopstag(char** argv) {
  Report checked = chckprog();
  if (!reptokay(checked)) return checked;
  redxflsh();

  Hand address = ntgrfrom(static_cast<int64_t>(reinterpret_cast<intptr_t>(argv)));
  Hand entry = loadfetc();
  Hand v = loopeval(entry(std::move(address)));
  if (cyclsome(v)) return cyclrept(v);
  if (ntgrsane(v)) {
    oath[""] = v;
    return Report{};
  }
  std::string p = prntvalu(v);
  std::string name = p.size() < 57 ? p : p.substr(0, 53) + "...";
  return reptmake("Range", "The program must return an integer. Instead we encountered:\n" + p, name);
}
