// PLACEHOLDER: replaced by the automaton.
#include "automaton/lr0_states.h"
Lr0Automaton build_lr0_states(const Grammar &, const Derivations &) { return Lr0Automaton{}; }
