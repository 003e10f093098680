/*
 * Reads the declarations section one '%' directive at a time and stores what each says in the
 * symbol records, the reader state and the grammar. read_declarations reads the word after the '%'
 * and hands over to the reader for that directive, which takes its own arguments and must leave
 * the next '%' unread. The lists of names share next_declaration_token and the rule that a string
 * after a name belongs to that name. Prologue and union text goes into pieces of
 * grammar.text.declarations, each marked complete only at its closing mark, so a run that ends
 * early leaves a partial piece behind.
 */
#include "reader/declarations.h"

#include <cstdio>

#include "reader/c_text.h"
#include "reader/directives.h"
#include "reader/code_directives.h"
#include "reader/reader_state.h"
#include "reader/scanner.h"
#include "reader/symbol_table.h"
#include "support/diagnostics.h"

namespace {

// The list declarations end where the next significant character is a
// '%'; the character is left unread.
bool at_next_directive(ReaderState &reader) {
    // The character goes back even when it is a '%', because read_declarations reads that '%'
    // itself. At the end of the file the answer is false, so a list goes on to its next token
    // instead of ending quietly.
    int c = next_significant_char(reader);
    unread_char(reader, c);
    return c == '%';
}

// Gives `entry` the declaration's current tag, if there is one.
void apply_tag(ReaderState &reader, symbol_entry *entry, const std::string *tag) {
    if (!tag) return;
    // Tags are compared by text, not by pointer, since make_type_tag stores a new copy for each
    // one read: a name given <num> twice is fine, while <num> and then <str> ends the run.
    if (entry->type_tag && *entry->type_tag != *tag)
        fatal_error_format(reader.position, "type redeclaration for %s", entry->name.c_str());
    entry->type_tag = tag;
}

// A string standing alone in a declaration names the token it was given
// to: it reads as that token's name.
TokenKind next_declaration_token(ReaderState &reader, symbol_entry *string_target) {
    // After %token ADD "+", a later %left "+" comes here with no string_target, so the caller gets
    // the kind identifier and ADD's record in token_symbol. TokenKind::string is returned only
    // while string_target is set; the callers rely on this when they pass that name to
    // give_token_string without a null check.
    TokenKind kind = next_token(reader);
    if (kind != TokenKind::string || string_target) return kind;
    reader.token_symbol = token_of_string(reader);
    return TokenKind::identifier;
}

// After %type: the type name that must come first, stored.
const std::string *read_declared_type(ReaderState &reader) {
    if (next_token(reader) != TokenKind::type_name)
        fatal_error(reader.position, "ill-formed %type declaration");
    return make_type_tag(reader, reader.token_buffer);
}

// A negative token_number marks a number out of range; its text is still in token_buffer for the
// message. A single numbered token is enough to set translations_flag for the whole grammar.
void set_user_number(ReaderState &reader, symbol_entry *entry) {
    if (reader.token_number < 0)
        fatal_error_format(reader.position, "token number %s of %s is out of range",
                           reader.token_buffer.c_str(), entry->name.c_str());
    entry->user_number = reader.token_number;
    reader.grammar.translations_flag = true;
}

// A new piece of declarations text, which starts on the current line.
DeclarationText &start_declaration_text(ReaderState &reader, bool is_union) {
    // The pieces are in a vector, so the reference holds only until the next piece is added. Both
    // copiers finish with theirs before they return.
    DeclarationText &piece = reader.grammar.text.declarations.emplace_back();
    piece.line = reader.position.line;
    piece.is_union = is_union;
    // False throughout read_declarations, which sets declarations_read only at the "%%"; a union
    // copied after that is marked as standing between rules.
    piece.between_rules = reader.grammar.text.declarations_read;
    return piece;
}

}  // namespace

