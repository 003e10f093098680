/* The scanner of the fuzzed parsers: it reads its tokens from the bytes
   the fuzzer gives, and the grammar's trailing code wraps it in yylex.
   Each byte stands for a token:

     0xFF and the four bytes after it   that int itself, as yylex returns
                                        it (negative: end of input; any
                                        number the grammar does not know)
     a digit                            the grammar's number token, its
                                        value the digits in a row
     a letter the grammar lists         the token it stands for
     a blank                            nothing
     any other byte                     its character code

   and the end of the bytes is the end of input, wherever it comes.  Each
   token's location is its place among the bytes, on line 1.  */

#include <stddef.h>

static const unsigned char *fuzz_data;
static size_t fuzz_size;
static size_t fuzz_position;

/* A letter of the input and the token it stands for.  */
struct fuzz_word
{
  int letter;
  int token;
};

static int
fuzz_next_token(int number_token, const struct fuzz_word *words, int *value,
		YYLTYPE *location)
{
  int c;
  unsigned raw;
  int k;

  while (fuzz_position < fuzz_size
	 && (fuzz_data[fuzz_position] == ' ' || fuzz_data[fuzz_position] == '\t'))
    fuzz_position++;
  location->first_line = location->last_line = 1;
  location->first_column = (int) fuzz_position;
  location->last_column = (int) fuzz_position;
  *value = 0;
  if (fuzz_position >= fuzz_size)
    return 0;
  c = fuzz_data[fuzz_position++];
  if (c == 0xFF)
    {
      raw = 0;
      for (k = 0; k < 4 && fuzz_position < fuzz_size; k++)
	raw = raw << 8 | fuzz_data[fuzz_position++];
      location->last_column = (int) fuzz_position;
      return (int) raw;
    }
  if (c >= '0' && c <= '9')
    {
      *value = c - '0';
      while (fuzz_position < fuzz_size && fuzz_data[fuzz_position] >= '0'
	     && fuzz_data[fuzz_position] <= '9')
	*value = *value % 100000 * 10 + (fuzz_data[fuzz_position++] - '0');
      location->last_column = (int) fuzz_position;
      return number_token;
    }
  for (k = 0; words[k].letter; k++)
    if (words[k].letter == c)
      return words[k].token;
  return c;
}

#ifdef FUZZ_NUMBER_MEMBER
/* The scanner of a grammar whose one named token is NUM, with its value in
   the member FUZZ_NUMBER_MEMBER of yylval.  */
static const struct fuzz_word fuzz_no_words[] = { { 0, 0 } };

int
yylex(void)
{
  int value;
  int token = fuzz_next_token(NUM, fuzz_no_words, &value, &yylloc);
  yylval.FUZZ_NUMBER_MEMBER = value;
  return token;
}
#endif

/* Parses `data` with this parser; the result of yyparse.  */
int
FUZZ_NAME(run)(const unsigned char *data, size_t size)
{
  fuzz_data = data;
  fuzz_size = size;
  fuzz_position = 0;
#if YYDEBUG
  yydebug = 1;
#endif
  return yyparse();
}
