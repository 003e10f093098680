// Whether a reduce/reduce conflict of the LALR automaton comes only from
// merging states: the canonical LR(1) states are built from state 0, each
// beside the LALR state it merges into, until one of them reduces by both
// rules on the token or a limit on their number is reached.
#pragma once

#include "explain/example_automaton.h"

enum class CanonicalAnswer {
    conflict,     // a canonical state reduces by both rules on the token
    no_conflict,  // none does: the conflict comes from merging alone
    too_large,    // the limit was reached before the answer
};

CanonicalAnswer canonical_reduce_reduce(const ExampleAutomaton &automaton, int state, int token,
                                        int first_rule, int second_rule, int state_limit = 2000);
