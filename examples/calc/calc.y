/* A desk calculator: one expression per line, the four operations with the
   usual precedence, unary minus and parentheses.  A line with an error is
   reported with its position and skipped; the next line is read as usual.

   Build:  murla calc.y && cc -x c calc.tbc -o calc
   Run:    ./calc [file]        (standard input without a file) */

%{
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

int yylex(void);
void yyerror(const char *message);
static void report_at(int line, int column, const char *message);
%}

%union {
  double value;
}

%token <value> NUM
%type <value> expr

%left '+' '-'
%left '*' '/'
%left UMINUS

%%

input	: /* empty */
	| input line
	;

line	: '\n'
	| expr '\n'	{ printf("%g\n", $1); }
	| error '\n'	{ yyerrok; }
	;

expr	: NUM
	| expr '+' expr	{ $$ = $1 + $3; }
	| expr '-' expr	{ $$ = $1 - $3; }
	| expr '*' expr	{ $$ = $1 * $3; }
	| expr '/' expr
		{
		  if ($3 == 0)
		    {
		      /* Drop the rest of the line as a syntax error would. */
		      report_at(@3.first_line, @3.first_column, "division by zero");
		      YYERROR;
		    }
		  $$ = $1 / $3;
		}
	| '-' expr %prec UMINUS	{ $$ = -$2; }
	| '(' expr ')'	{ $$ = $2; }
	;

%%

static FILE *input_file;

/* Where the next character stands, and where the last one read stood. */
static int next_line = 1, next_column = 1;
static int char_line = 1, char_column = 1;

static int read_char(void)
{
  int c = getc(input_file);
  char_line = next_line;
  char_column = next_column;
  if (c == '\n')
    {
      next_line++;
      next_column = 1;
    }
  else if (c != EOF)
    next_column++;
  return c;
}

static void unread_char(int c)
{
  if (c != EOF)
    ungetc(c, input_file);
  next_line = char_line;
  next_column = char_column;
}

/* Numbers are NUM tokens, every other character but blanks stands for
   itself; yylloc gets the first and last character of the token. */
int yylex(void)
{
  int c;

  do
    c = read_char();
  while (c == ' ' || c == '\t');
  yylloc.first_line = yylloc.last_line = char_line;
  yylloc.first_column = yylloc.last_column = char_column;
  if (c == EOF)
    return 0;
  if (isdigit(c) || c == '.')
    {
      char text[64];
      size_t length = 0;
      while (isdigit(c) || c == '.')
	{
	  if (length < sizeof text - 1)
	    text[length++] = (char) c;
	  yylloc.last_line = char_line;
	  yylloc.last_column = char_column;
	  c = read_char();
	}
      unread_char(c);
      text[length] = 0;
      yylval.value = strtod(text, NULL);
      return NUM;
    }
  return c;
}

static void report_at(int line, int column, const char *message)
{
  fflush(stdout);
  fprintf(stderr, "line %d, column %d: %s\n", line, column, message);
}

/* Syntax errors are reported at the token that could not be used. */
void yyerror(const char *message)
{
  report_at(yylloc.first_line, yylloc.first_column, message);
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
