/*
 * Stores the directives that set parser options, and keeps the table that ties token strings to
 * tokens. read_parser_directive picks a helper by kind; the helper reads its arguments and either
 * fills in the grammar or ends the run with a message. give_token_string and token_of_string are
 * the two sides of symbols_by_alias: one enters a string, the other finds its token later. Both
 * work on the string in token_buffer, so they must be called before another token is read.
 */
#include "reader/directives.h"

#include <cstdio>
#include <string>

#include "reader/scanner.h"
#include "support/diagnostics.h"

namespace {

// Plain range tests, which are false for EOF too, so the loops that read words stop at the end of
// the file without a check of their own.
bool is_name_start(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_name_char(int c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

// Whether `text` is a C name, which a prefix of the parser's names must be.
bool is_c_name(const std::string &text) {
    // Refusing empty text matters to the callers: a missing api.prefix value and an unquoted
    // %name-prefix both arrive here as an empty string.
    if (text.empty() || !is_name_start(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
        if (!is_name_char(static_cast<unsigned char>(c))) return false;
    return true;
}

// %expect N or %expect-rr N.  The messages of these directives name the
// line of the directive, also when what is missing would have been on a
// later one.
void read_expected_count(ReaderState &reader, ExpectedConflicts &expected,
                         const std::string &spelling) {
    const SourcePosition at = reader.position;
    if (expected.given) fatal_error_format(at, "%s given twice", spelling.c_str());
    if (next_token(reader) != TokenKind::number)
        fatal_error_format(at, "%s needs a number", spelling.c_str());
    if (reader.token_number < 0)
        fatal_error_format(at, "%s %s is out of range", spelling.c_str(),
                           reader.token_buffer.c_str());
    // `given` is set apart from the count because %expect 0 is a real expectation, different from
    // having no directive. Each of the two directives has its own record, so one of each is
    // allowed.
    expected.given = true;
    expected.count = reader.token_number;
    expected.line = at.line;
}

// The characters of a %define variable or bare value: letters, digits,
// '_', '.' and '-'.
std::string read_define_word(ReaderState &reader, int c) {
    // `c` is the first character, already read. The first one that does not fit is put back, so an
    // unfit `c` gives an empty word and is not lost.
    std::string word;
    while (is_name_char(c) || c == '.' || c == '-') {
        word.push_back(static_cast<char>(c));
        c = read_char(reader);
    }
    unread_char(reader, c);
    return word;
}

// The text between `close` and the character read last, on one line,
// without the blanks around it.
std::string read_delimited_value(ReaderState &reader, int close) {
    std::string value;
    // The first `close` ends the value; there is no nesting and no escape.
    for (int c = read_char(reader); c != close; c = read_char(reader)) {
        if (c == EOF || c == '\n')
            fatal_error_format(reader.position, "unterminated value in %%define");
        value.push_back(static_cast<char>(c));
    }
    const size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    // From { yy } the loop collects " yy ", where the first non-blank is at 1 and the last at 2,
    // so 2 characters from 1 give "yy".
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// The value after a %define variable: {text}, "text" or a word; empty
// when the next thing is another directive.
std::string read_define_value(ReaderState &reader) {
    // The value may stand on a later line. For %define api.pure followed by %token, the '%' is put
    // back and the value is empty.
    int c = next_significant_char(reader);
    if (c == '{') return read_delimited_value(reader, '}');
    if (c == '"') return read_delimited_value(reader, '"');
    if (is_name_char(c)) return read_define_word(reader, c);
    unread_char(reader, c);
    return std::string();
}

[[noreturn]] void invalid_define_value(const SourcePosition &at, const std::string &variable,
                                       const std::string &value) {
    fatal_error_format(at, "invalid value '%s' for %%define %s", value.c_str(), variable.c_str());
}

void read_define(ReaderState &reader) {
    const SourcePosition at = reader.position;
    const std::string variable = read_define_word(reader, next_significant_char(reader));
    if (variable.empty()) fatal_error(at, "%define needs a variable name");
    const std::string value = read_define_value(reader);
    Grammar &g = reader.grammar;
    if (variable == "api.pure") {
        // The bare directive counts as true. "false" leaves the flag as it is, so it does not undo
        // an earlier %pure_parser.
        if (value.empty() || value == "full" || value == "true")
            g.pure_parser_flag = true;
        else if (value != "false")
            invalid_define_value(at, variable, value);
    } else if (variable == "api.prefix") {
        if (!is_c_name(value)) fatal_error(at, "%define api.prefix needs a C name");
        // The same field that %name-prefix sets; whichever comes last in the grammar stays.
        g.name_prefix = value;
    } else if (variable == "parse.error") {
        if (value == "verbose")
            g.error_verbose_flag = true;
        else if (value != "simple")
            invalid_define_value(at, variable, value);
    } else {
        fatal_error_format(at, "unknown %%define variable %s", variable.c_str());
    }
}

// %name-prefix "p": the quotes hold a C name.
void read_name_prefix(ReaderState &reader, const std::string &spelling) {
    const SourcePosition at = reader.position;
    const bool quoted = next_token(reader) == TokenKind::string;
    const std::string &text = reader.token_buffer;
    // The token text includes its quotes: "calc" is 6 characters long, and the 4 from position 1
    // are the name. Any other kind of token becomes an empty name and gets the same message.
    const std::string name = quoted ? text.substr(1, text.size() - 2) : std::string();
    if (!is_c_name(name))
        fatal_error_format(at, "%s needs a C name in double quotes",
                           spelling.c_str());
    reader.grammar.name_prefix = name;
}

void read_ident(ReaderState &reader, const std::string &spelling) {
    const SourcePosition at = reader.position;
    if (next_token(reader) != TokenKind::string)
        fatal_error_format(at, "%s needs a string", spelling.c_str());
    reader.grammar.idents.push_back(reader.token_buffer);
}

}  // namespace

// A refused kind returns false before anything is read, so the caller can offer it to another
// reader. `spelling` must not be token_buffer itself, which the helpers overwrite before their
// messages use the spelling.
bool read_parser_directive(ReaderState &reader, TokenKind kind, const std::string &spelling) {
    Grammar &g = reader.grammar;
    switch (kind) {
    case TokenKind::expect: read_expected_count(reader, g.expected_shift_reduce, spelling); break;
    case TokenKind::expect_rr: read_expected_count(reader, g.expected_reduce_reduce, spelling); break;
    case TokenKind::define: read_define(reader); break;
    case TokenKind::name_prefix: read_name_prefix(reader, spelling); break;
    case TokenKind::debug: g.debug_flag = true; break;
    case TokenKind::error_verbose: g.error_verbose_flag = true; break;
    case TokenKind::token_table: g.token_table_flag = true; break;
    case TokenKind::ident: read_ident(reader, spelling); break;
    default: return false;
    }
    return true;
}

// Keeps one string to one token in both directions: `alias` leads from the token to its string,
// symbols_by_alias from the string to its token. Repeating the same pair is accepted. `entry` must
// not be null.
void give_token_string(ReaderState &reader, symbol_entry *entry) {
    const std::string &text = reader.token_buffer;
    if (entry->symbol_class == SymbolClass::nonterminal)
        fatal_error_format(reader.position, "token string %s given to the nonterminal %s",
                           text.c_str(), entry->name.c_str());
    if (!entry->alias.empty() && entry->alias != text)
        fatal_error_format(reader.position, "token %s has two strings, %s and %s",
                           entry->name.c_str(), entry->alias.c_str(), text.c_str());
    // emplace leaves an existing entry alone. After ADD "+", giving "+" to SUB adds nothing and
    // finds ADD in place, which ends the run.
    auto [place, added] = reader.symbols_by_alias.emplace(text, entry);
    if (!added && place->second != entry)
        fatal_error_format(reader.position, "token string %s given to both %s and %s",
                           text.c_str(), place->second->name.c_str(), entry->name.c_str());
    // This settles the class of a name that had none: %type <num> ADD "+" makes ADD a token, and a
    // later %nterm ADD is then refused.
    entry->symbol_class = SymbolClass::token;
    entry->alias = text;
}

// The search is by the text with its quotes, as give_token_string stored it, so the declaration
// that gives the string must come before its use.
symbol_entry *token_of_string(ReaderState &reader) {
    auto found = reader.symbols_by_alias.find(reader.token_buffer);
    if (found == reader.symbols_by_alias.end())
        fatal_error_format(reader.position, "undeclared token string %s",
                           reader.token_buffer.c_str());
    return found->second;
}
