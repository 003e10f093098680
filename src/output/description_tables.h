// Tables that describe the grammar itself: token translation, right-hand
// sides, accessing symbols, rule lines, symbol names, rule sides.
#pragma once

#include <cstdio>
#include <vector>

#include "reader/grammar.h"
#include "support/count.h"

void write_translation_table(FILE *out, const Grammar &grammar);
void write_rhs_tables(FILE *out, const Grammar &grammar);
// yystos from the accessing symbol of every state.
void write_state_symbols(FILE *out, const std::vector<count_t> &state_symbols);
// yyrline, yytname, yyr1, yyr2.
void write_rule_tables(FILE *out, const Grammar &grammar);
