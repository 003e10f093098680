// Assembly of the parser file in table_output.
#pragma once

#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/resolution.h"
#include "reader/grammar.h"

// Framing text of the action stream (and of the guard function in
// semantic-parser mode); called by the reader around the rules section.
void write_action_prologue(const Grammar &grammar);
void write_action_epilogue(const Grammar &grammar);

// Appends everything after the token definitions to table_output.  Releases
// the tables it has finished with, as it goes.
void write_parser_file(Grammar &grammar, Lr0Automaton &automaton, LalrTables &tables,
                       ConflictResults &conflicts);
