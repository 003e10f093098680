// The search for one form that the two actions of a conflict both parse:
// two parses are simulated in step, each a stack of the rules it is
// inside, from the conflict's items in its state, reading the same
// symbols after the conflict and taking the same symbols before it, until
// both have built a phrase of the same nonterminal over the same symbols.
#pragma once

#include <vector>

#include "explain/derivation_text.h"
#include "explain/example_automaton.h"

enum class SearchOutcome {
    found,
    none,           // every way to go on came to a dead end
    out_of_budget,  // the search stopped before it could tell
};

struct UnifyingExample {
    SearchOutcome outcome = SearchOutcome::none;
    // With `found`: the phrase as each side derives it, the symbols of the
    // phrase before the dot, the nonterminal derived, and the state in
    // which the phrase begins.
    DerivationPtr phrases[2];
    int dot = 0;
    int symbol = 0;
    int state = 0;
    // The work the search did, in the units of its budget.
    int spent = 0;
};

inline UnifyingExample no_example(SearchOutcome outcome) {
    UnifyingExample example;
    example.outcome = outcome;
    return example;
}

// Where the search starts: side 0 from any of items[0], side 1 from any of
// items[1], all items of `state` (an item with the token after its dot
// shifts it, an item at the end of its rule reduces).  `guide` holds the
// states of a short way from state 0 to `state`, one per symbol read and
// then `state`; taking symbols before the conflict through other states
// costs more, so the search looks near that way first.
struct SearchStart {
    int state;
    std::vector<int> items[2];
    std::vector<int> guide;
};

// The search stops with out_of_budget once its work reaches `budget`:
// one unit for each configuration it expands and one for every sixteen
// steps it queues (queueing a step costs about a sixteenth of expanding a
// configuration).
UnifyingExample find_unifying_example(const ExampleAutomaton &automaton,
                                      const TokenStarts &starts, const SearchStart &start,
                                      int budget);
