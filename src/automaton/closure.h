// LR(0) item closure: all items of a state, kernel and predicted items,
// in ascending item order.
#pragma once

#include <cstdint>
#include <vector>

#include "automaton/derivations.h"
#include "reader/grammar.h"
#include "support/bitset.h"
#include "support/count.h"

// In-place closures of an n x n bit matrix stored row after row, each row
// set_words(n) words.
void transitive_closure(set_word *matrix, int n);
void reflexive_transitive_closure(set_word *matrix, int n);

struct Closure {
    const Grammar *grammar = nullptr;
    int rule_set_words = 0;
    // One rule set per nonterminal (row symbol - token_count): the rules
    // whose start items enter a closure when the dot stands before it.
    std::vector<set_word> predicted_rules;
    // Per nonterminal, the words from predicted_first to predicted_end - 1
    // hold every set bit of its row (both 0 for an empty row).  A closure
    // touches only the words its kernel's rows span, so closures of states
    // deep inside a large grammar cost what their own rules cost.
    std::vector<int> predicted_first;
    std::vector<int> predicted_end;
    // Scratch rule set; all zero between calls.
    std::vector<set_word> closure_rules;
    std::vector<count_t> closure_items;
    int closure_size = 0;

    const set_word *predicted(int symbol) const {
        return predicted_rules.data() +
               static_cast<size_t>(symbol - grammar->token_count) * rule_set_words;
    }
};

// Builds predicted_rules (through the left corners of every nonterminal)
// and room for closures of up to max_size items.
Closure prepare_closure(const Grammar &grammar, const Derivations &derivations, int max_size);
// Fills closure.closure_items / closure_size from an ascending kernel; an
// empty kernel stands for the initial state (the start symbol's closure).
void compute_closure(Closure &closure, const count_t *kernel, int kernel_size);
