/* A hand-written parser of the benchmark language (expr.y): recursive
   descent for the statements, precedence climbing for the expressions.
   It computes the same values and the same checksum as the actions of
   the generated parser, reading the same token stream; it keeps no
   locations.  */
#include <setjmp.h>

#include "expr.tbh"
#include "stream.h"

static const struct bench_token *token;	/* the look-ahead */
static unsigned variables[26];
static unsigned checksum;
static jmp_buf failed;

static void expect(int kind)
{
  if (token->kind != kind)
    longjmp(failed, 1);
  token++;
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
      token++;
      return value;
    case ID:
      value = variables[token->value];
      token++;
      return value;
    case '-':
      token++;
      return -operand();
    case '(':
      token++;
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
      token++;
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
      token++;
      expect('=');
      value = expression(1);
      expect(';');
      variables[variable] = value;
      checksum += value;
      return;
    case PRINT:
      token++;
      value = expression(1);
      expect(';');
      checksum += 3 * value;
      return;
    case '{':
      token++;
      while (token->kind != '}')
	statement();
      token++;
      return;
    case IF:
    case WHILE:
      {
	int factor = token->kind == IF ? 5 : 7;
	token++;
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

int hand_parse(unsigned *sum)
{
  int k;
  for (k = 0; k < 26; k++)
    variables[k] = 0;
  checksum = 0;
  token = bench_stream;
  if (setjmp(failed))
    return 1;
  while (token->kind > 0)
    statement();
  *sum = checksum;
  return 0;
}
