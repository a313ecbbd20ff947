// The diagnostics log, /tmp/voza.log: append-only, opened and closed per line.
#pragma once

#include <string_view>

void vlogaddl(std::string_view text);
