// Default reductions and default gotos, and the sparse vectors of the
// entries that differ from them: one action row per state, one goto column
// per nonterminal.
#pragma once

#include <cstdint>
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

    TableVectors() = default;
    explicit TableVectors(int count)
        : vector_count(count),
          vector_froms(count), vector_tos(count), vector_tally(count), vector_width(count) {}
};

// The error entry that %nonassoc leaves in a row; also the base of an
// empty vector.  It lies below every real entry; the parser file shows it
// as the parser's YYFLAG.
constexpr count_t flag_entry = TokenAction::error;

// The parser's YYFLAG.  While rules, states and tokens each number at most
// 32767, every real entry of yypact, yypgoto and yytable is above -32768,
// and YYFLAG is -32768; beyond, it is flag_entry, below every entry.
count_t parser_flag(const Grammar &grammar, int state_count);
// Whether the parser's state stack needs more than a short: a state number
// above 32767.
bool wide_state_stack(int state_count);

// The most frequent target of the gotos on `nonterminal` (the lowest state
// among equals), -1 when it has none.  `counts` has state_count entries,
// all 0, and is left so.
count_t default_goto(const Grammar &grammar, const LalrTables &tables, int nonterminal,
                     std::vector<count_t> &counts);

// yydefact: the default reduction of every state (at least one element);
// saves every state's action row, the token actions that differ from the
// default: an explicit error only beside a default reduction.
std::vector<count_t> default_actions(const ResolvedActions &actions, int state_count,
                                     TableVectors &vectors);
// yydefgoto, empty without nonterminals; saves every nonterminal's goto
// column.
std::vector<count_t> default_gotos(const Grammar &grammar, const LalrTables &tables,
                                   int state_count, TableVectors &vectors);
