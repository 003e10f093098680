// The renaming of the parser's external names under -p.
#pragma once

#include <cstdio>
#include <string>

// With a prefix other than "yy", one "#define\tyy<name>\t<prefix><name>" for
// each name the parser (and in semantic-parser mode its guard file)
// defines with external linkage or calls in code of the grammar's:
// yyparse, yylex, yyerror, yylval, yychar, yynerrs, yydebug, yylloc, and
// in semantic-parser mode yyval, yycost, yymsg, yyguard and yyreport.
// The grammar's own code, the driver and a scanner that includes the
// header go on naming them yy...; the object files define the prefixed
// names only.  With "yy" nothing is written.
void write_symbol_prefix_defines(FILE *out, const std::string &prefix, bool semantic);
