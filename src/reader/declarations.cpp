#include "reader/declarations.h"

#include <cstdio>

#include "driver/diagnostics.h"
#include "driver/files.h"
#include "driver/options.h"
#include "reader/reader_state.h"
#include "reader/scanner.h"

namespace {

// The list declarations end where the next significant character is a
// '%'; the character is left on the stream.
bool at_next_directive() {
    int c = next_significant_char();
    unread_char(c);
    return c == '%';
}

// Gives `entry` the declaration's current tag, if there is one.
void apply_tag(symbol_entry *entry, const std::string *tag) {
    if (!tag) return;
    if (entry->type_tag) fatal_error_format("type redeclaration for %s", entry->name.c_str());
    entry->type_tag = tag;
}

void set_user_number(symbol_entry *entry) {
    if (reader.token_number < 0)
        fatal_error_format("token number %d of %s is out of range", reader.token_number,
                           entry->name.c_str());
    entry->user_number = reader.token_number;
    reader.grammar.translations_flag = true;
}

void make_nonterminal(symbol_entry *entry) {
    if (entry->symbol_class == SC_NONTERMINAL) return;
    entry->symbol_class = SC_NONTERMINAL;
    entry->number = reader.grammar.nonterminal_count;
    count_up(reader.grammar.nonterminal_count, "nonterminals");
}

// Copies a quoted run of the %{ block, the opening quote already read.
void copy_prologue_string(int quote) {
    putc(quote, attrs_output);
    for (;;) {
        int c = read_char();
        if (c == EOF || c == '\n') fatal_error("unterminated string");
        putc(c, attrs_output);
        if (c == quote) return;
        if (c == '\\') {
            c = read_char();
            if (c == EOF) fatal_error("unterminated string");
            putc(c, attrs_output);
            if (c == '\n') ++line_number;
        }
    }
}

// Copies a comment through its closing "*/"; "/*" already written.
void copy_comment_to_attrs(const char *unterminated) {
    int c = read_char();
    for (;;) {
        if (c == EOF) fatal_error(unterminated);
        putc(c, attrs_output);
        if (c == '\n') ++line_number;
        if (c == '*') {
            c = read_char();
            if (c == '/') {
                putc(c, attrs_output);
                return;
            }
            continue;
        }
        c = read_char();
    }
}

}  // namespace

void read_declarations() {
    for (;;) {
        int c = next_significant_char();
        if (c == EOF) fatal_error("no input grammar");
        if (c != '%') fatal_error_format("Unrecognized char '%c' in declaration section", c);
        switch (read_directive()) {
        case TK_SECTION_MARK: return;
        case TK_PROLOGUE_OPEN: copy_prologue(); break;
        case TK_TOKEN: read_symbol_declaration(SC_TOKEN, SC_NONTERMINAL); break;
        case TK_NTERM: read_symbol_declaration(SC_NONTERMINAL, SC_TOKEN); break;
        case TK_TYPE: read_type_declaration(); break;
        // A cut-off %union ends here through the end-of-file check above.
        case TK_UNION: copy_union(); break;
        case TK_START: read_start_declaration(); break;
        case TK_LEFT: read_association_declaration(ASSOC_LEFT); break;
        case TK_RIGHT: read_association_declaration(ASSOC_RIGHT); break;
        case TK_NONASSOC: read_association_declaration(ASSOC_NONASSOC); break;
        case TK_SEMANTIC_PARSER:
            reader.grammar.semantic_parser_flag = true;
            switch_to_semantic_parser();
            break;
        case TK_PURE_PARSER: reader.grammar.pure_parser_flag = true; break;
        default: fatal_error("junk after % in definition section");
        }
    }
}

void copy_prologue() {
    fprintf(attrs_output, "#line %d \"%s\"\n", line_number, grammar_file_name);
    int c = read_char();
    for (;;) {
        switch (c) {
        case EOF: fatal_error("unterminated %{ definition");
        case '%':
            c = read_char();
            if (c == '}') return;
            putc('%', attrs_output);
            continue;
        case '"': case '\'':
            copy_prologue_string(c);
            break;
        case '/':
            putc(c, attrs_output);
            c = read_char();
            if (c != '*') continue;
            putc(c, attrs_output);
            copy_comment_to_attrs("unterminated comment in %{ definition");
            break;
        case '\n':
            ++line_number;
            putc(c, attrs_output);
            break;
        default:
            putc(c, attrs_output);
        }
        c = read_char();
    }
}

