// The interactive session of `qel -i [file]`: one line at a time, each either
// definitions, which are kept, or an expression, which is checked against the
// definitions so far and evaluated, and whose value is printed.
#pragma once

// Loads the file when one is named (a file that cannot be read or loaded ends
// the session with its report and status 128), then reads lines until end of
// input or ":q": with line editing and history when standard input is a
// terminal, plainly otherwise. A report about a line is printed and the
// session goes on. Answers the exit status, 0 after a session that ran.
int sessmain(const char* path);
