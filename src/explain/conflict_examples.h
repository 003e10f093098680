// With -e: for every conflict that the summary counts, an input for each
// competing action, or where two actions compete and the grammar is
// ambiguous there, one input parsed both ways, and a verdict.
#pragma once

#include <cstdio>

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "conflicts/resolution.h"
#include "reader/grammar.h"

// The work the search for one input that parses both ways may do for one
// conflict, and for all conflicts of a run together (in the units of
// find_unifying_example: about 1.5 microseconds each).  A conflict may
// always use its equal share of what is left of the run's budget, up to
// the limit for one conflict, so early conflicts cannot starve later ones.
struct ExampleLimits {
    int per_conflict = 4000;
    int per_run = 300000;
};

// A line that counts the blocks by state, then one block for the counted
// conflicts of a state between the same actions, listing their tokens and
// explained on the first, by state and then first token; for a token that
// is both shifted and reduced by two rules or more, the shift/reduce block
// comes before the reduce/reduce one.  Each block ends with its verdict.
// The conflicts are those of the record; the examples walk the automaton
// as it was built, every transition included.
void write_conflict_examples(const Grammar &grammar, const Derivations &derivations,
                             const LalrTables &tables, const ResolvedActions &actions,
                             FILE *out, const ExampleLimits &limits = {});
