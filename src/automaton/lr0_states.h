// The LR(0) automaton: states by kernel, their shifts and reductions, and
// the two end-of-input states added last.
#pragma once

#include <cstdint>
#include <vector>

#include "automaton/derivations.h"
#include "reader/grammar.h"
#include "support/count.h"

struct StateCore {
    count_t number = 0;
    count_t accessing_symbol = 0;  // 0 for state 0 and the end states
    std::vector<count_t> kernel;   // ascending item numbers
    count_t kernel_size() const { return static_cast<count_t>(kernel.size()); }
};

struct ShiftRecord {
    count_t number = 0;            // the state
    // Successor states in ascending order of accessing symbol, so those on
    // tokens come before those on nonterminals (the one exception, in state
    // 0, is among the nonterminals: see add_accept_states).
    std::vector<count_t> shifts;
    count_t shift_count() const { return static_cast<count_t>(shifts.size()); }
};

struct ReductionRecord {
    count_t number = 0;            // the state
    std::vector<count_t> rules;    // ascending rule numbers, at least one
    count_t reduction_count() const { return static_cast<count_t>(rules.size()); }
};

// The three lists of the automaton, each in ascending state order.
struct Lr0Automaton {
    std::vector<StateCore> states;            // states[i].number == i
    std::vector<ShiftRecord> shift_list;      // only states with shifts
    std::vector<ReductionRecord> reduction_list;  // only states with reductions
    count_t state_count = 0;
    count_t final_state = 0;
};

Lr0Automaton build_lr0_states(const Grammar &grammar, const Derivations &derivations);
