// LALR(1) look-ahead sets (relations method) and the per-state and goto
// tables that every later phase reads.
#pragma once

#include <cstdint>
#include <vector>

#include "automaton/derivations.h"
#include "automaton/lr0_states.h"
#include "reader/grammar.h"
#include "support/bitset.h"
#include "support/count.h"

struct LalrTables {
    count_t token_set_words = 0;

    // Per state (state_count entries).  The record pointers point into the
    // Lr0Automaton the tables were built from; null when the state has none.
    std::vector<const StateCore *> state_cores;
    std::vector<count_t> state_symbol;
    std::vector<ShiftRecord *> state_shifts;
    std::vector<const ReductionRecord *> state_reductions;
    std::vector<uint8_t> state_consistent;

    // Look-ahead entries: those of state s are lookahead_start[s] ..
    // lookahead_start[s+1]-1 (state_count + 1 entries).
    std::vector<count_t> lookahead_start;
    std::vector<count_t> lookahead_rule;
    // One token set of token_set_words words per entry, back to back.
    std::vector<set_word> lookahead_sets;

    // Gotos on nonterminal A are goto_index[A - token_count] ..
    // goto_index[A - token_count + 1] - 1, sorted by goto_source.
    std::vector<count_t> goto_index;   // nonterminal_count + 1 entries
    std::vector<count_t> goto_source;
    std::vector<count_t> goto_target;
    count_t goto_count = 0;

    set_word *lookahead_set(int entry) {
        return lookahead_sets.data() + static_cast<size_t>(entry) * token_set_words;
    }
    const set_word *lookahead_set(int entry) const {
        return lookahead_sets.data() + static_cast<size_t>(entry) * token_set_words;
    }
};

LalrTables build_lalr_lookaheads(const Grammar &grammar, const Derivations &derivations,
                                 Lr0Automaton &automaton);
// The goto leaving `state` on nonterminal `symbol`; internal_error("map_goto")
// when there is none.
count_t map_goto(const Grammar &grammar, const LalrTables &tables, int state, int symbol);
