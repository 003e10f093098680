// The grammar scanner: tokens of the declarations and rules sections.
// The copiers share its text, its place in it and the current line, all
// in the reader state.
#pragma once

#include "reader/reader_state.h"

// Next character that is neither white space nor inside a comment; -1 at
// the end of the file.
int next_significant_char(ReaderState &reader);
TokenKind next_token(ReaderState &reader);
void push_back_token(ReaderState &reader, TokenKind kind);
// Reads the directive after a '%' that has just been consumed.
TokenKind read_directive(ReaderState &reader);

// Where a type name in angle brackets is read: in a declaration a line end
// or the end of the file before the '>' is an error; in an action ($<tag>)
// the name ends quietly at the end of the file or at a NUL character.
enum class TypeNameContext { declaration, action };
// After '<': reads the type name into the token buffer, through the
// character that ends it.
void read_type_name(ReaderState &reader, TypeNameContext context);

// Reads one character of the grammar file (EOF at its end) / puts back the
// character read last.
int read_char(ReaderState &reader);
void unread_char(ReaderState &reader, int c);
