// The last section of the -v listing: what the warnings about the grammar
// and the finished parser say, in full.
#pragma once

#include <cstdio>
#include <vector>

#include "automaton/grammar_checks.h"
#include "reader/grammar.h"
#include "support/count.h"

// Writes, after the states, the cycles, the nonterminals that derive no
// string of tokens, the symbols never reached and the rules never reduced
// (each with its number and text).  Writes nothing when there are none.
void write_findings_section(const Grammar &grammar, const GrammarFindings &findings,
                            const std::vector<count_t> &rules_never_reduced, FILE *out);
