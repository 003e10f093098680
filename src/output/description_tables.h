// Tables that describe the grammar itself: token translation, right-hand
// sides, accessing symbols, rule lines, symbol names, rule sides.
#pragma once

#include <cstdio>

#include "automaton/lalr.h"
#include "reader/grammar.h"

void write_translation_table(FILE *out, const Grammar &grammar);
void write_rhs_tables(FILE *out, const Grammar &grammar);
void write_state_symbols(FILE *out, const LalrTables &tables, int state_count);
// yyrline, yytname, yyr1, yyr2; releases rule_lhs and rule_rhs_start.
void write_rule_tables(FILE *out, Grammar &grammar);
