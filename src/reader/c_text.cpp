#include "reader/c_text.h"

#include "reader/scanner.h"
#include "support/diagnostics.h"

void CTextCopier::put_line_end() const {
    put('\n');
    ++reader.position.line;
}

void CTextCopier::copy_quoted(int quote) const {
    put(quote);
    for (;;) {
        int c = read_char(reader);
        if (c == EOF || c == '\n') fatal_error(reader.position, "unterminated string");
        put(c);
        if (c == quote) return;
        if (c == '\\') {
            c = read_char(reader);
            if (c == EOF) fatal_error(reader.position, "unterminated string");
            put(c);
            if (c == '\n') ++reader.position.line;
        }
    }
}

int CTextCopier::copy_slash() const {
    put('/');
    int c = read_char(reader);
    if (c == '*') return copy_block_comment();
    if (c == '/') return copy_line_comment();
    return c;
}

// After "/": copies "*" and the rest of the comment through its "*/".
int CTextCopier::copy_block_comment() const {
    put('*');
    int c = read_char(reader);
    for (;;) {
        if (c == EOF) fatal_error(reader.position, unterminated_comment);
        if (c == '*') {
            while (c == '*') {
                put(c);
                c = read_char(reader);
            }
            if (c == '/') {
                put(c);
                return read_char(reader);
            }
            continue;
        }
        put(c);
        if (c == '\n') ++reader.position.line;
        c = read_char(reader);
    }
}

// After "/": copies the second "/" and the rest of the line.  A backslash
// right before the line end joins the next line to the comment, as in C.
int CTextCopier::copy_line_comment() const {
    put('/');
    int c = read_char(reader);
    for (;;) {
        if (c == '\n' || c == EOF) return c;
        put(c);
        int next = read_char(reader);
        if (c == '\\' && next == '\n') {
            put_line_end();
            next = read_char(reader);
        }
        c = next;
    }
}
