// The table that only the parser's trace reads: each rule as text.
#pragma once

#include <cstdio>

#include "reader/grammar.h"

// "static const char *const yyrule_text[]", element r the text of rule r
// ("expr: expr '+' expr", "list: (empty)"), inside "#if YYDEBUG".  Reads
// rule_lhs, rule_rhs_start, rule_items and symbol_names.
void write_trace_tables(FILE *out, const Grammar &grammar);