void read_declarations(ReaderState &reader) {
    for (;;) {
        int c = next_significant_char(reader);
        if (c == EOF) fatal_error(reader.position, "no input grammar");
        if (c != '%')
            fatal_error_format(reader.position, "Unrecognized char '%c' in declaration section", c);
        const TokenKind kind = read_directive(reader);
        switch (kind) {
        case TokenKind::section_mark:
            reader.grammar.text.declarations_read = true;
            return;
        case TokenKind::prologue_open: copy_prologue(reader); break;
        case TokenKind::token:
            read_symbol_declaration(reader, SymbolClass::token, SymbolClass::nonterminal);
            break;
        case TokenKind::nterm:
            read_symbol_declaration(reader, SymbolClass::nonterminal, SymbolClass::token);
            break;
        case TokenKind::type: read_type_declaration(reader); break;
        // A cut-off %union ends here through the end-of-file check above.
        case TokenKind::union_: copy_union(reader); break;
        case TokenKind::start: read_start_declaration(reader); break;
        case TokenKind::left: read_association_declaration(reader, Assoc::left); break;
        case TokenKind::right: read_association_declaration(reader, Assoc::right); break;
        case TokenKind::nonassoc: read_association_declaration(reader, Assoc::nonassoc); break;
        case TokenKind::semantic_parser:
            check_semantic_directives(reader);
            reader.grammar.semantic_parser_flag = true;
            break;
        case TokenKind::pure_parser: reader.grammar.pure_parser_flag = true; break;
        default:
            // The spelling is built before the directive's arguments are read, because reading
            // them overwrites token_buffer. The second reader gets the directive only when the
            // first has refused its kind.
            if (!read_parser_directive(reader, kind, "%" + reader.token_buffer) &&
                !read_code_directive(reader, kind))
                fatal_error(reader.position, "junk after % in definition section");
        }
    }
}

