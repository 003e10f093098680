/*
 * Runs the phases from grammar tables to conflict resolution in order, each using what the ones
 * before it left in the members.
 */
#include "support/resolved_grammar.h"

namespace test_support {

ResolvedGrammar::ResolvedGrammar(const GrammarDescription &description)
    : grammar(build_grammar(description)), derivations(set_derivations(grammar)) {
    set_nullable(grammar, derivations);
    automaton = build_lr0_states(grammar, derivations);
    tables = build_lalr_lookaheads(grammar, derivations, automaton);
    actions = resolve_conflicts(grammar, tables);
}

}  // namespace test_support
