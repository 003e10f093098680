// The grammar's C text in the generated files, each piece in the frame
// murla writes around it: the declarations text with the default
// definitions, the action switch, the guard function and the trailing
// code.  Where murla's own text follows copied grammar text, a #line names
// the generated file and its next line again.
#pragma once

#include <cstdio>
#include <string>

#include "reader/grammar.h"
#include "support/output_text.h"

// The default YYLTYPE, guarded: defined unless YYLTYPE is.  With `direct`
// it also defines YYDIRECT_DEFAULT_LTYPE, by which the direct parser knows
// the type's fields.
void write_default_location_type(FILE *out, bool direct = false);
// The default YYLTYPE and the plain YYACCEPT, YYABORT and YYERROR.
void write_default_definitions(FILE *out, bool direct = false);
// What a scanner in a file of its own needs besides the token numbers, for
// the -d header: YYSTYPE (the %union's typedef, guarded as the parser's
// own, or the default), the default YYLTYPE, and unless the parser is
// pure "extern YYSTYPE yylval;" and "extern YYLTYPE yylloc;".  Each
// definition is guarded as the parser's own is, so that a file may
// include the header twice, or with the grammar's declarations, and the
// parser may include it.
void write_scanner_declarations(FILE *out, const Grammar &grammar);
// The YYSTYPE of a grammar without a %union.
void write_default_value_type(FILE *out);
// Every %{ %} block and the %union, each after a #line to it, with the
// default definitions after those of the declarations section: the text
// that opens the parser file, or the .sth file of a semantic parser.  Of
// a grammar whose reading ended early, the text as far as it was read.
void write_declarations_text(OutputText &out, const Grammar &grammar, bool direct = false);
// One case arm of an action or guard switch.
void write_case_arm(OutputText &out, const RuleCode &code, const char *grammar_file_name);
// The heads of the semantic parser's yyaction and yyguard functions, which
// include the .sth file, through the opening of their switch.
void write_action_function_head(FILE *out, const std::string &attrs_file_name);
void write_guard_function_head(FILE *out, const std::string &attrs_file_name);
// The switch over the rule numbers (in semantic-parser mode inside the
// yyaction function), its arms and its end.  This is what takes the place
// of each '$' in the skeleton.
void write_action_switch(OutputText &out, const Grammar &grammar,
                         const std::string &attrs_file_name);
// The .gdc file of a semantic parser: yyguard, which includes the .sth
// file, and its switch with one arm per guard.  Of a grammar whose
// reading ended early, the text as far as it was read.
void write_guard_function(OutputText &out, const Grammar &grammar,
                          const std::string &attrs_file_name);
// The rest of the grammar file, after a #line that names where it starts.
void write_trailing_code(OutputText &out, const Grammar &grammar);
