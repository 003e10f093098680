// C text copied out of the grammar file: the %{ %} blocks, the %union,
// the actions and the %guard clauses.  The copier appends to one text;
// comments (/* */ and //) and quoted runs go through it whole, so
// that nothing inside them is taken for code, and every line end it
// copies is counted in the reader's line.  What counts as code (braces,
// '$', '@', "%}", the end of a guard) is left to the caller.
#pragma once

#include <cstdio>
#include <string>

#include "reader/reader_state.h"

struct CTextCopier {
    ReaderState &reader;
    std::string &out;
    // The message for a file that ends inside a /* */ comment.
    const char *unterminated_comment;

    void put(int c) const { out.push_back(static_cast<char>(c)); }
    // Copies a line end and counts it.
    void put_line_end() const;
    // After a single or double quote: copies the character constant or
    // string through its closing quote.
    void copy_quoted(int quote) const;
    // After a '/': copies it and, when a comment starts there, the
    // comment.  Returns the next character to dispatch: the one after the
    // slash or after a /* */ comment, or the line end (or EOF) that ends a
    // // comment, which is not copied yet.
    int copy_slash() const;

private:
    int copy_block_comment() const;
    int copy_line_comment() const;
};
