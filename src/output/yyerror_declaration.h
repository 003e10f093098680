// The declaration of yyerror that the driver's calls need, when the
// grammar leaves it out.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "reader/grammar.h"

// Before the driver of a normal or pure parser whose declarations text
// does not name yyerror: when the trailing code defines yyerror, that
// definition's head as a declaration (its storage class, result and
// parameters as written, "static int yyerror(const char *s);"); otherwise
// "void yyerror(<default parameters>);" for the dialects that reject a
// call without a declaration (C99 and later, and C++) only, since a C89
// program may declare yyerror its own way in a file that then includes
// the parser.  Nothing for a semantic parser, whose messages go to
// yyreport, which the driver declares.
void write_yyerror_declaration(FILE *out, const Grammar &grammar);

// The parameters of the declaration made when the grammar gives none:
// the message.
std::string default_yyerror_parameters(const Grammar &grammar);

// The declaration made from the first definition of yyerror in `code`,
// or nothing when `code` defines none.  A prototype definition gives its
// head ("void yyerror(const char *s);"); an old-style one, whose
// parameters are declared after the list, a declaration without a
// prototype ("int yyerror();").  White space in the head becomes single
// blanks.
std::optional<std::string> yyerror_declaration_from(std::string_view code);
