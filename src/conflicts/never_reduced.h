// The rules that the finished parser never reduces: the automaton has a
// state that could reduce by them, but conflict resolution gave every one
// of those reductions to another action.
#pragma once

#include <vector>

#include "automaton/lalr.h"
#include "conflicts/resolution.h"
#include "reader/grammar.h"
#include "support/count.h"

// The rules, ascending, that some state of the automaton reduces by and
// that no state's actions in `actions` reduce by, default reductions
// included.  Rules that no state reduces by at all (those of symbols the
// start symbol never reaches) are not among them: the grammar checks name
// their symbols already.
std::vector<count_t> rules_never_reduced(const Grammar &grammar, const LalrTables &tables,
                                         const ResolvedActions &actions);

// "<file>:<line>: warning: 3 rules never reduced" on standard error, with
// the line of the first of `rules`; nothing when there are none.  With
// `as_errors` the line says "error" in place of "warning".
void report_rules_never_reduced(const Grammar &grammar, const std::vector<count_t> &rules,
                                bool as_errors);
