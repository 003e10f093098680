// Assembly of the parser file in the table stream.
#pragma once

#include "output/table_packing.h"
#include "reader/grammar.h"
#include "support/run_files.h"

// Appends everything after the token definitions to files.table_output:
// the declarations text (attrs_output, or an #include of the .sth file),
// the tables, the skeleton with the action text (action_output) in place
// of every '$', and the trailing code left in grammar_input.  Where
// murla's own text follows copied grammar text, a #line names the parser
// file and its next line again.
void write_parser_file(RunFiles &files, const Grammar &grammar, const ParserTables &parser);
