// The whole-program checks: the pass over `oath` between loading and the run
// that rewrites every body for the reducer, binds "_" to the C record
// description, drops what the entry cannot reach, and rejects programs the
// reducer could not run.
#pragma once

#include "driver/rept.h"

// Rewrites and checks `oath` in place; the empty report when the program may
// run, else the first "Place", "Alive", "Arity", "Funky" or "Local" error.
Report chckprog();
