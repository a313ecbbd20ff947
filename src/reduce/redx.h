// The redex rules: how a saturated application is rewritten, chosen by its
// head (builtin, strict binding, lambda, value unfolding, memo marker, defined
// name, constant), and substitution of closed values for variables.
#pragma once

#include "graph/node.h"
#include "reduce/loop.h"

// Rewrites m.expr, a closed saturated application; may push a frame or stop the loop.
void redxrewr(Loop& m);
// The same for the application of head to args (borrowed, first argument
// first), whose arguments the reducer has gathered and holds (held) or which
// are the parts of m.expr (not held).
void redxcall(Loop& m, Node* head, Node* const* args, int argc, bool held);

constexpr int REDX_ARGS = 16;  // the most arguments a rewrite takes

// When set, every rewrite goes the long way the rules describe: no direct
// combinator rules, no builtin wrappers, no gathered calls. The tests use it
// to hold the shortcuts to the results of the rules they stand for.
extern bool redxslow;
// When clear, a call of a defined name substitutes into its whole body and
// analyses every new node, as a lambda's application does; when set (the
// default), calls go through the definition's prepared plan. The tests run
// both ways.
extern bool redxprep;
// When set (the default), a call that a prepared body ends in is gathered with
// its arguments made from the body directly: those that are builtin calls on
// values become values at once, without the applications substitution would
// build. The tests run both ways.
extern bool redxgath;

// The current expression is a value with a native head still short of n
// arguments: when the top n frames hold them and the head is a prelude
// combinator, rewrites it with them at once and answers true.
bool redxtake(Loop& m);

// Forgets what head leaves meant; called whenever `oath` is refilled or pruned.
void redxflsh();

// The body with `value` in place of the free occurrences of variable `key`.
Hand redxsubs(Hand body, Hand value, unsigned char key);
