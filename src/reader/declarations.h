// The declarations section (everything before the first "%%") and the
// pieces of it that the rules section may use between rules.
#pragma once

#include <cstdint>

#include "reader/reader_state.h"
#include "support/count.h"

// Reads the declarations section through the first "%%".
void read_declarations(ReaderState &reader);
void copy_prologue(ReaderState &reader);
void read_symbol_declaration(ReaderState &reader, SymbolClass given_class,
                             SymbolClass conflicting_class);
void read_start_declaration(ReaderState &reader);
void read_type_declaration(ReaderState &reader);
// A %type list between rules: it ends at the first token that is neither a
// name nor a comma, which is returned (a ';' ending it is passed over).
TokenKind read_rules_type(ReaderState &reader);
void read_association_declaration(ReaderState &reader, Assoc assoc);
// Returns false when the file ends before the union's closing brace.
bool copy_union(ReaderState &reader);
