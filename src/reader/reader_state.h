// State shared by the pieces of the grammar reader while one grammar file
// is read: symbol records, the rule list, the scanner's last token and the
// declarations' running values.  It lives from the start of read_grammar
// until the grammar tables are packed.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "reader/grammar.h"
#include "support/count.h"
#include "support/diagnostics.h"

// Classes of a symbol record.
enum class SymbolClass : uint8_t {
    unknown,
    token,
    nonterminal,
};

// Kinds of the scanner's tokens.
enum class TokenKind : uint8_t {
    end_of_file,
    identifier,
    comma,
    colon,
    semicolon,
    bar,
    left_brace,
    section_mark,
    prologue_open,
    token,
    nterm,
    guard,
    type,
    union_,
    start,
    left,
    right,
    nonassoc,
    prec,
    semantic_parser,
    pure_parser,
    expect,
    expect_rr,
    define,
    name_prefix,
    debug,
    error_verbose,
    token_table,
    ident,
    // The directives of reader/code_directives.h.
    parse_param,
    lex_param,
    code,
    destructor,
    initial_action,
    locations,
    type_name,
    string,
    number,
    illegal,
};

struct symbol_entry {
    std::string name;
    const std::string *type_tag = nullptr;  // null: no declared type
    count_t number = 0;       // nonterminal index while reading; final number after packing
    count_t precedence = 0;   // 0: none
    Assoc assoc = Assoc::none;
    count_t user_number = 0;  // 0: none assigned
    SymbolClass symbol_class = SymbolClass::unknown;
    bool has_rules = false;   // appeared as a left-hand side
    std::string alias;        // the token's string, with its quotes; empty: none
};

// One node of the rule list: a rule is its left-hand side node, one node
// per right-hand-side element and a rule-end node whose symbol is null.
struct grammar_node {
    grammar_node *next = nullptr;
    symbol_entry *symbol = nullptr;
    symbol_entry *prec_symbol = nullptr;  // only in a rule's first node
};

// The symbol table finds a record by its name: the set holds pointers to
// the records and hashes and compares them by name, so that a name is
// looked up as it is, without a record of its own.
struct SymbolNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    size_t operator()(const symbol_entry *entry) const { return (*this)(entry->name); }
};
struct SymbolNameEqual {
    using is_transparent = void;
    static std::string_view name_of(std::string_view name) { return name; }
    static std::string_view name_of(const symbol_entry *entry) { return entry->name; }
    template <class A, class B>
    bool operator()(const A &a, const B &b) const { return name_of(a) == name_of(b); }
};

// What a %destructor names: a symbol, a <tag>, <*> or <>, and the
// directive's line and code (an index into the grammar's destructors).
struct DestructorTarget {
    std::string name;  // the symbol's name, or the tag with its brackets
    bool is_tag = false;
    count_t line = 0;
    size_t code = 0;
};

constexpr int token_buffer_size = 1024;
// The largest token number a grammar may give a token (%token NAME 300):
// the token translation of the parser has an entry for every number up to
// the largest one given.
constexpr count_t largest_token_number = 32767;

// The reader's state while one grammar file is read.  read_grammar makes
// it and hands it to every piece of the reader.
struct ReaderState {
    ReaderState(std::string_view input_text, const char *grammar_file_name, Grammar &read_into)
        : input(input_text), position{grammar_file_name, 1}, grammar(read_into) {
        // Room for a symbol in every 32 bytes of text from the start, so
        // that a large grammar's table of names is not made again and
        // again as it grows.
        symbols_by_name.reserve(input_text.size() / 32);
    }

    // The grammar file's text and the place of the next character in it.
    std::string_view input;
    size_t input_next = 0;
    // The grammar file and its current line.
    SourcePosition position;

    Grammar &grammar;

    // Symbol table: the records in creation order (a deque, so that
    // pointers to them stay valid while more are added), found by name.
    std::deque<symbol_entry> symbol_records;
    std::unordered_set<symbol_entry *, SymbolNameHash, SymbolNameEqual> symbols_by_name;

    // Scanner: the last token's text, symbol and number, and the one-token
    // push-back slot.
    std::string token_buffer;
    symbol_entry *token_symbol = nullptr;
    count_t token_number = 0;
    std::optional<TokenKind> pushed_kind;
    symbol_entry *pushed_symbol = nullptr;

    // The token strings that declarations gave, each to its token.
    std::unordered_map<std::string, symbol_entry *> symbols_by_alias;

    // Declarations and rules.
    bool start_declared_flag = false;
    symbol_entry *start_symbol_entry = nullptr;
    symbol_entry *error_symbol_entry = nullptr;
    // YYEOF when it names the end of input: used, never declared, no rules.
    symbol_entry *end_of_input_entry = nullptr;
    count_t precedence_level = 0;
    count_t action_symbol_count = 0;

    // The rule list, in rule-number order once reading is done.
    std::deque<grammar_node> grammar_nodes;
    grammar_node *grammar_list = nullptr;
    grammar_node *grammar_tail = nullptr;

    // The %destructor targets, resolved once the symbols are numbered; the
    // first directive a semantic parser cannot take, and its line.
    std::vector<DestructorTarget> destructor_targets;
    const char *semantic_unfit_directive = nullptr;
    count_t semantic_unfit_line = 0;

    // Type tag texts; symbols point into here.
    std::deque<std::string> type_tags;
};

// A stored copy of a type name, valid as long as the reader state.
inline const std::string *make_type_tag(ReaderState &reader, const std::string &text) {
    reader.type_tags.push_back(text);
    return &reader.type_tags.back();
}
