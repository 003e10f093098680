// Assembly of the parser file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "output/output_settings.h"
#include "output/table_packing.h"
#include "reader/grammar.h"
#include "support/output_text.h"

// What the parser file takes besides the grammar and its tables: the
// skeleton's text, the name of the .sth file that a semantic parser
// includes, and the command line's choices.
struct ParserFileSources {
    std::string_view skeleton;
    std::string attrs_file_name;
    OutputSettings settings;
    bool direct = false;  // the automaton as C code beside the tables
};

// The comment that opens the parser file, with the grammar file's name as
// it was given.
void write_banner(FILE *out, const Grammar &grammar);

// Writes the whole parser file to `parser`: the banner, the renaming of
// -p, the token defines, the declarations text (or an #include of the .sth
// file), YYDEBUG under -t, the tables, the declaration of yyerror where
// the grammar has none, the skeleton with the action switch in place of
// every '$', and the trailing code.
void write_parser_file(OutputText &parser, const ParserFileSources &sources, const Grammar &grammar,
                       const ParserTables &tables);
