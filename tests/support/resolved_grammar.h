// The phases of a run from the grammar tables to conflict resolution, in
// memory, for the tests and benchmarks of what comes after them.
#pragma once

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/resolution.h"
#include "reader/grammar.h"
#include "support/grammar_builder.h"

namespace test_support {

// The per-state tables point into the automaton, so the whole is made in
// place and never copied.
struct ResolvedGrammar {
    explicit ResolvedGrammar(const GrammarDescription &description);
    ResolvedGrammar(const ResolvedGrammar &) = delete;
    ResolvedGrammar &operator=(const ResolvedGrammar &) = delete;

    Grammar grammar;
    Derivations derivations;
    Lr0Automaton automaton;
    LalrTables tables;
    ResolvedActions actions;
};

}  // namespace test_support
