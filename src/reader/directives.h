// The declarations that choose what the parser is called and what it
// compiles in (%expect, %expect-rr, %define, %name-prefix, %debug,
// %error-verbose, %token-table, %ident), and the strings that declarations
// give tokens (%token ADD "+").
#pragma once

#include <string>

#include "reader/reader_state.h"

// Reads the directive `kind` (just read; `spelling` is its word as
// written, for messages) into the grammar.  False when `kind` is none of
// these directives.
bool read_parser_directive(ReaderState &reader, TokenKind kind, const std::string &spelling);

// Gives `entry` the string in the token buffer, which makes it a token.
void give_token_string(ReaderState &reader, symbol_entry *entry);
// The token that a declaration gave the string in the token buffer; a
// string that no declaration gave ends the run.
symbol_entry *token_of_string(ReaderState &reader);
