/*
 * Turns the grammar text into tokens, moving one index, input_next, through the input held in the
 * reader state. next_token first returns a pushed-back token if there is one; otherwise it skips
 * blanks and comments and picks a reader by the first character. The kind is the return value,
 * while the details are left in token_symbol, token_number or token_buffer, where the next token
 * may overwrite them. Reading a character does not count lines, so code that consumes a newline
 * has to advance position.line itself.
 */
#include "reader/scanner.h"

#include <cstdio>

#include "reader/reader_state.h"
#include "reader/symbol_table.h"
#include "support/diagnostics.h"

// The cast keeps bytes from 128 up positive, so that none of them can be mistaken for EOF.
int read_char(ReaderState &reader) {
    if (reader.input_next >= reader.input.size()) return EOF;
    return static_cast<unsigned char>(reader.input[reader.input_next++]);
}

// Only the index moves back; the text is unchanged. Reading EOF did not advance the index, so
// putting it back must not move it either.
void unread_char(ReaderState &reader, int c) {
    if (c != EOF) --reader.input_next;
}

namespace {

bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_octal(int c) { return c >= '0' && c <= '7'; }
int hex_value(int c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool is_identifier_char(int c) { return is_letter(c) || is_digit(c) || c == '_' || c == '.'; }

// The octal escapes of literals are read in 16-bit arithmetic that wraps,
// whatever the width of count_t: value * base + digit.
int16_t wrap_accumulate(int16_t value, int base, int digit) {
    return static_cast<int16_t>(static_cast<uint16_t>(value) * base + digit);
}

// Characters beyond the limit are dropped without a message, while the callers go on consuming the
// rest of the word.
void append_limited(std::string &buffer, int c) {
    if (buffer.size() < token_buffer_size) buffer.push_back(static_cast<char>(c));
}

// After "/*": skips to the closing "*/", counting lines.
void skip_comment(ReaderState &reader) {
    int c = read_char(reader);
    for (;;) {
        if (c == EOF) fatal_error(reader.position, "unterminated comment");
        if (c == '*') {
            while ((c = read_char(reader)) == '*') {
            }
            if (c == '/') return;
            // The character after the stars is already in c and goes through the loop's tests
            // unread, so that a newline there is counted and an end of file is caught.
            continue;
        }
        if (c == '\n') ++reader.position.line;
        c = read_char(reader);
    }
}

// After "//": skips to the end of the line, which is left unread.  A
// backslash right before the line end carries the comment on, as in C.
void skip_line_comment(ReaderState &reader) {
    for (int c = read_char(reader);; c = read_char(reader)) {
        if (c == EOF) return;
        if (c == '\\') {
            int next = read_char(reader);
            if (next == '\n') ++reader.position.line;
            else unread_char(reader, next);
            // Any other character after the backslash was put back and is examined in its own
            // right, so a second backslash can still carry the comment on.
            continue;
        }
        if (c == '\n') {
            // Leaves the newline to next_significant_char, which counts it.
            unread_char(reader, c);
            return;
        }
    }
}

// The caller has checked that the first character may start an identifier; digits are accepted
// only after it. Interning makes equal names share one symbol entry.
TokenKind read_identifier(ReaderState &reader, int first) {
    std::string &buffer = reader.token_buffer;
    buffer.clear();
    int c = first;
    while (is_identifier_char(c)) {
        append_limited(buffer, c);
        c = read_char(reader);
    }
    unread_char(reader, c);
    reader.token_symbol = intern_symbol(reader, buffer);
    return TokenKind::identifier;
}

// A number's digits stay in the token buffer, for a message that names
// it as written.  Its value is exact up to largest_token_number; a larger
// number reads as -1, which no token number can be.
TokenKind read_number(ReaderState &reader, int first) {
    std::string &buffer = reader.token_buffer;
    buffer.clear();
    count_t value = 0;
    int c = first;
    while (is_digit(c)) {
        append_limited(buffer, c);
        // Once the value is -1 it stays so, and later digits cannot bring it back into range; they
        // are still consumed as part of the number.
        if (value >= 0) value = value * 10 + (c - '0');
        if (value > largest_token_number) value = -1;
        c = read_char(reader);
    }
    unread_char(reader, c);
    reader.token_number = value;
    return TokenKind::number;
}

// The character code of a literal's body and the character that should
// be its closing quote.
struct LiteralBody {
    int code;
    int candidate;
};

// After a backslash and an x: the hexadecimal digits, as many as there are.
LiteralBody read_hex_escape(ReaderState &reader) {
    int c = read_char(reader);
    if (hex_value(c) < 0) fatal_error(reader.position, "invalid literal token '\\x'");
    int value = 0;
    std::string digits;
    for (; hex_value(c) >= 0; c = read_char(reader)) {
        // Accumulation stops at 128 or more, so the value never exceeds 127 * 16 + 15 = 2047
        // however many digits follow. For \x41 it is 4 * 16 + 1 = 65.
        if (value < 128) value = value * 16 + hex_value(c);
        append_limited(digits, c);
    }
    if (value >= 128)
        fatal_error_format(reader.position, "malformatted literal token '\\x%s'", digits.c_str());
    return {value, c};
}

LiteralBody read_escape(ReaderState &reader) {
    int c = read_char(reader);
    if (is_octal(c)) {
        int16_t value = 0;
        // Takes as many octal digits as follow, not just three: \101 runs through 1 and 8 to 65.
        // The character that stops the loop is the candidate for the closing quote.
        while (is_octal(c)) {
            value = wrap_accumulate(value, 8, c - '0');
            c = read_char(reader);
        }
        if (value < 0 || value >= 128)
            fatal_error_format(reader.position, "malformatted literal token '\\%03o'",
                               static_cast<unsigned>(static_cast<uint16_t>(value)));
        return {value, c};
    }
    if (c == 'x') return read_hex_escape(reader);
    int code;
    switch (c) {
    case 'a': code = 7; break;
    case 'v': code = 11; break;
    case '?': code = '?'; break;
    case 't': code = 9; break;
    case 'n': code = 10; break;
    case 'r': code = 13; break;
    case 'f': code = 12; break;
    case 'b': code = 8; break;
    case '\\': case '\'': case '"': code = c; break;
    case EOF: fatal_error(reader.position, "multicharacter literal tokens NOT supported");
    default: fatal_error_format(reader.position, "invalid literal token '\\%c'", c);
    }
    return {code, read_char(reader)};
}

// Gives a character code one canonical spelling, so that '\n', '\12' and '\x0a', all code 10, are
// interned as the same symbol.
std::string printable_literal_name(int code) {
    std::string name = "'";
    switch (code) {
    case '\\': name += "\\\\"; break;
    case '\'': name += "\\'"; break;
    case 9: name += "\\t"; break;
    case 10: name += "\\n"; break;
    case 13: name += "\\r"; break;
    case 8: name += "\\b"; break;
    case 12: name += "\\f"; break;
    default:
        if (code < 32 || code == 127) {
            char octal[8];
            snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(code));
            name += octal;
        } else {
            name += static_cast<char>(code);
        }
    }
    return name + "'";
}

// After the opening quote of a character literal.
TokenKind read_literal(ReaderState &reader) {
    // A literal stands for its character code, so the scanner's numbers have to be translated to
    // symbol numbers.
    reader.grammar.translations_flag = true;
    LiteralBody body;
    int c = read_char(reader);
    if (c == '\\') {
        body = read_escape(reader);
    } else {
        if (c == '\n') ++reader.position.line;
        body = {c, read_char(reader)};
    }
    // Also catches a file that ends inside the literal, since EOF is not a quote.
    if (body.candidate != '\'')
        fatal_error(reader.position, "multicharacter literal tokens NOT supported");

    reader.token_buffer = printable_literal_name(body.code);
    symbol_entry *entry = intern_symbol(reader, reader.token_buffer);
    // The literal is returned as an identifier, so rules accept it like a named symbol. Its class
    // is set here, which lets RuleReader::start reject a literal used as a left side.
    entry->symbol_class = SymbolClass::token;
    // A number that the entry already carries is kept.
    if (entry->user_number == 0) entry->user_number = static_cast<count_t>(body.code);
    reader.token_symbol = entry;
    return TokenKind::identifier;
}

// After the opening double quote: the string through its closing quote,
// quotes included, as written, into the token buffer.  A backslash takes
// the character after it into the string.
TokenKind read_string(ReaderState &reader) {
    std::string &buffer = reader.token_buffer;
    buffer.assign(1, '"');
    for (;;) {
        int c = read_char(reader);
        if (c == EOF || c == '\n') fatal_error(reader.position, "unterminated string");
        // Strings are not cut at token_buffer_size, unlike identifiers.
        buffer.push_back(static_cast<char>(c));
        if (c == '"') return TokenKind::string;
        // The escaped character is consumed here, so an escaped quote does not end the string.
        if (c == '\\') {
            c = read_char(reader);
            if (c == EOF || c == '\n') fatal_error(reader.position, "unterminated string");
            buffer.push_back(static_cast<char>(c));
        }
    }
}

struct DirectiveWord {
    const char *word;
    TokenKind kind;
};

// Words are spelled with underscores because directive_kind converts hyphens before comparing.
// Several words may share a kind, as token and term do.
constexpr DirectiveWord directive_words[] = {
    {"token", TokenKind::token},          {"term", TokenKind::token},
    {"nterm", TokenKind::nterm},          {"type", TokenKind::type},
    {"guard", TokenKind::guard},          {"union", TokenKind::union_},
    {"start", TokenKind::start},          {"left", TokenKind::left},
    {"right", TokenKind::right},          {"nonassoc", TokenKind::nonassoc},
    {"binary", TokenKind::nonassoc},      {"semantic_parser", TokenKind::semantic_parser},
    {"pure_parser", TokenKind::pure_parser}, {"prec", TokenKind::prec},
    {"expect", TokenKind::expect},        {"expect_rr", TokenKind::expect_rr},
    {"define", TokenKind::define},        {"name_prefix", TokenKind::name_prefix},
    {"debug", TokenKind::debug},          {"error_verbose", TokenKind::error_verbose},
    {"token_table", TokenKind::token_table}, {"ident", TokenKind::ident},
    {"parse_param", TokenKind::parse_param}, {"lex_param", TokenKind::lex_param},
    {"code", TokenKind::code},              {"destructor", TokenKind::destructor},
    {"initial_action", TokenKind::initial_action}, {"locations", TokenKind::locations},
};

// The directive a word names; a '-' in it is the same as a '_'.
TokenKind directive_kind(std::string word) {
    for (char &c : word)
        if (c == '-') c = '_';
    for (const DirectiveWord &entry : directive_words)
        if (word == entry.word) return entry.kind;
    return TokenKind::illegal;
}

}  // namespace

