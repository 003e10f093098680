/* The scanner that both parsers of the parser benchmark call for every
   token: yylex returns the kind of the next token of the stream and stores
   its value in yylval and its location in yylloc, as the scanner of any
   generated parser does.  It lives in a translation unit of its own, so
   that neither parser gets it inlined.  The generated parser defines
   yylval and yylloc; its own declarations of them are not included here,
   so the location type is declared with the same layout as the parser's
   default YYLTYPE.  */
#ifndef BENCH_SCANNER_H
#define BENCH_SCANNER_H

struct yyltype
{
  int timestamp;
  int first_line;
  int first_column;
  int last_line;
  int last_column;
  char *text;
};

extern unsigned yylval;
extern struct yyltype yylloc;

int yylex(void);

#endif
