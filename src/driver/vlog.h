// The diagnostics log: append-only, opened and closed per line. Its path is
// /tmp/voza.log unless QEL_LOG names another.
#pragma once

#include <string>
#include <string_view>

// The log's path: QEL_LOG when it is set and not empty, else /tmp/voza.log.
std::string vlogpath();

// Appends the text. The log sits in a directory that others may write to, so it
// is opened without following a symbolic link and written only when it is a
// regular file of the user running qel; anything else skips the line. A log
// that cannot be opened or written is skipped silently: diagnostics never
// change the outcome of a run.
void vlogaddl(std::string_view text);
