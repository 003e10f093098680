// Copies actions and guards out of the grammar file into the grammar
// text, translating $$, $n, $<tag> and @n.
#pragma once

#include "reader/reader_state.h"

// After the opening brace of an action: records its text in
// grammar.text.actions.
void copy_action(ReaderState &reader, grammar_node *rule, int offset);
// After %guard: records the guard's text in grammar.text.guards and, when the guard
// ends with an opening brace, copies the action that follows.  A guard
// action is refused when the rule already ended with an action.
void copy_guard(ReaderState &reader, grammar_node *rule, int offset, bool action_pending);
// Type tag of element n of the rule (0: the left-hand side).
const std::string *rhs_value_type(ReaderState &reader, int n, grammar_node *rule);
