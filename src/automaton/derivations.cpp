// PLACEHOLDER: replaced by the automaton.
#include "automaton/derivations.h"
Derivations set_derivations(const Grammar &) { return Derivations{}; }
void set_nullable(const Grammar &, Derivations &) {}
