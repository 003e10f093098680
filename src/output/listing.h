// The -v listing: the token numbers and every state of the automaton in
// readable form, with the actions the parser tables take.
#pragma once

#include <cstdio>

#include "automaton/lalr.h"
#include "conflicts/resolution.h"
#include "reader/grammar.h"

// Writes the token table and then every state: its kernel items, shifts,
// %nonassoc errors, reductions with their look-ahead tokens, and gotos.
// The default reduction of each state is the one its yydefact entry takes.
// The full listing (given `every_lookahead`, the look-ahead sets made for
// every reduction) also numbers the rules at the top, shows every item of
// each state, its closure, with the look-ahead tokens of each reduction,
// and for each conflict precedence settled the precedences it compared.
void write_listing(const Grammar &grammar, const LalrTables &tables,
                   const ResolvedActions &actions, FILE *out,
                   const LalrTables *every_lookahead = nullptr);
