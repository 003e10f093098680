/* The token stream that the parsers of the parser benchmark read: an
   array in memory, ended by a token of kind 0 (end of input).  Kinds are
   the scanner numbers of the generated parser (expr.tbh); a NUM carries
   its value, an ID the number of its variable (0 to 25).  The generated
   parser and one build of the hand-written parser get the tokens through
   the scanner yylex (scanner.h); another build of the hand-written parser
   reads the array directly.  */
#ifndef BENCH_STREAM_H
#define BENCH_STREAM_H

#ifdef __cplusplus
extern "C" {
#endif

struct bench_token
{
  int kind;
  unsigned value;
  int line;
  int column;
};

extern const struct bench_token *bench_stream;

/* Makes the scanner start again at the first token of bench_stream.  */
void scanner_start(void);

/* Each parser works out one checksum of the values of the statements it
   parses; all must give the same.  They return what yyparse returns.
   hand_parse calls the scanner, hand_parse_direct reads the array.  */
int generated_parse(unsigned *checksum);
int hand_parse(unsigned *checksum);
int hand_parse_direct(unsigned *checksum);

#ifdef __cplusplus
}
#endif

#endif
