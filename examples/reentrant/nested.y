/* Two parsers at once.  Each input is a list of numbers to add up; @k in
   an input stands for the sum of input k, which is parsed right there by
   a second call of yyparse while the first one waits with its look-ahead
   token in hand.  With %pure_parser each call keeps its own look-ahead,
   value and location, so the outer parse goes on unharmed.

   Build:  murla nested.y && cc -x c nested.tbc -o nested
   Run:    ./nested "1 2 @2 3" "10 20"      (prints the sum of input 1) */

%pure_parser

%{
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

/* An input being read: its text, the position of the next character, and
   whether a parse of it is under way. */
struct input
{
  const char *text;
  int position;
  int active;
};

static struct input *inputs;
static int input_count;
static int current;		/* the input being parsed, from 1 */
static int depth;		/* parses under way */
static int last_sum;

static int parse_input(int number);
void yyerror(const char *message);
%}

%token NUM REF

%%

total	: list		{ last_sum = $1;
			  printf("%*sinput %d: sum %d\n", 2 * depth, "", current, $1); }
	;

list	: item
	| list item	{ $$ = $1 + $2; }
	;

item	: NUM		{ printf("%*sinput %d: %d\n", 2 * depth, "", current, $1); }
	| REF		{ if (parse_input($1) != 0)
			    YYABORT;
			  $$ = last_sum; }
	| REF '*' NUM	{ if (parse_input($1) != 0)
			    YYABORT;
			  $$ = last_sum * $3; }
	;

%%

/* NUM is a number, REF an at sign and an input number; any other character
   but a blank stands for itself. */
int yylex(YYSTYPE *value, YYLTYPE *where)
{
  struct input *in = &inputs[current - 1];
  int c;

  while (in->text[in->position] == ' ')
    in->position++;
  where->first_line = where->last_line = 1;
  where->first_column = where->last_column = in->position + 1;
  c = (unsigned char) in->text[in->position];
  if (c == 0)
    return 0;
  if (isdigit(c) || (c == '@' && isdigit((unsigned char) in->text[in->position + 1])))
    {
      int token = c == '@' ? REF : NUM;
      char *end;
      if (c == '@')
	in->position++;
      *value = (int) strtol(in->text + in->position, &end, 10);
      in->position = (int) (end - in->text);
      where->last_column = in->position;
      return token;
    }
  in->position++;
  return c;
}

void yyerror(const char *message)
{
  printf("%*sinput %d: %s\n", 2 * depth, "", current, message);
}

/* Parses input `number` from its start; returns what yyparse returns. */
static int parse_input(int number)
{
  int outer = current;
  int result;

  if (number < 1 || number > input_count || inputs[number - 1].active)
    {
      yyerror("no such input, or one already being read");
      return 1;
    }
  current = number;
  inputs[number - 1].position = 0;
  inputs[number - 1].active = 1;
  depth++;
  result = yyparse();
  depth--;
  inputs[number - 1].active = 0;
  current = outer;
  return result;
}

int main(int argc, char **argv)
{
  static const char *const samples[] = { "1 2 @2 3", "10 20" };
  int k;

  input_count = argc > 1 ? argc - 1 : 2;
  inputs = (struct input *) calloc((size_t) input_count, sizeof *inputs);
  if (!inputs)
    return 2;
  for (k = 0; k < input_count; k++)
    inputs[k].text = argc > 1 ? argv[k + 1] : samples[k];
  depth = -1;
  return parse_input(1);
}
