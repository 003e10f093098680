/* The trailing code of the semantic example under fuzz_parser: its
   scanner over the fuzzer's bytes and the report function of semantic
   parsers.  */
#include "token_stream.h"

static const struct fuzz_word bytes_words[] = { { 0, 0 } };

int
yylex(void)
{
  int value;
  int token = fuzz_next_token(NUM, bytes_words, &value, &yylloc);
  yylval.number = value;
  return token;
}

void
yyreport(const char *message)
{
  (void) message;
}
