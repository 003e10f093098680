/*
 * Reads the part of the grammar before the first "%%" into symbol records, grammar flags and
 * copied C text. read_declarations takes one directive at a time and hands it either to a list
 * reader, which marks the named symbols, or to a copier, which sends C text to attrs_output. The
 * copiers set attrs_end_in_grammar_text, and end_copied_declarations clears it before the default
 * definitions are written. read_rules calls several of these functions too, so they must also work
 * between rules.
 */
#include "reader/declarations.h"

#include <cstdio>

#include "reader/c_text.h"
#include "reader/reader_state.h"
#include "reader/scanner.h"
#include "support/diagnostics.h"
#include "support/line_directive.h"

namespace {

// The list declarations end where the next significant character is a
// '%'; the character is left on the stream.
bool at_next_directive(ReaderState &reader) {
    // End of file is not '%', so a list that is cut off goes on to the caller's next_token, whose
    // result has to end the loop.
    int c = next_significant_char(reader);
    unread_char(reader, c);
    return c == '%';
}

// Gives `entry` the declaration's current tag, if there is one.
void apply_tag(ReaderState &reader, symbol_entry *entry, const std::string *tag) {
    // Without a tag the symbol keeps the one it may have. A second tag is fatal even with the same
    // text, because only its presence is tested.
    if (!tag) return;
    if (entry->type_tag)
        fatal_error_format(reader.position, "type redeclaration for %s", entry->name.c_str());
    entry->type_tag = tag;
}

// After %type: the type name that must come first, stored.
const std::string *read_declared_type(ReaderState &reader) {
    if (next_token(reader) != TK_TYPENAME)
        fatal_error(reader.position, "ill-formed %type declaration");
    // Later tokens overwrite token_buffer, so symbols must point to a stored copy.
    return make_type_tag(reader, reader.token_buffer);
}

void set_user_number(ReaderState &reader, symbol_entry *entry) {
    if (reader.token_number < 0)
        fatal_error_format(reader.position, "token number %s of %s is out of range",
                           reader.token_buffer.c_str(), entry->name.c_str());
    entry->user_number = reader.token_number;
    reader.grammar.translations_flag = true;
}

void make_nonterminal(ReaderState &reader, symbol_entry *entry) {
    // A repeated declaration stops here, so the symbol keeps its number and is not counted twice.
    // A new one takes the count before it is raised: the first gets 0, the second 1.
    if (entry->symbol_class == SC_NONTERMINAL) return;
    entry->symbol_class = SC_NONTERMINAL;
    entry->number = reader.grammar.nonterminal_count;
    count_up(reader.grammar.nonterminal_count, reader.position, "nonterminals");
}

}  // namespace

void read_declarations(ReaderState &reader) {
    for (;;) {
        // Each case below must consume its whole declaration, since whatever is left has to start
        // with '%'.
        int c = next_significant_char(reader);
        if (c == EOF) fatal_error(reader.position, "no input grammar");
        if (c != '%')
            fatal_error_format(reader.position, "Unrecognized char '%c' in declaration section", c);
        switch (read_directive(reader)) {
        case TK_SECTION_MARK: return;
        case TK_PROLOGUE_OPEN: copy_prologue(reader); break;
        case TK_TOKEN: read_symbol_declaration(reader, SC_TOKEN, SC_NONTERMINAL); break;
        case TK_NTERM: read_symbol_declaration(reader, SC_NONTERMINAL, SC_TOKEN); break;
        case TK_TYPE: read_type_declaration(reader); break;
        // A cut-off %union ends here through the end-of-file check above.
        case TK_UNION: copy_union(reader); break;
        case TK_START: read_start_declaration(reader); break;
        case TK_LEFT: read_association_declaration(reader, ASSOC_LEFT); break;
        case TK_RIGHT: read_association_declaration(reader, ASSOC_RIGHT); break;
        case TK_NONASSOC: read_association_declaration(reader, ASSOC_NONASSOC); break;
        case TK_SEMANTIC_PARSER:
            reader.grammar.semantic_parser_flag = true;
            reader.files.switch_to_semantic_parser();
            break;
        case TK_PURE_PARSER: reader.grammar.pure_parser_flag = true; break;
        default: fatal_error(reader.position, "junk after % in definition section");
        }
    }
}

