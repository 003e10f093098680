// The skeleton in the parser file, with the grammar's text at its marks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "reader/grammar.h"
#include "support/output_text.h"

// What stands at the skeleton's action mark: the action switch of the
// table parser, or the direct parser's code, which holds the actions.
// The same type writes what a parser needs before yyparse.
using ActionsWriter = std::function<void(OutputText &)>;

// Copies the skeleton to `out`.  Its marks:
//   a '$' at the end of a line   the actions, by `write_actions`
//   $name$                       a piece of text made from the grammar (the
//                                parameter lists of parser_interface.h, the
//                                destructor function, the initial action,
//                                and at $parser_support$ what
//                                `write_support` writes);
//                                a mark alone on its line takes its line end
//                                with it
//   lines "$if destructors", "$else" and "$end"
//                                keep the lines between them only for a
//                                grammar with %destructor (or, after $else,
//                                without)
// A grammar without these directives gets the skeleton's other text as it
// stands.
void write_skeleton(OutputText &out, std::string_view skeleton, const Grammar &grammar,
                    const ActionsWriter &write_actions, const ActionsWriter &write_support = {});
