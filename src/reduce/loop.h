// The reduction loop: one machine state (the current expression and the stack
// of pending frames) rewritten step by step until the expression is a value,
// and the run stage that evaluates the program's entry.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "driver/rept.h"
#include "graph/node.h"

// What remains to be done once the current expression is a value v.
enum class Kont : unsigned char {
  Argu,  // apply v to `part`               (the frame B k (T part))
  Func,  // apply `part` to v               (the frame B k part)
  Bind,  // substitute v for binder `part` in `body`: a strict binding
  Call,  // v is argument `next` of head `part`; the arguments wait in slots
  Inst,  // an Argu frame whose part is still to be made: the body subtree
         // `part` with the arguments of a call (`envi`) put in, made when
         // first needed (redxinst) and never when the frame is dropped unread
};

struct Envi;  // the arguments of one call, shared by its Inst frames

// A frame owns one count of `part` and, for Bind, of `body`.
struct Frame {
  Kont kind;
  uint16_t argc;  // Call: how many arguments, gathered in slots from `base`
  uint16_t next;  // Call: the one being evaluated
  uint32_t base;
  Node* part;
  Node* body;
  Envi* envi;  // Inst: the call's arguments, one hold
};

inline bool loopargu(Kont k) { return k == Kont::Argu || k == Kont::Inst; }

// Makes the part of an Inst frame, which becomes an Argu frame (redx.cpp).
void redxinst(Frame& f);
// Gives up one frame's hold on a call's arguments (redx.cpp).
void redxenvd(Envi* e);

// The stack of frames: a plain array that grows by doubling, so that a push
// is a store and a compare on the reducer's hottest path.
struct Kstk {
  Frame* data = nullptr;
  size_t count = 0;
  size_t room = 0;

  Kstk() = default;
  Kstk(const Kstk&) = delete;
  Kstk& operator=(const Kstk&) = delete;
  ~Kstk() { std::free(data); }

  void push_back(const Frame& f) {
    if (__builtin_expect(count == room, 0)) grow();
    data[count++] = f;
  }
  void pop_back() { --count; }
  Frame& back() { return data[count - 1]; }
  Frame& operator[](size_t i) { return data[i]; }
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  Frame* begin() { return data; }
  Frame* end() { return data + count; }
  void grow();
};

struct Loop {
  Hand expr;
  Kstk kont;
  std::vector<Node*> slots;  // the arguments of Call frames, one count each

  void push(Kont kind, Hand part) { kont.push_back(Frame{kind, 0, 0, 0, part.release(), nullptr, nullptr}); }
  void push(Kont kind, Hand part, Hand body) { kont.push_back(Frame{kind, 0, 0, 0, part.release(), body.release(), nullptr}); }
  std::string cycle;  // set when a cycle marker reached head position: the constant's name
  bool stop = false;
  bool ownt = true;  // "T" is the prelude's own (frames apply values directly)

  // Releases every pending frame and gathered argument, whatever way the run ended.
  ~Loop() {
    for (const Frame& f : kont) {
      nodedecr(f.part);
      if (f.body) nodedecr(f.body);
      if (f.envi) redxenvd(f.envi);
    }
    for (Node* a : slots) nodedecr(a);
  }
};

// The value of x; when a cycle marker reaches head position, that marker.
Hand loopeval(Hand x);

// Checks the program, then evaluates the entry applied to the address of argv;
// an integer result replaces the entry in `oath`.
Report loopstag(char** argv);

// Checks the program, then evaluates the entry expression itself, applied to
// nothing, and answers its value in the value printer's form in `shown`; the
// checks' report, or "Cycle" when a cycle marker is the value. The
// interactive session's evaluation.
Report loopshow(std::string& shown);
