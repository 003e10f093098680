// Default reductions and default gotos, and the sparse vectors of the
// entries that differ from them: one action row per state, one goto column
// per nonterminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "automaton/lalr.h"
#include "conflicts/resolution.h"
#include "reader/grammar.h"
#include "support/count.h"

// Vector v < state_count is the action row of state v (indices: tokens,
// values: actions); vector v >= state_count is the goto column of
// nonterminal v - state_count + token_count (indices: source states,
// values: target states).  An empty vector has tally 0, width 0, no lists.
struct TableVectors {
    int vector_count = 0;
    std::vector<std::vector<count_t>> vector_froms;
    std::vector<std::vector<count_t>> vector_tos;
    std::vector<count_t> vector_tally;
    std::vector<count_t> vector_width;

    explicit TableVectors(int count)
        : vector_count(count),
          vector_froms(count), vector_tos(count), vector_tally(count), vector_width(count) {}
};

// The error entry that %nonassoc leaves in a row; also the base of an
// empty vector.  It lies below every real entry; the parser file shows it
// as the parser's YYFLAG.
constexpr count_t flag_entry = std::numeric_limits<count_t>::min();

// The parser's YYFLAG.  While rules, states and tokens each number at most
// 32767, every real entry of yypact, yypgoto and yytable is above -32768,
// and YYFLAG is -32768; beyond, it is flag_entry, below every entry.
count_t parser_flag(const Grammar &grammar, int state_count);
// Whether the parser's state stack needs more than a short: a state number
// above 32767.
bool wide_state_stack(int state_count);

// An action row being built: one entry per token, and the tokens whose
// entries were set, so that building and reading a row costs what its
// entries cost, not what the tokens do.  Every other entry is 0.
struct RowBuffer {
    explicit RowBuffer(int token_count) : entries(token_count, 0) {}
    std::vector<count_t> entries;
    std::vector<count_t> tokens;  // no token twice; entries may be back to 0
};

// Fills `row` with the actions of `state` and returns its default
// reduction, 0 for none.  Actions: n > 0 shift to n, -r reduce by r,
// flag_entry error, 0 take the default.
count_t build_action_row(const Grammar &grammar, const LalrTables &tables,
                         const ConflictResults &conflicts, int state, RowBuffer &row);
// The most frequent target of the gotos on `nonterminal` (the lowest state
// among equals), -1 when it has none.  `counts` has state_count entries,
// all 0, and is left so.
count_t default_goto(const Grammar &grammar, const LalrTables &tables, int nonterminal,
                     std::vector<count_t> &counts);

// yydefact; saves every state's action row.
void write_default_actions(FILE *out, const Grammar &grammar, const LalrTables &tables,
                           const ConflictResults &conflicts, int state_count,
                           TableVectors &vectors);
// yydefgoto; saves every nonterminal's goto column.
void write_default_gotos(FILE *out, const Grammar &grammar, const LalrTables &tables,
                         int state_count, TableVectors &vectors);
