// Running out of memory. Whatever allocation fails (a node, a standard
// container, a GMP number) ends the run the same way: the "Memory" error report
// on standard error and the status of every report, after the output the
// program has written so far has been flushed.
#pragma once

// Routes the failures of operator new and of GMP's allocations to heapfail and
// prepares the report, so that nothing needs to be allocated when memory is gone.
void heaphook();

// Writes the "Memory" report and ends the process with status 128.
[[noreturn]] void heapfail();
