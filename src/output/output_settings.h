// What the command line chooses about the generated C text, besides the
// #line directives (which each OutputText carries).
#pragma once

#include <string>

struct OutputSettings {
    // The start of the parser's external names: "yy", or the prefix the
    // driver chose (-p).
    std::string symbol_prefix = "yy";
    // -t: the trace compiled in, YYDEBUG defined to 1 unless the grammar
    // or the compiler command defines it.
    bool trace = false;
};
