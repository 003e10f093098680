/* A semantic parser with a guard.  Each line is a comma-separated list of
   bytes; the guard of the rule for a byte refuses numbers above 255, which
   makes that a syntax error: the line is reported and skipped.

   Build:  murla bytes.y      (writes bytes.tbc, bytes.sth and bytes.gdc)
           cc -std=c89 -x c bytes.tbc -x c bytes.gdc -o bytes
   Run:    ./bytes [file]     (standard input without a file) */

%semantic_parser

%{
#include <stdio.h>
%}

%union {
  int number;
}

%token <number> NUM
%type <number> byte list lines

%%

lines	: /* empty */		{ $$ = 0; }
	| lines line		{ $$ = $1 + 1; }
	;

line	: list '\n'		{ printf("sum %d\n", $1); }
	| error '\n'
	;

list	: byte
	| list ',' byte		{ $$ = $1 + $3; }
	;

byte	: NUM
	  %guard yyerror = $1 > 255, yymsg = "byte out of range"
		{ printf("byte %d\n", $1); $$ = $1; }
	;

%%

#include <ctype.h>

static FILE *input_file;
static int line = 1;

int yylex(void)
{
  int c;

  do
    c = getc(input_file);
  while (c == ' ' || c == '\t');
  yylloc.first_line = yylloc.last_line = line;
  if (c == EOF)
    return 0;
  if (c == '\n')
    line++;
  if (isdigit(c))
    {
      yylval.number = 0;
      while (isdigit(c))
	{
	  yylval.number = yylval.number * 10 + (c - '0');
	  c = getc(input_file);
	}
      ungetc(c, input_file);
      return NUM;
    }
  return c;
}

/* Syntax errors and refused reductions are reported here. */
void yyreport(const char *message)
{
  printf("line %d: %s\n", yylloc.first_line, message);
}

int main(int argc, char **argv)
{
  input_file = stdin;
  if (argc > 1 && !(input_file = fopen(argv[1], "r")))
    {
      perror(argv[1]);
      return 2;
    }
  return yyparse();
}
