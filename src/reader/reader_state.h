// State shared by the pieces of the grammar reader while one grammar file
// is read: symbol records, the rule list, the scanner's last token and the
// declarations' running values.  It lives from the start of read_grammar
// until the grammar tables are packed.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "reader/grammar.h"
#include "support/count.h"
#include "support/diagnostics.h"
#include "support/run_files.h"

// Classes of a symbol record.
enum : uint8_t {
    SC_UNKNOWN = 0,
    SC_TOKEN = 1,
    SC_NONTERMINAL = 2,
};

struct symbol_entry {
    symbol_entry *hash_next = nullptr;   // newer entries come first in a bucket
    symbol_entry *order_next = nullptr;  // creation order
    std::string name;
    const std::string *type_tag = nullptr;  // null: no declared type
    count_t number = 0;       // nonterminal index while reading; final number after packing
    count_t precedence = 0;   // 0: none
    count_t assoc = ASSOC_NONE;
    count_t user_number = 0;  // 0: none assigned
    uint8_t symbol_class = SC_UNKNOWN;
    bool has_rules = false;   // appeared as a left-hand side
};

// One node of the rule list: a rule is its left-hand side node, one node
// per right-hand-side element and a rule-end node whose symbol is null.
struct grammar_node {
    grammar_node *next = nullptr;
    symbol_entry *symbol = nullptr;
    symbol_entry *prec_symbol = nullptr;  // only in a rule's first node
};

constexpr int symbol_bucket_count = 1009;
constexpr int token_buffer_size = 1024;
// The largest token number a grammar may give a token (%token NAME 300):
// the token translation of the parser has an entry for every number up to
// the largest one given.
constexpr count_t largest_token_number = 32767;

// The reader's state while one grammar file is read.  read_grammar makes
// it and hands it to every piece of the reader.
struct ReaderState {
    ReaderState(RunFiles &run_files, const char *grammar_file_name)
        : files(run_files), position{grammar_file_name, 1} {}

    // The streams read and written.
    RunFiles &files;
    // The grammar file and its current line.
    SourcePosition position;

    Grammar grammar;

    // Symbol table.  The records live in a deque so that pointers to them
    // stay valid while more are added.
    std::vector<symbol_entry *> symbol_buckets;
    std::deque<symbol_entry> symbol_records;
    symbol_entry *first_symbol = nullptr;
    symbol_entry *last_symbol = nullptr;

    // Scanner: the last token's text, symbol and number, and the one-token
    // push-back slot.
    std::string token_buffer;
    symbol_entry *token_symbol = nullptr;
    count_t token_number = 0;
    int pushed_kind = -1;
    symbol_entry *pushed_symbol = nullptr;

    // Declarations and rules.
    bool start_declared_flag = false;
    symbol_entry *start_symbol_entry = nullptr;
    symbol_entry *error_symbol_entry = nullptr;
    count_t precedence_level = 0;
    count_t action_symbol_count = 0;
    size_t rule_line_capacity = 0;

    // The rule list, in rule-number order once reading is done.
    std::deque<grammar_node> grammar_nodes;
    grammar_node *grammar_list = nullptr;
    grammar_node *grammar_tail = nullptr;

    // Whether the text written last to the stream is copied grammar text,
    // which a #line places in the grammar file: murla's own text that
    // follows it needs a #line back to the generated file.
    bool attrs_end_in_grammar_text = false;
    bool actions_end_in_grammar_text = false;
    bool guards_end_in_grammar_text = false;

    // Type tag texts; symbols point into here.
    std::deque<std::string> type_tags;
};

// A stored copy of a type name, valid as long as the reader state.
inline const std::string *make_type_tag(ReaderState &reader, const std::string &text) {
    reader.type_tags.push_back(text);
    return &reader.type_tags.back();
}
