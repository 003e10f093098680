// The names of the files a run writes, from the command line alone.
#pragma once

#include <string>

#include "driver/options.h"

struct OutputNames {
    std::string parser;      // the parser source
    std::string header;      // the token header (-d)
    std::string listing;     // the listing (-v)
    std::string attributes;  // the semantic parser's declarations
    std::string guards;      // the semantic parser's guard functions
    std::string graph;       // the automaton as a Graphviz graph (-g)
};

// murla's own names, without -b and -o: <base>.tbc, .tbh, .out, .sth,
// .gdc and .dot, where <base> is the grammar file name less a trailing ".y" (under
// -y, "y").
// With -b prefix, and in POSIX mode (prefix "y"): prefix.tab.c,
// prefix.tab.h, prefix.output, prefix.tab.sth, prefix.tab.gdc, prefix.dot.
// With -o file, whatever else is given: the parser is file as named, and
// the other names are file less a trailing ".c" or ".tbc" with ".h",
// ".output", ".sth", ".gdc" and ".dot" added.
OutputNames output_names(const Options &options);
