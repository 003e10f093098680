/* The scanner of sum.y: numbers, and every other character as itself. */
#include <ctype.h>
#include <stdio.h>

#include "sum.h"

extern int yylval;
int yylex(void);

int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ');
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
