// Printing node graphs. An application prints as its function part and its
// argument part joined by one of three shapes: juxtaposed ("BKK"), wrapped
// ("(x y)"), or extending the parentheses of a wrapped function part
// ("(x y z)"). The choice needs only the first two bytes, the last byte and
// the length of each part's printed text, so printing takes two walks with
// explicit stacks: the first computes those facts bottom-up and records each
// application's shape, the second writes the text top-down into one buffer.
// Neither walk recurses, and no part's text is ever copied into its parent's.
#include "reduce/prnt.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "front/char.h"

namespace {

constexpr std::string_view kOperators = "{,}~!@#$%^&*<>-|+/=\\.`'\":;?";

// Bytes that print as a name of their own: control bytes, upper-case letters,
// bytes of 127 and above, and the operator bytes.
constexpr std::array<bool, 256> onenmake() {
  std::array<bool, 256> t{};
  for (int c = 1; c < 256; ++c) t[c] = !((c >= 32 && c <= 64) || (c >= 91 && c <= 126));
  for (char c : kOperators) t[static_cast<unsigned char>(c)] = true;
  return t;
}
constexpr std::array<bool, 256> kOneName = onenmake();

inline bool lowrdigt(unsigned char c) { return (c >= 'a' && c <= 'z') || c == '_' || (c >= '0' && c <= '9'); }

// Newline and zero bytes trade places in printed leaves.
inline char swapnull(char c) { return c == '\n' ? '\0' : c == '\0' ? '\n' : c; }

void leafexpr(Node* n, std::string& out) {
  unsigned char c = nodefrst(n);
  if (c == 0 || c == '(' || c == ' ' || c == ')' || c == ']') {
    out += "()";
    return;
  }
  std::string_view v = nodeview(n);
  size_t at = out.size();
  out.append(v);
  for (size_t i = at; i < out.size(); ++i) out[i] = swapnull(out[i]);
}

constexpr size_t kTextMost = 999;

void leafvalu(Node* n, std::string& out) {
  unsigned char c = nodefrst(n);
  if (c == '(' || c == ' ' || c == ')' || c == ']' || c < 32 || c > 126) {
    out += "()";
    return;
  }
  if (c != '[') {
    out.append(nodeview(n));
    return;
  }
  // Only texts whose length the header already knows to be short are shown.
  uint32_t cach = nodecach(n);
  if (cach < 1 || cach > kTextMost) {
    out += "()";
    return;
  }
  size_t at = out.size();
  for (char raw : nodeview(n)) {
    unsigned char b = static_cast<unsigned char>(swapnull(raw));
    if (b >= 32 && b <= 126) {
      out.push_back(static_cast<char>(b));
    } else {
      out.append(cellbyte(b));  // a newline has no cell and vanishes
    }
    if (out.size() - at > kTextMost) {
      out.resize(at);
      out += "()";
      return;
    }
  }
}

// What the joining rules need to know of a printed part.
struct Summ {
  uint64_t size;
  unsigned char frst, scnd, last;
};

enum Form : uint8_t { JUXT, WRAP, EXTD };

struct Down {
  Node* n;
  size_t idx;  // pre-order index of an application waiting for its parts' facts
  bool back;
};

struct Task {
  Node* n;    // nullptr: write the byte `c`
  char c;
  bool omit;  // leave off the last byte (the closing parenthesis)
};

template <bool kValu>
void leafshow(Node* n, std::string& out) {
  if constexpr (kValu) {
    leafvalu(n, out);
  } else {
    leafexpr(n, out);
  }
}

template <bool kValu>
std::string prnttree(Node* root) {
  // Walk 1: facts bottom-up; the shape of every application in pre-order.
  std::vector<uint8_t> form;
  std::vector<Summ> vals;
  std::vector<Down> work;
  std::string scratch;
  work.push_back({root, 0, false});
  while (!work.empty()) {
    Down f = work.back();
    work.pop_back();
    if (!f.back) {
      size_t idx = form.size();
      form.push_back(JUXT);
      if (nodegetu(f.n)) {
        scratch.clear();
        leafshow<kValu>(f.n, scratch);
        auto at = [&](size_t i) -> unsigned char {
          return i < scratch.size() ? static_cast<unsigned char>(scratch[i]) : 0;
        };
        vals.push_back({scratch.size(), at(0), at(1), at(scratch.size() - 1)});
        continue;
      }
      work.push_back({f.n, idx, true});
      work.push_back({nodeargu(f.n), 0, false});
      work.push_back({nodefunc(f.n), 0, false});
      continue;
    }
    Summ d = vals.back();
    vals.pop_back();
    Summ e = vals.back();
    vals.pop_back();
    Summ r;
    if (e.frst != '(' && kOneName[e.last] && ((d.size == 1 && kOneName[d.frst]) || lowrdigt(d.frst))) {
      form[f.idx] = JUXT;  // e d
      r = {e.size + d.size, e.frst, e.size >= 2 ? e.scnd : d.frst, d.last};
    } else if (e.frst != '(' || e.scnd == ')') {
      form[f.idx] = WRAP;  // (e d)
      r = {e.size + d.size + 3, '(', e.frst, ')'};
    } else {
      form[f.idx] = EXTD;  // e without its ")", then " d)"
      r = {e.size + d.size + 1, '(', e.scnd, ')'};
    }
    vals.push_back(r);
  }

  // Walk 2: the text top-down, visiting nodes in the same pre-order.
  std::string out;
  if (vals.back().size < (uint64_t{1} << 32)) out.reserve(vals.back().size);
  std::vector<Task> todo;
  size_t next = 0;
  todo.push_back({root, 0, false});
  while (!todo.empty()) {
    Task t = todo.back();
    todo.pop_back();
    if (!t.n) {
      out.push_back(t.c);
      continue;
    }
    uint8_t shape = form[next++];
    if (nodegetu(t.n)) {
      leafshow<kValu>(t.n, out);
      if (t.omit) out.pop_back();
      continue;
    }
    Node* e = nodefunc(t.n);
    Node* d = nodeargu(t.n);
    switch (shape) {
      case JUXT:
        todo.push_back({d, 0, t.omit});
        todo.push_back({e, 0, false});
        break;
      case WRAP:
        out.push_back('(');
        if (!t.omit) todo.push_back({nullptr, ')', false});
        todo.push_back({d, 0, false});
        todo.push_back({nullptr, ' ', false});
        todo.push_back({e, 0, false});
        break;
      default:
        if (!t.omit) todo.push_back({nullptr, ')', false});
        todo.push_back({d, 0, false});
        todo.push_back({nullptr, ' ', false});
        todo.push_back({e, 0, true});
        break;
    }
  }
  return out;
}

}  // namespace

std::string prntexpr(const Hand& h) { return prnttree<false>(h.n); }

std::string prntvalu(const Hand& h) { return prnttree<true>(h.n); }
