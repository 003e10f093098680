/* Statements for fuzz_parser: error rules at several levels, %nonassoc
   comparisons (whose second use in a row is an explicit error entry), a
   dangling else settled by precedence, mid-rule actions with values, and
   actions that use YYACCEPT, YYABORT, YYERROR, yyerrok and yyclearin.

   Every action checks that the three stacks are in step, at least one
   entry deep and within both their current size and YYMAXDEPTH.  Letters
   of the input: i if, e else, w while, p print, x an identifier.  */

%{
#include <stdlib.h>

/* The traced build shows each token's value in the trace.  */
#define YYPRINT(file, token, value) fprintf(file, "%d:%d", token, value)

int yylex(void);
void yyerror(const char *message);

#define CHECK_STACKS()                                                    \
  do                                                                      \
    {                                                                     \
      if (yyssp < yyss || yyssp - yyss >= yystacksize                     \
	  || yystacksize > YYMAXDEPTH || yyvsp - yyvs != yyssp - yyss     \
	  || yylsp - yyls != yyssp - yyss)                                \
	abort();                                                          \
    }                                                                     \
  while (0)
%}

%token NUM ID IF ELSE WHILE PRINT
%right '='
%nonassoc '<' '>'
%left '+' '-'
%left '*' '/'
%right UMINUS
%nonassoc THEN
%nonassoc ELSE

%%

program	: /* empty */			{ CHECK_STACKS(); $$ = 0; }
	| program stmt			{ CHECK_STACKS(); $$ = ($1 + $2) % 1000000; }
	;

stmt	: expr ';'			{ CHECK_STACKS(); $$ = $1; }
	| PRINT { CHECK_STACKS(); $$ = 7; } expr ';'
					{ CHECK_STACKS(); $$ = $2 + $3; }
	| IF '(' expr ')' stmt %prec THEN
					{ CHECK_STACKS(); $$ = $3; }
	| IF '(' expr ')' stmt ELSE stmt
					{ CHECK_STACKS(); $$ = ($3 + $7) % 1000000; }
	| WHILE '(' expr ')' { CHECK_STACKS(); $$ = $3; } stmt
					{ CHECK_STACKS(); $$ = ($5 + $6) % 1000000; }
	| '{' { CHECK_STACKS(); } stmts '}'
					{ CHECK_STACKS(); $$ = $3; }
	| error ';'			{ CHECK_STACKS(); yyerrok; }
	| error '}'			{ CHECK_STACKS(); }
	| '!'				{ CHECK_STACKS(); YYABORT; }
	| '.'				{ CHECK_STACKS(); YYACCEPT; }
	| '?' expr ';'			{ CHECK_STACKS(); if ($2 == 0) YYERROR; }
	| '~' expr ';'			{ CHECK_STACKS(); yyclearin; }
	| ';'				{ CHECK_STACKS(); }
	;

stmts	: /* empty */			{ CHECK_STACKS(); $$ = 0; }
	| stmts stmt			{ CHECK_STACKS(); $$ = ($1 + $2) % 1000000; }
	;

expr	: NUM				{ CHECK_STACKS(); }
	| ID				{ CHECK_STACKS(); $$ = 1; }
	| ID '=' expr			{ CHECK_STACKS(); $$ = $3; }
	| expr '+' expr			{ CHECK_STACKS(); $$ = ($1 + $3) % 1000000; }
	| expr '-' expr			{ CHECK_STACKS(); $$ = ($1 - $3) % 1000000; }
	| expr '*' expr			{ CHECK_STACKS(); $$ = $1 % 1000 * ($3 % 1000); }
	| expr '/' expr			{ CHECK_STACKS(); $$ = $3 ? $1 / $3 : 0; }
	| expr '<' expr			{ CHECK_STACKS(); $$ = $1 < $3; }
	| expr '>' expr			{ CHECK_STACKS(); $$ = $1 > $3; }
	| '-' expr %prec UMINUS		{ CHECK_STACKS(); $$ = -($2 % 1000000); }
	| '(' expr ')'			{ CHECK_STACKS(); $$ = $2; }
	| '(' error ')'			{ CHECK_STACKS(); $$ = 0; }
	| '[' { CHECK_STACKS(); } expr { CHECK_STACKS(); } ']'
					{ CHECK_STACKS(); $$ = $3; }
	;

%%

#include "token_stream.h"

static const struct fuzz_word statement_words[] = {
  { 'i', IF }, { 'e', ELSE }, { 'w', WHILE }, { 'p', PRINT }, { 'x', ID }, { 0, 0 }
};

int
yylex(void)
{
  return fuzz_next_token(NUM, statement_words, &yylval, &yylloc);
}

void
yyerror(const char *message)
{
  (void) message;
}
