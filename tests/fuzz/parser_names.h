/* Included first (-include) in every parser of fuzz_parser.  Each parser
   is compiled with its own FUZZ_PREFIX, and the names that a parser and
   its scanner give the whole program get that prefix, so that several
   parsers link into one program.  */
#define FUZZ_JOIN2(a, b) a##b
#define FUZZ_JOIN(a, b) FUZZ_JOIN2(a, b)
#define FUZZ_NAME(name) FUZZ_JOIN(FUZZ_PREFIX, name)

#define yyparse FUZZ_NAME(parse)
#define yylex FUZZ_NAME(lex)
#define yyerror FUZZ_NAME(error)
#define yyreport FUZZ_NAME(report)
#define yylval FUZZ_NAME(lval)
#define yylloc FUZZ_NAME(lloc)
#define yychar FUZZ_NAME(char)
#define yynerrs FUZZ_NAME(nerrs)
#define yydebug FUZZ_NAME(debug)