void read_symbol_declaration(uint8_t given_class, uint8_t conflicting_class) {
    const std::string *tag = nullptr;
    symbol_entry *last_named = nullptr;
    while (!at_next_directive()) {
        int kind = next_token();
        if (kind == TK_TYPENAME) {
            tag = make_type_tag(reader.token_buffer);
            last_named = nullptr;
        } else if (kind == TK_IDENTIFIER) {
            symbol_entry *entry = reader.token_symbol;
            if (entry->symbol_class == conflicting_class)
                fatal_error_format("symbol %s redefined", entry->name.c_str());
            if (given_class == SC_NONTERMINAL)
                make_nonterminal(entry);
            else
                entry->symbol_class = given_class;
            apply_tag(entry, tag);
            last_named = entry;
        } else if (kind == TK_NUMBER && last_named) {
            set_user_number(last_named);
            last_named = nullptr;
        } else {
            fatal_error("illegal text in %token or %nterm declaration");
        }
    }
}

void read_start_declaration() {
    if (reader.start_declared_flag) fatal_error("multiple start declarations");
    reader.start_declared_flag = true;
    if (next_token() != TK_IDENTIFIER) fatal_error("illegal start declaration");
    reader.start_symbol_entry = reader.token_symbol;
}

void read_type_declaration() {
    if (next_token() != TK_TYPENAME) fatal_error("ill-formed %type declaration");
    const std::string *tag = make_type_tag(reader.token_buffer);
    while (!at_next_directive()) {
        int kind = next_token();
        if (kind == TK_IDENTIFIER)
            apply_tag(reader.token_symbol, tag);
        else if (kind != TK_COMMA)
            fatal_error("illegal %type declaration");
    }
}

void read_association_declaration(count_t assoc) {
    count_up(reader.precedence_level, "precedence levels");
    const std::string *tag = nullptr;
    symbol_entry *last_named = nullptr;
    while (!at_next_directive()) {
        int kind = next_token();
        symbol_entry *previous = last_named;
        last_named = nullptr;
        switch (kind) {
        case TK_IDENTIFIER: {
            symbol_entry *entry = reader.token_symbol;
            entry->precedence = reader.precedence_level;
            entry->assoc = assoc;
            if (entry->symbol_class == SC_NONTERMINAL)
                fatal_error_format("symbol %s redefined", entry->name.c_str());
            entry->symbol_class = SC_TOKEN;
            apply_tag(entry, tag);
            last_named = entry;
            break;
        }
        case TK_COMMA: break;
        case TK_SEMICOLON: return;
        case TK_TYPENAME: tag = make_type_tag(reader.token_buffer); break;
        case TK_NUMBER:
            if (!previous) fatal_error("illegal text in association declaration");
            set_user_number(previous);
            break;
        default: fatal_error("malformatted association declaration");
        }
    }
}

bool copy_union() {
    if (reader.grammar.union_declared_flag) fatal_error("multiple %union declarations");
    reader.grammar.union_declared_flag = true;
    fprintf(attrs_output, "\n#line %d \"%s\"\n", line_number, grammar_file_name);
    fputs("typedef union", attrs_output);

    int depth = 0;
    int c = read_char();
    for (;;) {
        if (c == EOF) return false;
        putc(c, attrs_output);
        if (c == '\n') {
            ++line_number;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) break;
        } else if (c == '/') {
            c = read_char();
            if (c != '*') continue;
            putc(c, attrs_output);
            copy_comment_to_attrs("unterminated comment");
        }
        c = read_char();
    }
    fputs(" YYSTYPE;\n", attrs_output);
    int after = next_significant_char();
    if (after != ';') unread_char(after);
    return true;
}

void write_default_definitions() {
    fputs("\n#ifndef YYLTYPE\ntypedef\n  struct yyltype\n    {\n      int timestamp;\n\t   int "
          "first_line;\n\t  int first_column;\n      int last_line;\n\t    int last_column;\n\t "
          "   char *text;\n   }\n  yyltype;\n\n#define YYLTYPE yyltype\n#endif\n\n",
          attrs_output);
    fputs("#define\tYYACCEPT\treturn(0)\n", attrs_output);
    fputs("#define\tYYABORT\treturn(1)\n", attrs_output);
    fputs("#define\tYYERROR\treturn(1)\n", attrs_output);
}
