/* The trailing code of the calculator under fuzz_parser: its scanner over
   the fuzzer's bytes, and the reports the grammar's actions make.  */
#define FUZZ_NUMBER_MEMBER value
#include "token_stream.h"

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
