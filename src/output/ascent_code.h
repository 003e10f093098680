// The direct parser's fast form, recursive ascent: every state a C
// function, which calls the function of the state a shift or a goto
// enters, and returns when a reduction pops it.  The state below a
// reduction's right-hand side is then the function that the returns come
// back to, so its goto is a known jump after a predicted return.  The
// stacks stay the table driver's, in memory as it keeps them, so that
// anything the functions do not handle (an error entry, a full stack,
// YYERROR, the trace) goes back to the table driver at the current state.
//
// The form serves a grammar of few states whose actions can run outside
// yyparse (they name none of its own variables): the actions become
// functions of their own, which both drivers call.
#pragma once

#include "output/table_packing.h"
#include "reader/grammar.h"
#include "support/output_text.h"

// Whether the direct parser of the grammar is written in this form.
bool has_ascent_form(const Grammar &grammar, const ParserTables &tables);

// Writes the action functions, the state functions and their driver,
// before yyparse.
void write_ascent_functions(OutputText &out, const Grammar &grammar, const ParserTables &tables);

// Writes what takes the place of the skeleton's '$': the calls of the
// actions for the table driver's reductions, and the hand-over to the
// state functions after each of them, with the way back.
void write_ascent_code(OutputText &out, const Grammar &grammar);
