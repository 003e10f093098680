// The token numbers as #define lines: in the parser file, and in the
// header of -d.
#pragma once

#include <cstdio>

#include "output/output_settings.h"
#include "reader/grammar.h"

// "#define\t<name>\t<number>" for every token a C name can stand for (not
// "error", a character literal or a name with a '.'), the number yylex
// returns for it; in semantic-parser mode also "#define\tT<name>\t<internal
// number>".  Then an empty line.
void write_token_defines(FILE *out, const Grammar &grammar);
// The -d header: the renaming of -p, the token defines, in semantic-parser
// mode "#define\tNT<name>\t<number>" for every nonterminal the grammar
// names, and the declarations a separate scanner needs.
void write_header(FILE *out, const Grammar &grammar, const OutputSettings &settings);
