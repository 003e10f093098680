// PLACEHOLDER: replaced by the parser file assembly.
#include "output/parser_file.h"
void write_parser_file(Grammar &, Lr0Automaton &, LalrTables &, ConflictResults &) {}
