/* A hand-written parser of the benchmark language (expr.y): recursive
   descent for the statements, precedence climbing for the expressions.
   It computes the same values and the same checksum as the actions of
   the generated parser, reading the same token stream.

   As it is, it gets every token from the scanner yylex, as the generated
   parser does, and keeps the token's kind, value and location (it makes
   no locations of its phrases).  hand_parser_direct.c builds it a second
   time with HAND_PARSER_DIRECT defined: then it reads the token array
   itself, without a scanner, and its parse function is hand_parse_direct.
   Either way the parser below sees the look-ahead through `token', a
   pointer to the kind and the value, and moves on with advance().  */
#include <setjmp.h>
#include <stdio.h>

#include "scanner.h"
#include "stream.h"

#ifdef HAND_PARSER_DIRECT

#define HAND_PARSE hand_parse_direct

static const struct bench_token *token;	/* the look-ahead, in the array */

static void start(void)
{
  token = bench_stream;
}

static void advance(void)
{
  token++;
}

static int token_line(void)
{
  return token->line;
}

#else

#include "scanner.h"

#define HAND_PARSE hand_parse

/* What the scanner returned for the look-ahead.  */
struct lookahead
{
  int kind;
  unsigned value;
  struct yyltype location;
};

static struct lookahead current;
static struct lookahead *const token = &current;

static void advance(void)
{
  current.kind = yylex();
  current.value = yylval;
  current.location = yylloc;
}

static void start(void)
{
  scanner_start();
  advance();
}

static int token_line(void)
{
  return current.location.first_line;
}

#endif

static unsigned variables[26];
static unsigned checksum;
static jmp_buf failed;

static void expect(int kind)
{
  if (token->kind != kind)
    longjmp(failed, 1);
  advance();
}

/* The binding strength of a binary operator, 0 for any other token.  */
static int precedence(int kind)
{
  switch (kind)
    {
    case '<':
      return 1;
    case '+':
    case '-':
      return 2;
    case '*':
      return 3;
    default:
      return 0;
    }
}

static unsigned expression(int lowest);

static unsigned operand(void)
{
  unsigned value;
  switch (token->kind)
    {
    case NUM:
      value = token->value;
      advance();
      return value;
    case ID:
      value = variables[token->value];
      advance();
      return value;
    case '-':
      advance();
      return -operand();
    case '(':
      advance();
      value = expression(1);
      expect(')');
      return value;
    default:
      longjmp(failed, 1);
    }
}

/* An expression whose operators bind at least as strongly as `lowest'.
   All operators are left-associative.  */
static unsigned expression(int lowest)
{
  unsigned left = operand();
  for (;;)
    {
      int kind = token->kind;
      int strength = precedence(kind);
      unsigned right;
      if (strength < lowest)
	return left;
      advance();
      right = expression(strength + 1);
      switch (kind)
	{
	case '<':
	  left = left < right;
	  break;
	case '+':
	  left = left + right;
	  break;
	case '-':
	  left = left - right;
	  break;
	default:
	  left = left * right;
	  break;
	}
    }
}

static void statement(void)
{
  unsigned value;
  unsigned variable;
  switch (token->kind)
    {
    case ID:
      variable = token->value;
      advance();
      expect('=');
      value = expression(1);
      expect(';');
      variables[variable] = value;
      checksum += value;
      return;
    case PRINT:
      advance();
      value = expression(1);
      expect(';');
      checksum += 3 * value;
      return;
    case '{':
      advance();
      while (token->kind != '}')
	statement();
      advance();
      return;
    case IF:
    case WHILE:
      {
	int factor = token->kind == IF ? 5 : 7;
	advance();
	expect('(');
	value = expression(1);
	expect(')');
	statement();
	checksum += factor * value;
	return;
      }
    default:
      longjmp(failed, 1);
    }
}

int HAND_PARSE(unsigned *sum)
{
  int k;
  for (k = 0; k < 26; k++)
    variables[k] = 0;
  checksum = 0;
  start();
  if (setjmp(failed))
    {
      fprintf(stderr, "hand-written parser: syntax error at line %d\n", token_line());
      return 1;
    }
  while (token->kind > 0)
    statement();
  *sum = checksum;
  return 0;
}
