// What the command line chooses about the generated text, as output takes it.
#pragma once

#include <string>

#include "driver/options.h"
#include "output/output_settings.h"
#include "reader/grammar.h"

// The prefix of the parser's external names: -p's argument, else the
// grammar's %name-prefix (or %define api.prefix), else "yy".  This is the
// one place that chooses it.
std::string effective_symbol_prefix(const Options &options, const Grammar &grammar);

// The prefix and the trace (-t or %debug), for the writers of the parser
// file, the header and the semantic parser's files.  (-l goes with each
// output text; see DriverFiles::output_text.)
OutputSettings output_settings(const Options &options, const Grammar &grammar);
