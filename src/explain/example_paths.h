// Paths of items from the start of input to a conflict, and the example
// forms they give.
#pragma once

#include <optional>
#include <vector>

#include "explain/derivation_text.h"
#include "explain/example_automaton.h"

// A walk through the items of the automaton from a start item of state 0
// (an item of a rule of the start symbol with the dot at its beginning).
// Each later step either moves the dot over one symbol into the state
// reached on it, or enters a rule of the nonterminal after the dot, in the
// same state.
struct ItemStep {
    int state;
    int item;
    bool entered;  // the step entered a rule; otherwise it moved the dot
};
using ItemPath = std::vector<ItemStep>;

// The states a path passes through: state 0, then the state each symbol
// it reads leads to.
std::vector<int> path_states(const ItemPath &path);

// Among the paths whose last step is `item` in `state` and along which the
// token may follow that item's rule, one of the fewest steps.  None when
// there is none.
std::optional<ItemPath> lookahead_path(const ExampleAutomaton &automaton,
                                       const TokenStarts &starts, int state, int item);
// For each of `items`, a path of the fewest steps to it that reads the
// same symbols through the same states as `along`, requiring the token to
// be able to follow the item's rule when `needs_token` holds; none where
// there is none.  One search serves all the items.
std::vector<std::optional<ItemPath>> paths_along(const ExampleAutomaton &automaton,
                                                 const TokenStarts &starts, const ItemPath &along,
                                                 const std::vector<int> &items, bool needs_token);
// A path of the fewest steps to an item of `state` with `symbol` after its
// dot: a place where a phrase of `symbol` may begin in that state.
std::optional<ItemPath> context_path(const ExampleAutomaton &automaton, const TokenStarts &starts,
                                     int state, int symbol);

// The form in which the path's last item, a completed rule, is reduced and
// the token follows, its derivation from the start symbol written out.
ExampleForm reduce_form(const ExampleAutomaton &automaton, const TokenStarts &starts,
                        const ItemPath &path);
// The form in which the path's last item shifts the token.
ExampleForm shift_form(const ExampleAutomaton &automaton, const ItemPath &path);
// The symbols a context path reads, and those that stay to be read after a
// phrase of the symbol after its last item's dot.
void context_symbols(const ExampleAutomaton &automaton, const ItemPath &path,
                     std::vector<int> &before, std::vector<int> &after);
