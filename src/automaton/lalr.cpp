// PLACEHOLDER: replaced by the automaton.
#include "automaton/lalr.h"
LalrTables build_lalr_lookaheads(const Grammar &, const Derivations &, Lr0Automaton &) { return LalrTables{}; }
int16_t map_goto(const Grammar &, const LalrTables &, int, int) { return 0; }
