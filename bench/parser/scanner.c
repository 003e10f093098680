/* The scanner of the parser benchmark: it reads the in-memory token
   stream and sets yylval and yylloc as a real scanner would.  */
#include "scanner.h"
#include "stream.h"

const struct bench_token *bench_stream;
static const struct bench_token *next_token;

void scanner_start(void)
{
  next_token = bench_stream;
}

int yylex(void)
{
  const struct bench_token *token = next_token++;
  yylval = token->value;
  yylloc.first_line = yylloc.last_line = token->line;
  yylloc.first_column = token->column;
  yylloc.last_column = token->column + 1;
  return token->kind;
}
