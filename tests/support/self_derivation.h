// Small random grammars in which nonterminals often derive themselves
// (x =>+ x), and a plain fixed-point search that says which ones do: the
// oracle for murla's cycle check, written from the definitions alone.  No
// GoogleTest here.
#pragma once

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/grammar_builder.h"

namespace test_support {

// One to three tokens 'a' 'b' 'c' (character literals, so that a scanner
// returns them as plain characters), one to four nonterminals S A B C with
// S the start symbol and every nonterminal in use given a rule, up to
// eight rules of up to three symbols, empty and unit rules frequent.
GrammarDescription random_cyclic_grammar(std::mt19937 &random);

// The nonterminals that derive the empty string.
std::set<std::string> nullable_nonterminals(const GrammarDescription &description);

// For every nonterminal that derives itself in one step or more, the least
// number of steps: x => ... => x, each step rewriting the one symbol that
// the step before left standing by a rule whose other symbols all derive
// the empty string.  Nonterminals that do not derive themselves are
// absent.
std::map<std::string, int> self_derivation_lengths(const GrammarDescription &description);

// True when some nonterminal of a grammar written in characters derives
// itself: each key of `rules` is a nonterminal, each string one of its
// alternatives, a symbol to a character; a character that is no key is a
// token.
bool has_self_derivation(const std::map<char, std::vector<std::string>> &rules);

// The rules as one line, for test messages.
std::string describe_rules(const GrammarDescription &description);

}  // namespace test_support
