/* The scanner that both parsers of the parser benchmark call for every
   token: yylex returns the kind of the next token of the stream and stores
   its value in yylval and its location in yylloc, as the scanner of any
   generated parser does.  It lives in a translation unit of its own, so
   that neither parser gets it inlined.  The generated parser defines
   yylval and yylloc, and its header (expr.tbh, written with -d) declares
   them, as a separate scanner of any grammar takes them.  The grammar
   makes YYSTYPE unsigned in its own declarations, which the header cannot
   see, so that definition comes first here.  */
#ifndef BENCH_SCANNER_H
#define BENCH_SCANNER_H

#ifndef YYSTYPE
#define YYSTYPE unsigned
#endif
#include "expr.tbh"

int yylex(void);

#endif
