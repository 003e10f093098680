// Whether a reduce/reduce conflict of the LALR automaton comes only from
// merging states: the canonical LR(1) states are built from state 0, each
// beside the LALR state it merges into, through the states from which the
// conflict's state can be reached, until one of them reduces by both rules
// on the token or a limit on their number is reached.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "explain/example_automaton.h"

enum class CanonicalAnswer {
    conflict,     // a canonical state reduces by both rules on the token
    no_conflict,  // none does: the conflict comes from merging alone
    too_large,    // the limit was reached before the answer
};

// An LR(1) item: an item of the automaton and one look-ahead token.
using Lr1Item = std::pair<int, int>;
using Lr1Items = std::vector<Lr1Item>;  // ascending, no repeats
struct ExpandedState;

// The canonical states met so far are kept for the later conflicts: the
// ways in from state 0 are mostly the same.
class CanonicalStates {
public:
    explicit CanonicalStates(const ExampleAutomaton &automaton);
    ~CanonicalStates();

    CanonicalAnswer reduce_reduce(int state, int token, int first_rule, int second_rule,
                                  int state_limit = 2000);

private:
    struct Expansions;
    const ExpandedState &expand(int lalr_state, const Lr1Items &kernel);

    const ExampleAutomaton &automaton_;
    std::unique_ptr<Expansions> expansions_;
};
