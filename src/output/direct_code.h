// The direct parser: the automaton written as C code inside yyparse, in
// place of the action switch.  While no error is being recovered from and
// the trace is off, each state is a label whose code switches on the
// look-ahead and each rule a block that runs its action and finds the goto
// by a switch on the uncovered state.  Anything else (an error entry, a
// full stack, YYERROR, the trace) goes back to the table driver at the
// current state with the stacks as they are, so that recovery, messages
// and the trace are the table parser's own.
#pragma once

#include "output/table_packing.h"
#include "reader/grammar.h"
#include "support/output_text.h"

// Writes what takes the place of the skeleton's '$' in a direct parser:
// the dispatch of the table driver's reductions to the rules' actions, the
// code of every state and rule, and the hand-over from the table driver
// to that code after each reduction.  Reads the packed tables exactly as
// the table driver does, so both make the same moves.
void write_direct_code(OutputText &out, const Grammar &grammar, const ParserTables &tables);

// Writes what the direct code needs before yyparse: for a grammar of many
// states, the function that translates the tokens it reads.
void write_direct_support(OutputText &out, const Grammar &grammar, const ParserTables &tables);
