/* The trailing code of the calculator under fuzz_parser: its scanner over
   the fuzzer's bytes, and the reports the grammar's actions make.  */
#include "token_stream.h"

static const struct fuzz_word calc_words[] = { { 0, 0 } };

int
yylex(void)
{
  int value;
  int token = fuzz_next_token(NUM, calc_words, &value, &yylloc);
  yylval.value = value;
  return token;
}

void
yyerror(const char *message)
{
  (void) message;
}

static void
report_at(int line, int column, const char *message)
{
  (void) line;
  (void) column;
  (void) message;
}