void copy_prologue(ReaderState &reader) {
    const CTextCopier text{reader, reader.files.attrs_output,
                           "unterminated comment in %{ definition"};
    write_line_directive(text.out, reader.position.line, reader.position.file_name);
    int c = read_char(reader);
    for (;;) {
        switch (c) {
        case EOF: fatal_error(reader.position, "unterminated %{ definition");
        case '%':
            // A '%' may begin the closing "%}", so the next character is read before anything is
            // written. If it is not '}', it is dispatched in its turn: in "%%}" the first '%' is
            // written and the second one ends the block.
            c = read_char(reader);
            if (c == '}') {
                reader.attrs_end_in_grammar_text = true;
                return;
            }
            text.put('%');
            continue;
        case '"': case '\'':
            text.copy_quoted(c);
            break;
        case '/':
            // copy_slash returns a character that is not written yet, so the loop must go on
            // without reading another.
            c = text.copy_slash();
            continue;
        case '\n':
            text.put_line_end();
            break;
        default:
            text.put(c);
        }
        c = read_char(reader);
    }
}

void read_symbol_declaration(ReaderState &reader, uint8_t given_class, uint8_t conflicting_class) {
    const std::string *tag = nullptr;
    symbol_entry *last_named = nullptr;
    // A tag holds for the names after it until the next type name; a number belongs only to the
    // name directly before it. In "%token <ival> A 300 B" both names get the tag ival and A gets
    // 300. A comma is an error here.
    while (!at_next_directive(reader)) {
        int kind = next_token(reader);
        if (kind == TK_TYPENAME) {
            tag = make_type_tag(reader, reader.token_buffer);
            last_named = nullptr;
        } else if (kind == TK_IDENTIFIER) {
            symbol_entry *entry = reader.token_symbol;
            if (entry->symbol_class == conflicting_class)
                fatal_error_format(reader.position, "symbol %s redefined", entry->name.c_str());
            if (given_class == SC_NONTERMINAL)
                make_nonterminal(reader, entry);
            else
                entry->symbol_class = given_class;
            apply_tag(reader, entry, tag);
            last_named = entry;
        } else if (kind == TK_NUMBER && last_named) {
            set_user_number(reader, last_named);
            last_named = nullptr;
        } else {
            fatal_error(reader.position, "illegal text in %token or %nterm declaration");
        }
    }
}

void read_start_declaration(ReaderState &reader) {
    if (reader.start_declared_flag) fatal_error(reader.position, "multiple start declarations");
    // The flag also keeps the first rule's left side from becoming the start symbol.
    reader.start_declared_flag = true;
    if (next_token(reader) != TK_IDENTIFIER)
        fatal_error(reader.position, "illegal start declaration");
    reader.start_symbol_entry = reader.token_symbol;
}

void read_type_declaration(ReaderState &reader) {
    const std::string *tag = read_declared_type(reader);
    while (!at_next_directive(reader)) {
        int kind = next_token(reader);
        if (kind == TK_IDENTIFIER)
            apply_tag(reader, reader.token_symbol, tag);
        else if (kind != TK_COMMA)
            fatal_error(reader.position, "illegal %type declaration");
    }
}

int read_rules_type(ReaderState &reader) {
    const std::string *tag = read_declared_type(reader);
    // No '%' test ends this list, so a rule that follows directly would lose its name to the list
    // and leave the ':' to be returned. A ';' keeps the two apart.
    for (;;) {
        int kind = next_token(reader);
        if (kind == TK_IDENTIFIER)
            apply_tag(reader, reader.token_symbol, tag);
        else if (kind == TK_SEMICOLON)
            return next_token(reader);
        else if (kind != TK_COMMA)
            return kind;
    }
}