void read_type_name(ReaderState &reader, TypeNameContext context) {
    std::string &buffer = reader.token_buffer;
    buffer.clear();
    for (;;) {
        int c = read_char(reader);
        if (c == '>') return;
        if (context == TypeNameContext::declaration && (c == '\n' || c == EOF))
            fatal_error(reader.position, "unterminated type name");
        if (context == TypeNameContext::action && (c == EOF || c == 0)) return;
        // The longest name accepted has token_buffer_size - 1 characters; a longer one is an error
        // rather than being cut.
        if (buffer.size() == token_buffer_size - 1)
            fatal_error_format(reader.position, "type name too long (%d max)",
                               token_buffer_size - 1);
        buffer.push_back(static_cast<char>(c));
    }
}

int next_significant_char(ReaderState &reader) {
    for (;;) {
        int c = read_char(reader);
        switch (c) {
        case ' ': case '\t': case '\f':
            break;
        case '\n':
            ++reader.position.line;
            break;
        case '/': {
            int after = read_char(reader);
            // A slash that ends the file can only be a cut-off comment.
            if (after == EOF) fatal_error(reader.position, "unterminated comment");
            if (after == '/') {
                skip_line_comment(reader);
                break;
            }
            if (after != '*') fatal_error_format(reader.position, "unexpected '/%c' found", after);
            skip_comment(reader);
            break;
        }
        default:
            return c;
        }
    }
}

