// The grammar and the LR(0) automaton as the conflict examples walk them:
// items by rule and position, every transition of every state (the shifts
// that precedence overrides included, since an example is about the
// grammar), the transitions into each state, item closures, and which
// strings can start with a given token.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "automaton/closure.h"
#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "reader/grammar.h"

class ExampleAutomaton {
public:
    ExampleAutomaton(const Grammar &grammar, const Derivations &derivations,
                     const LalrTables &tables);

    const Grammar &grammar() const { return grammar_; }
    bool is_token(int symbol) const { return symbol < grammar_.token_count; }
    bool nullable(int symbol) const {
        return !is_token(symbol) && derivations_.nullable(symbol);
    }

    // Items are indices into rule_items: the symbol after the dot, or -r
    // when the dot ends rule r.
    int symbol_at(int item) const { return grammar_.rule_items[item]; }
    // Whether a symbol (0, end of input, among them) follows the dot.
    bool has_symbol_at(int item) const { return Grammar::is_symbol(symbol_at(item)); }
    // Whether the state's shift on end of input is the accept: it enters
    // one of the states added to end a parse, which hold no items.
    bool end_of_input_accepts(int state) const;
    int item_rule(int item) const { return item_rule_[item]; }
    int item_dot(int item) const { return item - grammar_.rule_rhs_start[item_rule_[item]]; }
    int rule_start(int rule) const { return grammar_.rule_rhs_start[rule]; }
    int rule_end(int rule) const { return rule_end_[rule]; }
    int rule_length(int rule) const { return rule_end_[rule] - rule_start(rule); }
    int rule_lhs(int rule) const { return grammar_.rule_lhs[rule]; }
    // The rules of a nonterminal, ascending.
    const std::vector<int> &rules_of(int symbol) const {
        return rules_by_lhs_[symbol - grammar_.token_count];
    }
    // Whether every symbol from `item` to the end of its rule derives the
    // empty string.
    bool rest_nullable(int item) const { return rest_needed_[item] == 0; }
    // How many symbols from `item` to the end of its rule cannot derive the
    // empty string: each will take at least one symbol of the input.
    int rest_needed(int item) const { return rest_needed_[item]; }
    // Whether the symbol, or the symbols from `item` to the end of its
    // rule, can derive a string that begins with `token`.
    bool symbol_begins_with(int symbol, int token) const;
    bool rest_begins_with(int item, int token) const;

    // The state reached from `state` on `symbol`, -1 when there is none.
    int go(int state, int symbol) const;
    int state_count() const { return static_cast<int>(predecessors_.size()); }
    const std::vector<int> &predecessors(int state) const { return predecessors_[state]; }
    // Fewest symbols that lead from state 0 to `state`.
    int distance(int state) const { return distance_[state]; }
    // The items of the state (its closure) with `symbol` after the dot,
    // ascending.  State 0 holds the closure of the start symbol's rules;
    // the states added to end a parse hold no items.
    std::span<const int> items_before(int state, int symbol) const;

private:
    void find_first_tokens();
    set_word *first_tokens(int symbol);
    const set_word *first_tokens(int symbol) const;
    void order_items(int state) const;
    void add_transitions(int state);

    const Grammar &grammar_;
    const Derivations &derivations_;
    const LalrTables &tables_;
    std::vector<int> item_rule_;
    std::vector<int> rule_end_;
    std::vector<std::vector<int>> rules_by_lhs_;
    std::vector<int> rest_needed_;
    // Per nonterminal, the set of tokens its strings can begin with.
    std::vector<set_word> first_tokens_;
    int token_words_ = 0;
    // Per state, (symbol, target) pairs ascending by symbol.
    std::vector<std::vector<std::pair<int, int>>> transitions_;
    std::vector<std::vector<int>> predecessors_;
    std::vector<int> distance_;
    // Per state, computed when first asked for: the closure ordered by the
    // symbol after the dot, and those symbols in the same order.
    mutable std::unique_ptr<Closure> closure_work_;
    mutable std::vector<std::vector<int>> by_next_symbol_;
    mutable std::vector<std::vector<int>> next_symbols_;
    mutable std::vector<char> items_ordered_;
};

// The conflict token and the shortest derivations that begin with it.
class TokenStarts {
public:
    TokenStarts(const ExampleAutomaton &automaton, int token);

    int token() const { return token_; }
    bool symbol_starts(int symbol) const { return automaton_.symbol_begins_with(symbol, token_); }
    bool rest_starts(int item) const { return automaton_.rest_begins_with(item, token_); }
    // For a nonterminal that can start with the token: the rule of the
    // shortest such derivation and the position of the symbol in it that
    // brings the token (every symbol before it is nullable).
    std::pair<int, int> first_step(int symbol) const;

private:
    const ExampleAutomaton &automaton_;
    int token_;
    // Per nonterminal (symbol - token_count): rule applications of the
    // shortest derivation that begins with the token; -1 when none does.
    std::vector<int> depth_;
    std::vector<std::pair<int, int>> step_;
};