void read_association_declaration(ReaderState &reader, count_t assoc) {
    // Raising the level first gives all names of one declaration the same level and later
    // declarations a higher one. The first level is 1, as 0 means no precedence.
    count_up(reader.precedence_level, reader.position, "precedence levels");
    const std::string *tag = nullptr;
    symbol_entry *last_named = nullptr;
    while (!at_next_directive(reader)) {
        int kind = next_token(reader);
        // Only a name sets last_named again, so this is the name directly before the current
        // token. "A 300" numbers A, while "A , 300" finds no name and is fatal.
        symbol_entry *previous = last_named;
        last_named = nullptr;
        switch (kind) {
        case TK_IDENTIFIER: {
            symbol_entry *entry = reader.token_symbol;
            entry->precedence = reader.precedence_level;
            entry->assoc = assoc;
            if (entry->symbol_class == SC_NONTERMINAL)
                fatal_error_format(reader.position, "symbol %s redefined", entry->name.c_str());
            entry->symbol_class = SC_TOKEN;
            apply_tag(reader, entry, tag);
            last_named = entry;
            break;
        }
        case TK_COMMA: break;
        case TK_SEMICOLON: return;
        case TK_TYPENAME: tag = make_type_tag(reader, reader.token_buffer); break;
        case TK_NUMBER:
            if (!previous) fatal_error(reader.position, "illegal text in association declaration");
            set_user_number(reader, previous);
            break;
        default: fatal_error(reader.position, "malformatted association declaration");
        }
    }
}

bool copy_union(ReaderState &reader) {
    if (reader.grammar.union_declared_flag)
        fatal_error(reader.position, "multiple %union declarations");
    reader.grammar.union_declared_flag = true;
    const CTextCopier text{reader, reader.files.attrs_output, "unterminated comment"};
    putc('\n', text.out);
    write_line_directive(text.out, reader.position.line, reader.position.file_name);
    fputs("typedef union", text.out);

    // Quotes are plain text here; only comments are copied whole.
    int depth = 0;
    int c = read_char(reader);
    for (;;) {
        if (c == EOF) return false;
        if (c == '/') {
            c = text.copy_slash();
            continue;
        }
        if (c == '\n') {
            text.put_line_end();
        } else {
            // The brace is written before it is counted, so the closing one is already in the
            // output when the loop ends. For "{ struct { int a; } s; }" depth runs 1, 2, 1, 0.
            text.put(c);
            if (c == '{') ++depth;
            if (c == '}' && --depth == 0) break;
        }
        c = read_char(reader);
    }
    fputs(" YYSTYPE;\n", text.out);
    reader.attrs_end_in_grammar_text = true;
    int after = next_significant_char(reader);
    // The text above has supplied the semicolon, so one in the grammar is dropped; any other
    // character belongs to the next token.
    if (after != ';') unread_char(reader, after);
    return true;
}

void end_copied_declarations(ReaderState &reader) {
    if (!reader.attrs_end_in_grammar_text) return;
    // With the flag cleared, a second call without newly copied text does nothing, which
    // read_grammar relies on after the rules.
    reader.attrs_end_in_grammar_text = false;
    if (reader.grammar.semantic_parser_flag)
        write_line_directive_back(reader.files.attrs_output, reader.files.attrs_file_name);
    else
        reader.grammar.attrs_resume_points.push_back(ftell(reader.files.attrs_output));
}

void write_default_definitions(ReaderState &reader) {
    // This has to precede the first fputs, because the #line or the saved offset must mark where
    // the generated text begins.
    end_copied_declarations(reader);
    // The test lets a YYLTYPE macro defined earlier in the text, for example in a %{ block,
    // replace this default.
    fputs("\n#ifndef YYLTYPE\ntypedef\n  struct yyltype\n    {\n      int timestamp;\n\t   int "
          "first_line;\n\t  int first_column;\n      int last_line;\n\t    int last_column;\n\t "
          "   char *text;\n   }\n  yyltype;\n\n#define YYLTYPE yyltype\n#endif\n\n",
          reader.files.attrs_output);
    fputs("#define\tYYACCEPT\treturn(0)\n", reader.files.attrs_output);
    fputs("#define\tYYABORT\treturn(1)\n", reader.files.attrs_output);
    fputs("#define\tYYERROR\treturn(1)\n", reader.files.attrs_output);
}
