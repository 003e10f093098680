// The generated text of the directives that add code to the parser: the
// %code blocks, the destructor function of %destructor and the
// %initial-action, each after a #line to the grammar and followed by a
// #line back to the generated file.
#pragma once

#include "reader/grammar.h"
#include "support/output_text.h"

bool has_destructors(const Grammar &grammar);

// The %code blocks of one place, in the grammar's order.
void write_code_blocks(OutputText &out, const Grammar &grammar, CodePlace place);
// The header's blocks: %code requires before its definitions, %code
// provides after them.
void write_header_code_requires(OutputText &out, const Grammar &grammar);
void write_header_code_provides(OutputText &out, const Grammar &grammar);

// yydestruct(why, symbol, value, location, parse parameters...): one case
// for each symbol a %destructor serves, which shows the call under the
// trace and runs the code with $$ and @$ naming the value and location.
// Nothing for a grammar without %destructor.
void write_destructor_function(OutputText &out, const Grammar &grammar);
// The %initial-action code as a block of yyparse, nothing without one.
void write_initial_action(OutputText &out, const Grammar &grammar);
