/* A semantic parser: one number a line, printed when it is at most 9; the
   guard refuses a larger one, which makes it a syntax error. */

%semantic_parser

%{
#include <stdio.h>
%}

%token NUM

%%

lines	: /* empty */
	| lines line
	;

line	: digit '\n'		{ printf("%d\n", $1); }
	| error '\n'
	;

digit	: NUM
	  %guard yyerror = $1 > 9, yymsg = "out of range"
	;

%%

#include <ctype.h>

int yylex(void)
{
  int c = getchar();

  if (c == EOF)
    return 0;
  if (!isdigit(c))
    return c;
  yylval = 0;
  while (isdigit(c))
    {
      yylval = yylval * 10 + (c - '0');
      c = getchar();
    }
  ungetc(c, stdin);
  return NUM;
}

void yyreport(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  return yyparse();
}
