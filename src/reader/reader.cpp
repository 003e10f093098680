// PLACEHOLDER: replaced by the grammar reader.
#include "reader/grammar.h"
Grammar read_grammar() { return Grammar{}; }
