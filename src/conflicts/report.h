// The conflict summary: the conflicts that precedence settled, as lines of
// the listing, and those that remain, counted.
#pragma once

#include <cstdio>

#include "conflicts/resolution.h"
#include "reader/grammar.h"

// With a listing (-v): a line for each conflict that precedence settled,
// then, when conflicts remain, a "State %d contains ..." line for each
// conflicted state.  When conflicts remain, the total line "<grammar file>
// contains ..." on standard error, unless %expect and %expect-rr give the
// number of every kind of conflict that remains.  Nothing else.
void report_conflicts(const Grammar &grammar, const ResolvedActions &actions, FILE *listing);
// Whether the numbers of conflicts that remain are those that %expect and
// %expect-rr give (a kind without its directive may have any number).  For
// each directive whose number differs, the line "\"<grammar file>\", line
// L: expected N shift/reduce conflicts" (or reduce/reduce) on standard
// error.
bool check_expected_conflicts(const Grammar &grammar, const ResolvedActions &actions);
