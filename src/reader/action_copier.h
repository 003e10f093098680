// Copies actions and guards out of the grammar file as case arms of the
// parser's action and guard switches, translating $$, $n, $<tag> and @n.
#pragma once

#include "reader/reader_state.h"

// The framing text of the action stream (and, in semantic-parser mode, of
// the guard function): the prologue before the rules section, the epilogue
// after it.
void write_action_prologue(ReaderState &reader);
void write_action_epilogue(ReaderState &reader);

// After the opening brace of an action: writes its arm to action_output.
void copy_action(ReaderState &reader, grammar_node *rule, int offset);
// After %guard: writes the guard's arm to guard_output and, when the guard
// ends with an opening brace, copies the action that follows.  A guard
// action is refused when the rule already ended with an action.
void copy_guard(ReaderState &reader, grammar_node *rule, int offset, bool action_pending);
// Type tag of element n of the rule (0: the left-hand side).
const std::string *rhs_value_type(ReaderState &reader, int n, grammar_node *rule);
