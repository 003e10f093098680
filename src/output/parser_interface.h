// The parameter lists of the parser's interface, from the grammar's
// %parse-param and %lex-param declarations: yyparse takes the parse
// parameters; yylex the value and location pointers of a pure parser and
// then the lex parameters; yyerror the parse parameters and then the
// message.  Every piece of generated text that declares or calls these
// functions takes its list from here.
#pragma once

#include <string>

#include "reader/grammar.h"

// The parameters of yyparse: "struct ctx *ctx, int n", or "void".
std::string parse_parameters(const Grammar &grammar);
// The same after other parameters: ", struct ctx *ctx, int n", or "".
std::string parse_parameters_after(const Grammar &grammar);
// The names, for a call after other arguments: ", ctx, n", or "".
std::string parse_arguments_after(const Grammar &grammar);
// The parameters of yyerror before the message: "struct ctx *ctx, int n, ",
// or "".
std::string error_parameters_before(const Grammar &grammar);
// The arguments of a call of yyerror before the message: "ctx, n, ", or "".
std::string error_arguments_before(const Grammar &grammar);

// The lex parameters alone ("void" without any), and after the pointers
// of a pure parser (", struct ctx *ctx", or "").
std::string lex_parameters(const Grammar &grammar);
std::string lex_parameters_after(const Grammar &grammar);
// The lex parameters' names alone, and after the pointers.
std::string lex_arguments(const Grammar &grammar);
std::string lex_arguments_after(const Grammar &grammar);
