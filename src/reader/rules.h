// The rules section: rules, alternatives, actions (mid-rule actions become
// generated nonterminals with empty rules), %prec, %guard and the few
// declarations allowed between rules.
#pragma once

#include "reader/reader_state.h"

void read_rules(ReaderState &reader);
symbol_entry *make_action_symbol(ReaderState &reader);
void record_rule_line(ReaderState &reader);
