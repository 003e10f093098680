// The directives of the declarations section that shape the parser's
// interface or add C code to it: %parse-param, %lex-param, %code,
// %destructor, %initial-action, and %locations (accepted; locations are
// always on).  Their text goes into grammar.text.directives.
#pragma once

#include "reader/reader_state.h"

// Reads the directive `kind` (just read after its '%') when it is one of
// these; false when it is not.
bool read_code_directive(ReaderState &reader, TokenKind kind);
// On %semantic_parser: the semantic parser's fixed function heads take no
// parameters, and it has no destructors or initial action, so an earlier
// such directive ends the run, naming it and its line.
void check_semantic_directives(ReaderState &reader);
// Once the symbols are numbered: the symbol each %destructor serves, with
// its type tag, into grammar.text.directives.symbol_destructors.
void resolve_destructors(ReaderState &reader);
