// Byte string leaves and the trees of truth values that stand for bytes.
#include "values/crcl.h"

#include <cstring>

#include "driver/fail.h"
#include "front/text.h"
#include "graph/atom.h"

namespace {

// The node that V a b is: ((V a) b), with the leaf "V"; a and b returned through out.
bool vpair(Node* n, Node*& a, Node*& b) {
  if (nodegetu(n)) return false;
  Node* f = nodefunc(n);
  if (nodegetu(f)) return false;
  Node* v = nodefunc(f);
  if (!nodegetu(v) || nodefrst(v) != 'V' || nodetext(v)[1] != 0) return false;
  a = nodeargu(f);
  b = nodeargu(n);
  return true;
}

bool truth(Node* n) { return nodegetu(n) && (nodefrst(n) == 'K' || nodefrst(n) == 'H') && nodetext(n)[1] == 0; }

// The eight leaves of a three-level V tree, in order; false when the shape differs.
bool leaves(Node* t, Node** out) {
  Node* l1[2];
  if (!vpair(t, l1[0], l1[1])) return false;
  for (int i = 0; i < 2; ++i) {
    Node* l2[2];
    if (!vpair(l1[i], l2[0], l2[1])) return false;
    for (int j = 0; j < 2; ++j)
      if (!vpair(l2[j], out[4 * i + 2 * j], out[4 * i + 2 * j + 1])) return false;
  }
  return true;
}

// The length of each of the two parts a payload of two bytes or more unfolds
// into: the largest power of two below its length.
size_t part(std::string_view p) {
  QASSERT(p.size() >= 2, "crclsize(p)>1");
  return size_t{1} << (63 - __builtin_clzll(p.size() - 1));
}

}  // namespace

std::string_view crclload(Node* n) {
  QASSERT(crclsane(n), "crclsane(p)");
  std::string_view v = nodeview(n);
  size_t close = v.find(')');
  return v.substr(close + 1);
}

std::string crcldigs(uint64_t size) {
  std::string d;
  while (size) {
    d.insert(d.begin(), basedigt(static_cast<int>(size % 64)));
    size /= 64;
  }
  return d;
}

Node* crclglue(std::initializer_list<std::string_view> parts) {
  uint64_t size = 0;
  for (std::string_view p : parts) size += p.size();
  std::string head = "(" + crcldigs(size) + ")";
  std::string_view pieces[8];
  QASSERT(parts.size() < 8, "parts<8");
  size_t k = 0;
  pieces[k++] = head;
  for (std::string_view p : parts) pieces[k++] = p;
  return nodeglue(pieces, k);
}

Hand crclmake(std::string_view payload) {
  Node* n = crclglue({payload});
  return n ? Hand(n) : atomleaf('Z');
}

Hand crclfrnt(Node* n) {
  std::string_view p = crclload(n);
  size_t half = part(p);
  return crclmake(p.substr(0, half));
}

Hand crclback(Node* n) {
  std::string_view p = crclload(n);
  size_t half = part(p);
  return crclmake(p.substr(p.size() - half));
}

Hand crcltree(unsigned char byte) {
  auto bit = [&](int k) -> const Hand& { return atomleaf(((byte >> k) & 1) ? 'I' : 'H'); };
  const Hand& j = atomleaf('J');
  Hand lo = j(j(bit(0), bit(1)), j(bit(2), bit(3)));
  Hand hi = j(j(bit(4), bit(5)), j(bit(6), bit(7)));
  return atomleaf('V')(std::move(lo), std::move(hi));
}

std::string crclescp(std::string_view payload) {
  std::string out;
  out.reserve(payload.size() + 2);
  for (char c : payload) {
    if (c == '\n') {
      out += "[p]";
    } else if (c == '[') {
      out += "[q]";
    } else if (c == ']') {
      out += "[r]";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

Hand crclunit(unsigned char byte) {
  char c = static_cast<char>(byte);
  return nodeleaf("[" + crclescp(std::string_view(&c, 1)) + "]");
}

bool resssane(Node* a) {
  Node* bits[8];
  if (!leaves(a, bits)) return false;
  for (Node* b : bits)
    if (!truth(b)) return false;
  return true;
}

unsigned char ressbyte(Node* a) {
  QASSERT(resssane(a), "resssane(a)");
  Node* bits[8];
  leaves(a, bits);
  unsigned v = 0;
  for (int k = 0; k < 8; ++k)
    if (nodefrst(bits[k]) == 'K') v |= 1u << k;
  return static_cast<unsigned char>(v);
}

bool restsane(Node* a) {
  Node* bytes[8];
  if (!leaves(a, bytes)) return false;
  for (Node* b : bytes)
    if (!resssane(b)) return false;
  return true;
}

uint64_t restword(Node* a) {
  QASSERT(restsane(a), "restsane(a)");
  Node* bytes[8];
  leaves(a, bytes);
  unsigned char raw[8];
  for (int k = 0; k < 8; ++k) raw[k] = ressbyte(bytes[k]);
  uint64_t w;
  std::memcpy(&w, raw, 8);
  return w;
}
