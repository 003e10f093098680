// The conflict summary: the conflicts that precedence settled, as lines of
// the listing, and those that remain, counted.
#pragma once

#include <cstdio>

#include "conflicts/resolution.h"
#include "reader/grammar.h"

// With a listing (-v): a line for each conflict that precedence settled,
// then, when conflicts remain, a "State %d contains ..." line for each
// conflicted state.  When conflicts remain, the total line "<grammar file>
// contains ..." on standard error.  Nothing else.
void report_conflicts(const Grammar &grammar, const ResolvedActions &actions, FILE *listing);
