/* The language of the parser benchmark: statements (assignments, prints,
   blocks, if and while) over integer expressions with the usual
   precedence.  The actions compute every value and fold the statements
   into a checksum, the same one the hand-written parser computes; nothing
   runs the if and while statements.  The scanner yylex, in scanner.c,
   reads the in-memory stream and sets yylval and yylloc as a real scanner
   would.  */

%{
#include "stream.h"

#define YYSTYPE unsigned

int yylex(void);
void yyerror(const char *message);

static unsigned variables[26];
static unsigned checksum;
%}

%token NUM ID PRINT IF WHILE
%left '<'
%left '+' '-'
%left '*'
%left UMINUS

%%

program	: statements
	;

statements
	: /* empty */
	| statements statement
	;

statement
	: ID '=' expr ';'		{ variables[$1] = $3; checksum += $3; }
	| PRINT expr ';'		{ checksum += 3 * $2; }
	| '{' statements '}'
	| IF '(' expr ')' statement	{ checksum += 5 * $3; }
	| WHILE '(' expr ')' statement	{ checksum += 7 * $3; }
	;

expr	: expr '+' expr			{ $$ = $1 + $3; }
	| expr '-' expr			{ $$ = $1 - $3; }
	| expr '*' expr			{ $$ = $1 * $3; }
	| expr '<' expr			{ $$ = $1 < $3; }
	| '-' expr %prec UMINUS		{ $$ = -$2; }
	| '(' expr ')'			{ $$ = $2; }
	| NUM
	| ID				{ $$ = variables[$1]; }
	;

%%

#include <stdio.h>

void yyerror(const char *message)
{
  fprintf(stderr, "generated parser: %s at line %d\n", message, yylloc.first_line);
}

int generated_parse(unsigned *sum)
{
  int result;
  int k;
  for (k = 0; k < 26; k++)
    variables[k] = 0;
  checksum = 0;
  scanner_start();
  result = yyparse();
  *sum = checksum;
  return result;
}
