#include "reader/action_copier.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "reader/c_text.h"
#include "reader/scanner.h"
#include "support/diagnostics.h"

namespace {

// Appends printf-style text to `out`.
void append_format(std::string &out, const char *format, ...) __attribute__((format(printf, 2, 3)));
void append_format(std::string &out, const char *format, ...) {
    char buffer[64];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out.append(buffer, static_cast<size_t>(length));
}

// One copy in progress: where it goes, how it ends and how the value
// references are translated.
struct Copier {
    ReaderState &reader;
    std::string &out;
    grammar_node *rule;
    // Subtracted from n to index the stacks: with offset 3, $1 becomes yyvsp[-2] and $3 becomes
    // yyvsp[0].
    int offset;
    bool guard;
    // Built from reader and out, so it must stay declared after them.
    CTextCopier text{reader, out, "unterminated comment"};

    void put(int c) const { text.put(c); }
    [[noreturn]] void end_of_file() const {
        fatal_error(reader.position, guard ? "unterminated %guard clause" : "unmatched '{'");
    }

    int copy_value() const;
    int copy_location() const;
    // Copies up to the end of the body; returns the character that ended
    // it (the closing brace of an action; ';' or '{' of a guard).
    int copy_body() const;
};

const char *lhs_name(grammar_node *rule) { return rule->symbol->name.c_str(); }

// Reads decimal digits after `c` into a wrapping 16-bit value, whatever
// the width of count_t; `c` ends as the first character after them.
int16_t read_decimal(ReaderState &reader, int &c) {
    int16_t value = 0;
    while (c >= '0' && c <= '9') {
        // The cast wraps at 16 bits, so 70000 reads as 4464; no digits at all give 0.
        value = static_cast<int16_t>(static_cast<uint16_t>(value) * 10 + (c - '0'));
        c = read_char(reader);
    }
    return value;
}

// After a dollar sign.  Returns the next character to dispatch.
int Copier::copy_value() const {
    int c = read_char(reader);
    const std::string *tag = nullptr;
    bool explicit_tag = false;
    if (c == '<') {
        read_type_name(reader, TypeNameContext::action);
        tag = make_type_tag(reader, reader.token_buffer);
        explicit_tag = true;
        c = read_char(reader);
    }
    if (c == '$') {
        out += "yyval";
        if (!explicit_tag) tag = guard ? rule->symbol->type_tag : rhs_value_type(reader, 0, rule);
        if (tag)
            (out += '.') += tag->c_str();
        else if (reader.grammar.union_declared_flag)
            grammar_warning(reader.position, "  warning:  $$ of '%s' has no declared type.\n",
                            lhs_name(rule));
        return read_char(reader);
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
        bool negative = c == '-';
        if (negative) c = read_char(reader);
        int n = read_decimal(reader, c);
        if (negative) n = static_cast<int16_t>(-n);
        if (!explicit_tag && n > 0) tag = rhs_value_type(reader, n, rule);
        append_format(out, "yyvsp[%d]", n - offset);
        if (tag)
            (out += '.') += tag->c_str();
        else if (reader.grammar.union_declared_flag)
            grammar_warning(reader.position, " warning:  $%d of '%s' has no declared type.\n", n,
                            lhs_name(rule));
        return c;
    }
    if (c == EOF) end_of_file();
    fatal_error_format(reader.position, "$%c is illegal", c);
}

// After an at sign.  Returns the next character to dispatch.
int Copier::copy_location() const {
    int c = read_char(reader);
    if (c == '$') {
        // The rule's own location, which the parser keeps in yyloc; the
        // semantic parser's action function has no such variable.
        if (reader.grammar.semantic_parser_flag)
            fatal_error(reader.position, "@$ cannot be used with %semantic_parser");
        out += "yyloc";
        return read_char(reader);
    }
    int n = read_decimal(reader, c);
    if (n < 1) fatal_error(reader.position, "illegal @-construct");
    append_format(out, "yylsp[%d]", n - offset);
    return c;
}

int Copier::copy_body() const {
    // The opening brace of an action is already read, so depth starts at 1 and the brace that
    // brings it to 0 ends the body uncopied. "{ if (x) { y(); } }" goes 1, 2, 1, 0.
    int depth = 1;
    int c = read_char(reader);
    for (;;) {
        switch (c) {
        case '}':
            if (guard) {
                put(c);
                fatal_error(reader.position, "unmatched right brace ('}')");
            }
            if (--depth == 0) return c;
            put(c);
            c = read_char(reader);
            break;
        case ';':
            // A guard ends at its first semicolon or opening brace outside the text handled by
            // copy_quoted and copy_slash; the ender is returned, not written.
            if (guard) return c;
            put(c);
            c = read_char(reader);
            break;
        case '{':
            if (guard) return c;
            put(c);
            ++depth;
            c = read_char(reader);
            break;
        case '\n':
            text.put_line_end();
            c = read_char(reader);
            break;
        case '"': case '\'':
            text.copy_quoted(c);
            c = read_char(reader);
            break;
        case '/': c = text.copy_slash(); break;
        case '$': c = copy_value(); break;
        case '@': c = copy_location(); break;
        case EOF: end_of_file();
        default:
            put(c);
            c = read_char(reader);
        }
    }
}

// A new piece of rule code, which starts on the current line and runs as
// the case of the current rule.
RuleCode &start_rule_code(ReaderState &reader, std::vector<RuleCode> &codes) {
    RuleCode &code = codes.emplace_back();
    code.line = reader.position.line;
    code.case_number = reader.grammar.rule_count;
    return code;
}

}  // namespace

const std::string *rhs_value_type(ReaderState &reader, int n, grammar_node *rule) {
    // Walks n links from the left-hand side node, so 0 gives its own type; a missing node or one
    // without a symbol means n is past the rule's end. The result is null for a symbol with no
    // type.
    if (n < 0) fatal_error(reader.position, "illegal $ value");
    grammar_node *node = rule;
    for (int i = 0; i < n; ++i) {
        node = node->next;
        if (!node || !node->symbol) fatal_error(reader.position, "illegal $ value");
    }
    return node->symbol->type_tag;
}

void copy_action(ReaderState &reader, grammar_node *rule, int offset) {
    if (reader.grammar.semantic_parser_flag) offset = 0;
    RuleCode &action = start_rule_code(reader, reader.grammar.text.actions);
    Copier copier{reader, action.text, rule, offset, false};
    copier.copy_body();
    action.complete = true;
}

void copy_guard(ReaderState &reader, grammar_node *rule, int offset, bool action_pending) {
    if (reader.grammar.semantic_parser_flag) offset = 0;
    RuleCode &guard = start_rule_code(reader, reader.grammar.text.guards);
    Copier copier{reader, guard.text, rule, offset, true};
    int end = copier.copy_body();
    guard.complete = true;
    if (end == '{') {
        if (action_pending) fatal_error(reader.position, "two actions at end of one rule");
        copy_action(reader, rule, offset);
    }
}
