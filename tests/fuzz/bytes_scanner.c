/* The trailing code of the semantic example under fuzz_parser: its
   scanner over the fuzzer's bytes and the report function of semantic
   parsers.  */
#define FUZZ_NUMBER_MEMBER number
#include "token_stream.h"

void
yyreport(const char *message)
{
  (void) message;
}