// At the top of the loop `c` is a character that is read but not yet handled. A case that has
// already read one more uses `continue`; the others break out of the switch to the read at the
// bottom.
void copy_prologue(ReaderState &reader) {
    DeclarationText &piece = start_declaration_text(reader, false);
    const CTextCopier text{reader, piece.text, "unterminated comment in %{ definition"};
    int c = read_char(reader);
    for (;;) {
        switch (c) {
        case EOF: fatal_error(reader.position, "unterminated %{ definition");
        case '%':
            c = read_char(reader);
            if (c == '}') {
                piece.complete = true;
                return;
            }
            // The character after this '%' may itself begin the end mark, so it goes through the
            // switch again: from "a%%}" the text kept is "a%".
            text.put('%');
            continue;
        case '"': case '\'':
            // A literal is copied as a unit, so a "%}" or a comment opening inside quotes does not
            // count as one.
            text.copy_quoted(c);
            break;
        case '/':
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

// Two pointers track what the last name may still receive. In %token <num> ADD 300 "+", ADD sets
// both, 300 uses up last_named but leaves string_target, and "+" then goes to ADD. A string or a
// new tag clears both, so a number has to come before the string.
void read_symbol_declaration(ReaderState &reader, SymbolClass given_class,
                             SymbolClass conflicting_class) {
    const std::string *tag = nullptr;
    symbol_entry *last_named = nullptr;
    symbol_entry *string_target = nullptr;  // the name a string after it goes to
    while (!at_next_directive(reader)) {
        TokenKind kind = next_declaration_token(reader, string_target);
        if (kind == TokenKind::string) {
            give_token_string(reader, string_target);
            last_named = string_target = nullptr;
        } else if (kind == TokenKind::type_name) {
            tag = make_type_tag(reader, reader.token_buffer);
            last_named = string_target = nullptr;
        } else if (kind == TokenKind::identifier) {
            symbol_entry *entry = reader.token_symbol;
            // A name that is still unknown, or already has the given class, passes. The predefined
            // symbol error is a token from the start, so %nterm error ends here.
            if (entry->symbol_class == conflicting_class)
                fatal_error_format(reader.position, "symbol %s redefined", entry->name.c_str());
            if (given_class == SymbolClass::nonterminal)
                make_nonterminal(reader, entry);
            else
                entry->symbol_class = given_class;
            apply_tag(reader, entry, tag);
            last_named = string_target = entry;
        } else if (kind == TokenKind::number && last_named) {
            set_user_number(reader, last_named);
            last_named = nullptr;
        } else {
            // Commas and semicolons end up here too; unlike the other lists, this one takes
            // neither.
            fatal_error(reader.position, "illegal text in %token or %nterm declaration");
        }
    }
}

void read_start_declaration(ReaderState &reader) {
    if (reader.start_declared_flag) fatal_error(reader.position, "multiple start declarations");
    reader.start_declared_flag = true;
    if (next_token(reader) != TokenKind::identifier)
        fatal_error(reader.position, "illegal start declaration");
    // Just the record is kept, so the name may be declared, or get its rules, further on in the
    // grammar.
    reader.start_symbol_entry = reader.token_symbol;
}

void read_type_declaration(ReaderState &reader) {
    const std::string *tag = read_declared_type(reader);
    symbol_entry *string_target = nullptr;
    while (!at_next_directive(reader)) {
        // string_target lasts for one token: in ADD "+" the string is given to ADD, but in ADD,
        // "+" the comma clears it and "+" is looked up as the name of a token.
        TokenKind kind = next_declaration_token(reader, string_target);
        symbol_entry *previous = string_target;
        string_target = nullptr;
        if (kind == TokenKind::identifier) {
            apply_tag(reader, reader.token_symbol, tag);
            string_target = reader.token_symbol;
        } else if (kind == TokenKind::string) {
            give_token_string(reader, previous);
        } else if (kind != TokenKind::comma) {
            fatal_error(reader.position, "illegal %type declaration");
        }
    }
}

// Works as read_type_declaration does, but no '%' is needed to end the list. The token returned
// has already been read, so the caller must go on from it; the names before it have their tags by
// then.
TokenKind read_rules_type(ReaderState &reader) {
    const std::string *tag = read_declared_type(reader);
    symbol_entry *string_target = nullptr;
    for (;;) {
        TokenKind kind = next_declaration_token(reader, string_target);
        symbol_entry *previous = string_target;
        string_target = nullptr;
        if (kind == TokenKind::identifier) {
            apply_tag(reader, reader.token_symbol, tag);
            string_target = reader.token_symbol;
        } else if (kind == TokenKind::string)
            give_token_string(reader, previous);
        else if (kind == TokenKind::semicolon)
            return next_token(reader);
        else if (kind != TokenKind::comma)
            return kind;
    }
}

void read_association_declaration(ReaderState &reader, Assoc assoc) {
    // The level is raised once, before any name is read, so the names of one declaration share it
    // and none is left with 0, which means no precedence.
    count_up(reader.precedence_level, reader.position, "precedence levels");
    const std::string *tag = nullptr;
    symbol_entry *last_named = nullptr;
    symbol_entry *string_target = nullptr;  // the name a string after it goes to
    while (!at_next_directive(reader)) {
        TokenKind kind = next_declaration_token(reader, string_target);
        symbol_entry *previous = last_named;
        symbol_entry *previous_name = string_target;
        // Each token clears both pointers, and a case sets again what may still follow. In ADD 300
        // "+" the number puts string_target back so that "+" reaches ADD; in ADD "+" 300 the
        // number finds no previous name and ends the run.
        last_named = string_target = nullptr;
        switch (kind) {
        case TokenKind::string: give_token_string(reader, previous_name); break;
        case TokenKind::identifier: {
            symbol_entry *entry = reader.token_symbol;
            // A token named in two of these declarations keeps the level and associativity of the
            // later one, without an error.
            entry->precedence = reader.precedence_level;
            entry->assoc = assoc;
            if (entry->symbol_class == SymbolClass::nonterminal)
                fatal_error_format(reader.position, "symbol %s redefined", entry->name.c_str());
            entry->symbol_class = SymbolClass::token;
            apply_tag(reader, entry, tag);
            last_named = string_target = entry;
            break;
        }
        case TokenKind::comma: break;
        case TokenKind::semicolon: return;
        case TokenKind::type_name: tag = make_type_tag(reader, reader.token_buffer); break;
        case TokenKind::number:
            if (!previous) fatal_error(reader.position, "illegal text in association declaration");
            set_user_number(reader, previous);
            string_target = previous_name;
            break;
        default: fatal_error(reader.position, "malformatted association declaration");
        }
    }
}

// The one-union rule covers the whole grammar file, since the flag is kept in the grammar. On
// false the piece holds the text up to the end of the file and stays incomplete.
bool copy_union(ReaderState &reader) {
    if (reader.grammar.union_declared_flag)
        fatal_error(reader.position, "multiple %union declarations");
    reader.grammar.union_declared_flag = true;
    DeclarationText &piece = start_declaration_text(reader, true);
    const CTextCopier text{reader, piece.text, "unterminated comment"};

    // Quotes are plain text here; only comments are copied whole.
    int depth = 0;
    int c = read_char(reader);
    for (;;) {
        if (c == EOF) return false;
        if (c == '/') {
            // Comments are copied here without passing the brace count below, so a brace in a
            // comment does not change the depth.
            c = text.copy_slash();
            continue;
        }
        if (c == '\n') {
            text.put_line_end();
        } else {
            text.put(c);
            if (c == '{') ++depth;
            // Text before the first '{', such as a union name, is copied at depth 0. For { struct
            // { int a; } s; } the depth goes 1, 2, 1, 0, and the copy stops at the last brace.
            if (c == '}' && --depth == 0) break;
        }
        c = read_char(reader);
    }
    piece.complete = true;
    int after = next_significant_char(reader);
    // A ';' after the union is optional and must be taken here, because read_declarations accepts
    // nothing but a '%' between directives.
    if (after != ';') unread_char(reader, after);
    return true;
}
