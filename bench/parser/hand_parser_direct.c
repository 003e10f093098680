/* The hand-written parser once more, reading the token array directly
   instead of calling the scanner: the figure of a parser that gets its
   tokens for free.  */
#define HAND_PARSER_DIRECT 1
#include "hand_parser.c"
