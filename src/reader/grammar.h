// The grammar tables: the one description of the grammar that every phase
// after reading works from.  The reader fills them; from then on they are
// read-only (the output phase releases rule_items, rule_lhs and
// rule_rhs_start after writing them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/count.h"
#include "support/diagnostics.h"
#include "support/run_files.h"

enum {
    ASSOC_NONE = 0,
    ASSOC_RIGHT = 1,
    ASSOC_LEFT = 2,
    ASSOC_NONASSOC = 3,
};

struct Grammar {
    // Counts and single values.  Symbols 0 .. token_count-1 are tokens
    // ("$" 0, "error" 1, "$illegal." 2), token_count .. symbol_count-1 are
    // nonterminals.  Rules are numbered from 1.
    count_t symbol_count = 1;
    count_t token_count = 0;
    count_t nonterminal_count = 0;
    count_t rule_count = 0;
    count_t item_count = 0;
    count_t max_user_token = 0;
    count_t start_symbol = 0;
    count_t error_token = 1;
    bool translations_flag = false;

    // Modes chosen by the declarations.
    bool semantic_parser_flag = false;
    bool pure_parser_flag = false;
    bool union_declared_flag = false;

    // Per symbol (index: symbol number, symbol_count entries).
    std::vector<std::string> symbol_names;
    std::vector<count_t> symbol_precedence;
    std::vector<count_t> symbol_assoc;

    // Per rule (index 1 .. rule_count; element 0 exists and is unused).
    std::vector<count_t> rule_lhs;
    std::vector<count_t> rule_rhs_start;
    std::vector<count_t> rule_precedence;
    std::vector<count_t> rule_line;

    // Right-hand sides: symbols of rule 1, then -1, symbols of rule 2, -2,
    // ... and a final 0.  item_count + 1 entries.
    std::vector<count_t> rule_items;

    // user token number -> internal token number; only when
    // translations_flag is set (max_user_token + 1 entries).
    std::vector<count_t> token_translation;

    // The grammar file and the last line read: fatal errors of the phases
    // after reading name them.
    SourcePosition source;

    // Offsets in the declarations text (attrs_output, when it is copied
    // into the parser file) and in the action text at which murla's own
    // text follows copied grammar text: the parser file says there where
    // its own lines are again.
    std::vector<long> attrs_resume_points;
    std::vector<long> action_resume_points;

    bool is_token(int symbol) const { return symbol < token_count; }
};

// Reads the whole grammar file from files.grammar_input: declarations,
// rules, symbol and rule packing.  Writes the banner and the token defines
// to table_output, the declarations text to attrs_output, the actions and
// guards to action_output and guard_output, and with -d the header to
// defines_output (closed once written).  The trailing code after the
// second "%%" stays unread in grammar_input.
Grammar read_grammar(RunFiles &files, const char *grammar_file_name);
