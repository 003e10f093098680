// LR(0) item closure: all items of a state, kernel and predicted items,
// in ascending item order.
#pragma once

#include <cstdint>
#include <vector>

#include "automaton/derivations.h"
#include "reader/grammar.h"
#include "support/count.h"

struct Closure {
    const Grammar *grammar = nullptr;
    const Derivations *derivations = nullptr;
    // The nonterminals that stand first in a rule of each nonterminal
    // (index symbol - token_count): those of nonterminal a are
    // first_nonterminals[first_start[a]] .. [first_start[a + 1] - 1].
    std::vector<int> first_start;
    std::vector<count_t> first_nonterminals;
    // Scratch space of one closure: the nonterminals predicted so far
    // (flags all clear between calls), the ones still to expand, and the
    // predicted rules.
    std::vector<uint8_t> predicted;
    std::vector<count_t> pending;
    std::vector<count_t> predicted_rules;
    std::vector<count_t> closure_items;
    int closure_size = 0;
};

// Builds the first-nonterminal lists and room for closures of up to
// max_size items.
Closure prepare_closure(const Grammar &grammar, const Derivations &derivations, int max_size);
// Fills closure.closure_items / closure_size from an ascending kernel; an
// empty kernel stands for the initial state (the start symbol's closure).
// A nonterminal after a dot predicts its rules and, through the
// nonterminals that stand first in them, theirs, so the closure costs what
// its own items cost.
void compute_closure(Closure &closure, const count_t *kernel, int kernel_size);