TokenKind next_token(ReaderState &reader) {
    // The pushed symbol is restored with the kind, because scanning the look-ahead may have
    // changed token_symbol.
    if (reader.pushed_kind) {
        TokenKind kind = *reader.pushed_kind;
        reader.token_symbol = reader.pushed_symbol;
        reader.pushed_kind.reset();
        return kind;
    }
    int c = next_significant_char(reader);
    if (c == EOF) return TokenKind::end_of_file;
    if (is_letter(c) || c == '_' || c == '.') return read_identifier(reader, c);
    if (is_digit(c)) return read_number(reader, c);
    switch (c) {
    case '\'': return read_literal(reader);
    case '"': return read_string(reader);
    case ',': return TokenKind::comma;
    case ':': return TokenKind::colon;
    case ';': return TokenKind::semicolon;
    case '|': return TokenKind::bar;
    case '{': return TokenKind::left_brace;
    // "={" opens an action just as "{" does, but only when nothing stands between the two
    // characters.
    case '=': {
        int after = read_char(reader);
        if (after == '{') return TokenKind::left_brace;
        unread_char(reader, after);
        return TokenKind::illegal;
    }
    case '<':
        read_type_name(reader, TypeNameContext::declaration);
        return TokenKind::type_name;
    case '%': return read_directive(reader);
    default: return TokenKind::illegal;
    }
}

