// The grammar scanner: tokens of the declarations and rules sections.
// The copiers share its stream, its one-character push-back and the
// current line, all in the reader state.
#pragma once

#include "reader/reader_state.h"

enum {
    TK_EOF = 0,
    TK_IDENTIFIER = 1,
    TK_COMMA = 2,
    TK_COLON = 3,
    TK_SEMICOLON = 4,
    TK_BAR = 5,
    TK_LEFT_BRACE = 6,
    TK_SECTION_MARK = 7,
    TK_PROLOGUE_OPEN = 8,
    TK_TOKEN = 9,
    TK_NTERM = 10,
    TK_GUARD = 11,
    TK_TYPE = 12,
    TK_UNION = 13,
    TK_START = 14,
    TK_LEFT = 15,
    TK_RIGHT = 16,
    TK_NONASSOC = 17,
    TK_PREC = 18,
    TK_SEMANTIC_PARSER = 19,
    TK_PURE_PARSER = 20,
    TK_TYPENAME = 21,
    TK_NUMBER = 22,
    TK_ILLEGAL = 23,
};

void start_scanner(ReaderState &reader);
// Next character that is neither white space nor inside a comment; -1 at
// the end of the file.
int next_significant_char(ReaderState &reader);
int next_token(ReaderState &reader);
void push_back_token(ReaderState &reader, int kind);
// Reads the directive after a '%' that has just been consumed.
int read_directive(ReaderState &reader);

// Reads one character of the grammar file / pushes one back.
int read_char(ReaderState &reader);
void unread_char(ReaderState &reader, int c);
