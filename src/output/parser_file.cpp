// PLACEHOLDER: replaced by the parser file assembly.
#include "output/parser_file.h"
void write_action_prologue(const Grammar &) {}
void write_action_epilogue(const Grammar &) {}
void write_parser_file(Grammar &, Lr0Automaton &, LalrTables &, ConflictResults &) {}
