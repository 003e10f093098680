/* The token stream that both parsers of the parser benchmark read: an
   array in memory, ended by a token of kind 0 (end of input).  Kinds are
   the scanner numbers of the generated parser (expr.tbh); a NUM carries
   its value, an ID the number of its variable (0 to 25).  */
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

/* Each parser works out one checksum of the values of the statements it
   parses; both must give the same.  They return what yyparse returns.  */
int generated_parse(unsigned *checksum);
int hand_parse(unsigned *checksum);

#ifdef __cplusplus
}
#endif

#endif