// There is a single slot: a second call before next_token would replace the first token.
void push_back_token(ReaderState &reader, TokenKind kind) {
    reader.pushed_kind = kind;
    reader.pushed_symbol = reader.token_symbol;
}

// The single-character forms are complete after one character. Otherwise the longest word is read
// and looked up, with the part before its first hyphen as the fallback.
TokenKind read_directive(ReaderState &reader) {
    int c = read_char(reader);
    switch (c) {
    case '%': return TokenKind::section_mark;
    case '{': return TokenKind::prologue_open;
    case '<': return TokenKind::left;
    case '>': return TokenKind::right;
    case '=': return TokenKind::prec;
    case '0': return TokenKind::token;
    case '2': return TokenKind::nonassoc;
    default: break;
    }
    if (!is_letter(c)) return TokenKind::illegal;
    std::string &buffer = reader.token_buffer;
    buffer.clear();
    // A '-' between letters joins the word (%pure-parser); when the longer
    // word names no directive, the word ends before the first one, as a
    // word without hyphens does.
    size_t first_hyphen = 0;
    size_t letters_before_hyphen = 0;
    for (;;) {
        // The hyphen has been read already, so input_next is the character after it. It is only
        // peeked at: a hyphen with no letter behind it ends the word and is put back.
        if (c == '-' && reader.input_next < reader.input.size() &&
            is_letter(static_cast<unsigned char>(reader.input[reader.input_next]))) {
            if (first_hyphen == 0) {
                // This is the index just past the hyphen. It is at least 1, which leaves 0 free to
                // mean that no hyphen was seen.
                first_hyphen = reader.input_next;
                letters_before_hyphen = buffer.size();
            }
        } else if (!is_letter(c) && c != '_') {
            break;
        }
        append_limited(buffer, c);
        c = read_char(reader);
    }
    unread_char(reader, c);
    const TokenKind kind = directive_kind(buffer);
    if (kind != TokenKind::illegal || first_hyphen == 0) return kind;
    // Steps back to the hyphen itself. "%token-x" matches nothing as a whole, so the buffer
    // shrinks to "token" and the scan resumes at "-x".
    reader.input_next = first_hyphen - 1;
    buffer.resize(letters_before_hyphen);
    return directive_kind(buffer);
}
