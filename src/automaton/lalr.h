// LALR(1) look-ahead sets (relations method) and the per-state and goto
// tables that every later phase reads.  Once built they are not changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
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
    std::vector<const ShiftRecord *> state_shifts;
    std::vector<const ReductionRecord *> state_reductions;
    std::vector<uint8_t> state_consistent;

    // Look-ahead entries: those of state s are lookahead_start[s] ..
    // lookahead_start[s+1]-1 (state_count + 1 entries).
    std::vector<count_t> lookahead_start;
    std::vector<count_t> lookahead_rule;
    // The look-ahead tokens of entry e, ascending, are lookahead_tokens
    // [lookahead_token_start[e]] .. [lookahead_token_start[e + 1] - 1]
    // (one more start than entries).
    std::vector<count_t> lookahead_token_start;
    std::vector<count_t> lookahead_tokens;

    // Gotos on nonterminal A are goto_index[A - token_count] ..
    // goto_index[A - token_count + 1] - 1, sorted by goto_source.
    std::vector<count_t> goto_index;   // nonterminal_count + 1 entries
    std::vector<count_t> goto_source;
    std::vector<count_t> goto_target;
    count_t goto_count = 0;

    // The look-ahead tokens of an entry, in ascending order.
    std::span<const count_t> lookahead_set(int entry) const {
        return std::span<const count_t>(lookahead_tokens)
            .subspan(lookahead_token_start[entry],
                     lookahead_token_start[entry + 1] - lookahead_token_start[entry]);
    }
    bool in_lookahead_set(int entry, count_t token) const {
        const std::span<const count_t> tokens = lookahead_set(entry);
        return std::binary_search(tokens.begin(), tokens.end(), token);
    }
    // Appends the look-ahead set of the next entry; `tokens` in any order.
    void add_lookahead_set(std::vector<count_t> tokens) {
        std::sort(tokens.begin(), tokens.end());
        tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
        if (lookahead_token_start.empty()) lookahead_token_start.push_back(0);
        lookahead_tokens.insert(lookahead_tokens.end(), tokens.begin(), tokens.end());
        lookahead_token_start.push_back(static_cast<count_t>(lookahead_tokens.size()));
    }
};

// Which states get look-ahead sets: those the parser needs them in (a
// state that may reduce by more than one rule, or may either reduce or
// shift), or every state that reduces, as the full listing shows them.
// The parser's tables are built from the first; state_consistent is the
// same for both.
enum class LookaheadScope { parser_states, every_reduction };

LalrTables build_lalr_lookaheads(const Grammar &grammar, const Derivations &derivations,
                                 const Lr0Automaton &automaton,
                                 LookaheadScope scope = LookaheadScope::parser_states);
// The number of the goto leaving `state` on nonterminal `symbol` (its index
// in goto_source and goto_target); internal_error("goto_number") when there
// is none.
count_t goto_number(const Grammar &grammar, const LalrTables &tables, int state, int symbol);

// The transitions of `state`, in the order of its shift record: those on
// tokens come first, then those on nonterminals (the gotos).  Empty when
// the state has none.
std::span<const count_t> token_shifts(const Grammar &grammar, const LalrTables &tables, int state);
std::span<const count_t> state_gotos(const Grammar &grammar, const LalrTables &tables, int state);
