// Hand-made automaton tables for the conflict and listing tests: each test
// states exactly the shifts, reductions and look-ahead sets it is about.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "support/bitset.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "reader/grammar.h"
#include "support/listing_text.h"

namespace conflicts_test {

using test_support::read_back;

// One state of a hand-made automaton: the symbol that enters it, its
// successor states, its reducible rules and, when it needs look-aheads,
// one token list per rule.
struct HandState {
    count_t symbol = 0;
    std::vector<count_t> shifts;
    std::vector<count_t> rules;
    std::vector<std::vector<count_t>> lookaheads;
    std::vector<count_t> kernel = {};
};

struct HandAutomaton {
    Lr0Automaton lr0;
    LalrTables tables;
};

// Per-state tables as the look-ahead phase leaves them.  A state is
// consistent when it has no look-ahead lists and does not shift error.
inline void build_tables(const Grammar &grammar, const std::vector<HandState> &states,
                         HandAutomaton &out) {
    const int count = static_cast<int>(states.size());
    out.lr0.state_count = static_cast<count_t>(count);
    out.lr0.states.resize(count);
    for (int s = 0; s < count; ++s) {
        out.lr0.states[s].number = static_cast<count_t>(s);
        out.lr0.states[s].accessing_symbol = states[s].symbol;
        out.lr0.states[s].kernel = states[s].kernel;
        if (!states[s].shifts.empty())
            out.lr0.shift_list.push_back({static_cast<count_t>(s), states[s].shifts});
        if (!states[s].rules.empty())
            out.lr0.reduction_list.push_back({static_cast<count_t>(s), states[s].rules});
    }
    LalrTables &t = out.tables;
    t.token_set_words = static_cast<count_t>(set_words(grammar.token_count));
    t.state_cores.assign(count, nullptr);
    t.state_symbol.assign(count, 0);
    t.state_shifts.assign(count, nullptr);
    t.state_reductions.assign(count, nullptr);
    t.state_consistent.assign(count, 1);
    t.lookahead_start.assign(count + 1, 0);
    for (int s = 0; s < count; ++s) {
        t.state_cores[s] = &out.lr0.states[s];
        t.state_symbol[s] = states[s].symbol;
    }
    for (const ShiftRecord &record : out.lr0.shift_list) t.state_shifts[record.number] = &record;
    for (const ReductionRecord &record : out.lr0.reduction_list)
        t.state_reductions[record.number] = &record;
    int entries = 0;
    for (int s = 0; s < count; ++s) {
        t.lookahead_start[s] = static_cast<count_t>(entries);
        for (count_t target : states[s].shifts)
            if (states[target].symbol == grammar.error_token) t.state_consistent[s] = 0;
        if (states[s].lookaheads.empty()) continue;
        t.state_consistent[s] = 0;
        for (size_t k = 0; k < states[s].rules.size(); ++k) {
            t.lookahead_rule.push_back(states[s].rules[k]);
            t.add_lookahead_set(states[s].lookaheads[k]);
            ++entries;
        }
    }
    t.lookahead_start[count] = static_cast<count_t>(entries);
}

}  // namespace conflicts_test
