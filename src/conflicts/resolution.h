// Shift/reduce conflicts settled by precedence and associativity; the
// conflicts that remain flagged and counted.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "reader/grammar.h"
#include "support/bitset.h"
#include "support/count.h"

struct ConflictResults {
    std::vector<uint8_t> state_has_conflicts;   // state_count entries
    uint8_t conflicts_found = 0;
    // Tokens that %nonassoc made explicit errors, ascending; empty when none.
    // Errors made for several look-ahead entries of one state are combined.
    std::vector<std::vector<count_t>> state_errors;  // state_count entries
    // Scratch token sets for the two counts.
    mutable std::vector<set_word> shifted_tokens;
    mutable std::vector<set_word> claimed_tokens;
};

// Edits the automaton in place: losing shifts become 0, losing tokens
// leave the look-ahead sets.  With `verbose_flag` (-v) writes a line for
// each settled conflict to `report`.
ConflictResults resolve_conflicts(const Grammar &grammar, LalrTables &tables, bool verbose_flag,
                                  FILE *report);
count_t count_shift_reduce(const Grammar &grammar, const LalrTables &tables,
                           const ConflictResults &conflicts, int state);
count_t count_reduce_reduce(const LalrTables &tables, const ConflictResults &conflicts, int state);
