/* One sum of numbers a line: "1 + 2 + 3" prints 6.  The scanner is in
   scanner.c and takes NUM from the token header. */

%{
#include <stdio.h>

int yylex(void);
void yyerror(const char *message);
%}

%token NUM

%%

lines	: /* empty */
	| lines line
	;

line	: sum '\n'		{ printf("%d\n", $1); }
	| error '\n'
	;

sum	: NUM
	| sum '+' NUM		{ $$ = $1 + $3; }
	;

%%

void yyerror(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  return yyparse();
}
