// The conflict summary on stderr and the -v listing.
#pragma once

#include <cstdio>

#include "automaton/lalr.h"
#include "conflicts/resolution.h"
#include "reader/grammar.h"

void report_conflicts(const Grammar &grammar, const LalrTables &tables,
                      const ConflictResults &conflicts);
void write_listing(const Grammar &grammar, const LalrTables &tables,
                   const ConflictResults &conflicts, FILE *out);
