// The tables murla writes for the calculator of the typical run:
//   %token NUM
//   %left '+'
//   %%
//   expr : expr '+' expr | NUM ;
// from yyrline to the purity line.
//
// Derived by hand (the packing walk-through is in
// tests/unit/output_parser_file.cpp): states 0 and 3 share the row
// {NUM: shift 1} at base -2, state 2 {$: 5, '+': 3} sits at base 0, state 5
// {$: 6} at base 2, and the one goto that differs from the default (expr
// from state 3 to 4) at base 3, the first base not yet taken.
#pragma once

namespace test_support {

// The rule texts of the trace, written before yyrline (before yystos in a
// semantic parser).
inline const char *const calculator_trace_table =
    "\n#if defined YYDEBUG && YYDEBUG\n"
    "/* The rules as text, for the trace.  */\n"
    "static const char *const yyrule_text[] = {\n0,\n"
    "\"expr: expr '+' expr\",\n\"expr: NUM\"\n};\n#endif\n";

inline const char *const calculator_tables =
    "\nstatic short yyrline[] = {     0,\n     4,     5\n};\n"
    "\nstatic const char *const yytname[] = {     0,\n"
    "\"error\",\"$illegal.\",\"NUM\",\"'+'\",\"expr\"\n};\n"
    "\nstatic short yyr1[] = {     0,\n     5,     5\n};\n"
    "\nstatic short yyr2[] = {     0,\n     3,     1\n};\n"
    "\nstatic short yydefact[] = {     0,\n     2,     0,     0,     1,     0,     0\n};\n"
    "\nstatic short yydefgoto[] = {     2\n};\n"
    "\nstatic short yypact[] = {    -2,\n-32768,     0,    -2,-32768,     2,-32768\n};\n"
    "\nstatic short yypgoto[] = {     3\n};\n"
    "\n\n#define\tYYLAST\t\t6\n\n"
    "\nstatic short yytable[] = {     5,\n     1,     6,     0,     3,     0,     4\n};\n"
    "\nstatic short yycheck[] = {     0,\n     3,     0,    -1,     4,    -1,     3\n};\n"
    "#define YYPURE 1\n\n";

}  // namespace test_support
