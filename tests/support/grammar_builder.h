// Builds Grammar tables directly, without the reader, for the tests of the
// phases that come after reading and for the benchmark.  No GoogleTest
// here: the benchmark links it too.
#pragma once

#include <string>
#include <vector>

#include "reader/grammar.h"

namespace test_support {

struct PrecedenceLine {
    Assoc assoc;                       // Assoc::left, Assoc::right, Assoc::nonassoc
    std::vector<std::string> tokens;   // tokens of one %left/%right/%nonassoc line
};

struct GrammarDescription {
    // User tokens in creation order (numbered from 3).
    std::vector<std::string> tokens;
    // Rules as "lhs : sym sym ..." (empty right side allowed, "%prec X" at
    // the end sets the rule's precedence from X).  Every name that is not
    // in `tokens` (and is not "error") is a nonterminal, numbered in order
    // of first appearance as a left-hand side.  The first rule's left-hand
    // side is the start symbol.
    std::vector<std::string> rules;
    // Precedence lines, lowest level first.
    std::vector<PrecedenceLine> precedence;
};

// Fills every table of Grammar the way symbol and rule packing would.
Grammar build_grammar(const GrammarDescription &description);

// The same grammar as grammar file text, from which the reader makes the
// same symbols, rules and precedences: the tokens declared first, in
// order, then one line per precedence level, then the rules.
std::string grammar_text(const GrammarDescription &description);

}  // namespace test_support
