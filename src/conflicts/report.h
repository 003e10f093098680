// The conflict summary: the conflicts left after resolution, counted.
#pragma once

#include <cstdio>

#include "automaton/lalr.h"
#include "conflicts/resolution.h"
#include "reader/grammar.h"

// When conflicts remain: with a listing (-v), a "State %d contains ..."
// line for each conflicted state to it; then the total line,
// "<grammar file> contains ...", on standard error.  Nothing otherwise.
void report_conflicts(const Grammar &grammar, const LalrTables &tables,
                      const ConflictResults &conflicts, FILE *listing);
