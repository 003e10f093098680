// The rules section: rules, alternatives, actions (mid-rule actions become
// generated nonterminals with empty rules), %prec, %guard and the few
// declarations allowed between rules.
#pragma once

#include <cstdint>

#include "reader/reader_state.h"

void read_rules();
symbol_entry *make_action_symbol();
void record_rule_line();
int read_rules_type();
