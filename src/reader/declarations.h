// The declarations section (everything before the first "%%") and the
// pieces of it that the rules section may use between rules.
#pragma once

#include <cstdint>

#include "reader/reader_state.h"
#include "support/count.h"

void read_declarations(ReaderState &reader);
void copy_prologue(ReaderState &reader);
void read_symbol_declaration(ReaderState &reader, uint8_t given_class, uint8_t conflicting_class);
void read_start_declaration(ReaderState &reader);
void read_type_declaration(ReaderState &reader);
// A %type list between rules: it ends at the first token that is neither a
// name nor a comma, which is returned (a ';' ending it is passed over).
int read_rules_type(ReaderState &reader);
void read_association_declaration(ReaderState &reader, count_t assoc);
// Returns false when the file ends before the union's closing brace.
bool copy_union(ReaderState &reader);
// Called where murla's own text follows in attrs_output: after copied
// grammar text the .sth file gets a #line back to itself here; for the
// parser file, which takes the text in later, the place is kept in
// attrs_resume_points.
void end_copied_declarations(ReaderState &reader);
// The default YYLTYPE and the plain YYACCEPT, YYABORT and YYERROR.
void write_default_definitions(ReaderState &reader);
