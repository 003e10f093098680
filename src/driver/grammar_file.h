// Reading the grammar file, and setting up what the grammar chose.
#pragma once

#include "driver/files.h"
#include "driver/options.h"
#include "reader/grammar.h"

// Reads the grammar file of `files` into `grammar`; then, for a semantic
// parser, takes its skeleton and writes its .sth and .gdc files, and under
// -d writes the header.  A grammar error ends the run (a RunEnd) after the
// semantic parser's files are written as far as the grammar was read.
void read_grammar_file(const Options &options, DriverFiles &files, Grammar &grammar);
