// What the grammar alone tells about its parser before the automaton is
// built: nonterminals that derive themselves (the parser may loop on
// them), nonterminals that derive no string of tokens, and symbols the
// start symbol never reaches.
#pragma once

#include <string>
#include <vector>

#include "automaton/derivations.h"
#include "reader/grammar.h"
#include "support/count.h"

struct GrammarFindings {
    // A nonterminal x with x =>+ x, and the rules of one shortest such
    // derivation in the order they are applied: the first is a rule of x,
    // each next one a rule of the symbol that the one before leaves
    // standing between symbols that derive the empty string, and the last
    // leaves x itself.  Of several shortest ones, the first that a
    // breadth-first search from x meets, trying each nonterminal's rules
    // in increasing order and a rule's symbols from left to right.
    struct Cycle {
        count_t nonterminal;
        std::vector<count_t> rules;
    };
    // Every nonterminal that derives itself, once, by symbol number.
    std::vector<Cycle> cycles;
    // The nonterminals that derive no string of tokens (those without any
    // rule included), by symbol number.
    std::vector<count_t> unproductive;
    // The symbols that no derivation from the start symbol contains, by
    // symbol number: nonterminals, and tokens that appear in rules, but
    // only in rules the start symbol never reaches.  A token that appears
    // in no rule at all is left out (it may be declared for the scanner
    // or only for %prec), and so are the symbols of mid-rule actions
    // (their rule's nonterminal is named instead).
    std::vector<count_t> unreachable;

    bool empty() const { return cycles.empty() && unproductive.empty() && unreachable.empty(); }
};

// Reads the grammar and the rule lists and nullable flags of `derivations`
// (set_derivations and set_nullable done).
GrammarFindings check_grammar(const Grammar &grammar, const Derivations &derivations);

// One line on standard error for each cycle, then one that counts and
// names the unproductive nonterminals and one for the unreachable symbols,
// each through grammar_warning with the line of the grammar it concerns.
// With `as_errors` each line says "error" where it would say "warning".
void report_grammar_findings(const Grammar &grammar, const GrammarFindings &findings,
                             bool as_errors);

// The rules of a cycle as its messages show them: "3, 4, 5".  A long
// cycle shows its first cycle_rules_shown rules and then how many more
// there are ("1, 2, ..., 10 and 2990 more"), so that a grammar with a long
// chain of nonterminals that derive each other gets lines of a bounded
// length rather than text that grows with the square of the chain.
constexpr size_t cycle_rules_shown = 10;
std::string cycle_rules_text(const std::vector<count_t> &rules);
