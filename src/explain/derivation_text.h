// Derivation trees of example forms and the lines that show them: the
// plain form with `.` before the conflict token, and the same form with
// brackets around the phrases one action builds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reader/grammar.h"

struct Derivation;
using DerivationPtr = std::shared_ptr<const Derivation>;

// A phrase of a form.  A symbol the form keeps as it is has rule 0 and no
// children; a phrase derived by a rule holds one child per symbol of its
// right-hand side (a nullable symbol that derives nothing is a phrase of
// rule -1 with no children).
struct Derivation {
    int symbol = 0;
    int rule = 0;
    // The phrase of the conflict item the line explains: the phrase
    // reduced, or the phrase whose rule shifts the conflict token.
    bool conflict_item = false;
    std::vector<DerivationPtr> children;
};

DerivationPtr derivation_leaf(int symbol);
DerivationPtr derivation_phrase(int symbol, int rule, std::vector<DerivationPtr> children,
                                bool conflict_item = false);
bool same_derivation(const DerivationPtr &a, const DerivationPtr &b);
// The symbols of the form a phrase stands for.
int derivation_length(const Derivation &phrase);

enum class ExampleAction { shift, reduce };

// A whole example: symbols of the context before and after one derived
// phrase, and where the dot stands.  When the conflict token is the end of
// input, the form ends at the dot and "$" is written after it.
struct ExampleForm {
    std::vector<int> before;
    DerivationPtr phrase;
    std::vector<int> after;
    int dot = 0;  // symbols of the phrase before the dot
    bool end_of_input = false;
};

int form_length(const ExampleForm &form);
std::string plain_form(const Grammar &grammar, const ExampleForm &form);
// Brackets go around the phrases of the action's derivation from its
// conflict item up to the smallest phrase that holds the symbol before the
// dot and the token after it, or with `to_root` up to the whole phrase of
// the form.  Each bracket opens with the name of its phrase's nonterminal:
// "[expr: expr '+' expr .]".  A reduction's dot stands inside the phrase
// it reduces, at its end; a shift's dot stands just before the token.
std::string bracketed_form(const Grammar &grammar, const ExampleForm &form,
                           ExampleAction action, bool to_root = false);
// A rule as "lhs: symbols", or "lhs: /* empty */" for an empty one.
std::string rule_text(const Grammar &grammar, int rule);
