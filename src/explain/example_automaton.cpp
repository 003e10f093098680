/*
 * Answers questions about the grammar's automaton for the example searches: transitions,
 * predecessors, distances from state 0, items by next symbol, and which tokens can begin a symbol.
 * The constructor computes nearly all of it in an order that matters, since predecessors and
 * distances read the finished transitions. Closures are the exception: they are worked out when a
 * state is first asked for, then kept. TokenStarts builds on a finished automaton and records, for
 * one token, the shortest way each nonterminal can derive a string beginning with it.
 */
#include "explain/example_automaton.h"

#include <algorithm>
#include <climits>
#include <deque>

#include "support/bitset.h"

ExampleAutomaton::ExampleAutomaton(const Grammar &grammar, const Derivations &derivations,
                                   const LalrTables &tables)
    : grammar_(grammar), derivations_(derivations), tables_(tables) {
    item_rule_.assign(grammar.rule_items.size(), 0);
    rule_end_.assign(static_cast<size_t>(grammar.rule_count) + 1, 0);
    rules_by_lhs_.resize(grammar.nonterminal_count);
    for (int r = 1; r <= grammar.rule_count; ++r) {
        // Items are indexes into rule_items, so this maps each dot position of the rule back to
        // the rule, including the one at its end, which stands for the completed item.
        int end = grammar.rule_rhs_start[r];
        while (Grammar::is_symbol(grammar.rule_items[end])) item_rule_[end++] = r;
        item_rule_[end] = r;
        rule_end_[r] = end;
        rules_by_lhs_[grammar.rule_lhs[r] - grammar.token_count].push_back(r);
    }
    // Counts the symbols from an item to its rule's end that cannot derive nothing. Going
    // backwards lets each entry build on the next: for a B c with only B nullable, the entries are
    // 2, 1, 1 and 0 at the end. The loop starts at the second to last item because it reads i + 1.
    rest_needed_.assign(grammar.rule_items.size(), 0);
    for (int i = static_cast<int>(grammar.rule_items.size()) - 2; i >= 0; --i)
        if (Grammar::is_symbol(grammar.rule_items[i]))
            rest_needed_[i] = rest_needed_[i + 1] + (nullable(grammar.rule_items[i]) ? 0 : 1);
    find_first_tokens();

    const int states = static_cast<int>(tables.state_symbol.size());
    closure_work_ = std::make_unique<Closure>(prepare_closure(grammar, derivations, grammar.item_count));
    by_next_symbol_.resize(states);
    next_symbols_.resize(states);
    items_ordered_.assign(states, 0);
    transitions_.resize(states);
    for (int s = 0; s < states; ++s) add_transitions(s);

    predecessors_.resize(states);
    for (int s = 0; s < states; ++s)
        for (const auto &[symbol, target] : transitions_[s]) predecessors_[target].push_back(s);

    // Every state is reached from state 0; the bound only keeps sums small.
    distance_.assign(states, states);
    // Breadth-first search, so the first visit to a state gives its least number of transitions
    // from state 0. `met` is set on queueing, which keeps a state from being queued twice.
    std::vector<char> met(states, 0);
    std::deque<int> queue;
    if (states > 0) {
        distance_[0] = 0;
        met[0] = 1;
        queue.push_back(0);
    }
    while (!queue.empty()) {
        const int s = queue.front();
        queue.pop_front();
        for (const auto &[symbol, target] : transitions_[s])
            if (!met[target]) {
                met[target] = 1;
                distance_[target] = distance_[s] + 1;
                queue.push_back(target);
            }
    }
}

bool ExampleAutomaton::symbol_begins_with(int symbol, int token) const {
    if (is_token(symbol)) return symbol == token;
    return bit_test(first_tokens(symbol), token);
}

// Looks past a symbol only if it is nullable. False is also the answer when the whole rest can
// vanish, so what may follow the rule is left to the caller.
bool ExampleAutomaton::rest_begins_with(int item, int token) const {
    for (int k = item; has_symbol_at(k); ++k) {
        if (symbol_begins_with(symbol_at(k), token)) return true;
        if (!nullable(symbol_at(k))) return false;
    }
    return false;
}

// Each nonterminal owns a row of token_words_ words. Nonterminals are numbered after the tokens,
// hence the subtraction; a token passed here would point before the table.
set_word *ExampleAutomaton::first_tokens(int symbol) {
    return first_tokens_.data() + static_cast<size_t>(symbol - grammar_.token_count) * token_words_;
}
const set_word *ExampleAutomaton::first_tokens(int symbol) const {
    return first_tokens_.data() + static_cast<size_t>(symbol - grammar_.token_count) * token_words_;
}

// FIRST sets by repeated passes over the rules until nothing is added.
void ExampleAutomaton::find_first_tokens() {
    token_words_ = set_words(grammar_.token_count);
    first_tokens_.assign(static_cast<size_t>(grammar_.nonterminal_count) * token_words_, 0);
    std::vector<set_word> before(token_words_);
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = 1; r <= grammar_.rule_count; ++r) {
            set_word *first = first_tokens(rule_lhs(r));
            // The row is copied first so that growth can be seen by comparing. Sets only gain
            // bits, so the passes must come to an end, even for recursive rules.
            before.assign(first, first + token_words_);
            for (int k = rule_start(r); has_symbol_at(k); ++k) {
                const int symbol = symbol_at(k);
                if (is_token(symbol)) {
                    bit_set(first, symbol);
                    break;
                }
                set_union(first, first_tokens(symbol), token_words_);
                if (!nullable(symbol)) break;
            }
            changed = changed || !std::equal(before.begin(), before.end(), first);
        }
    }
}

// Pairs are sorted by symbol and then target, and INT_MIN sorts before any real target, so the
// search lands on the symbol's first pair if it has one. Returns -1 when there is no transition.
int ExampleAutomaton::go(int state, int symbol) const {
    const auto &list = transitions_[state];
    const auto place = std::lower_bound(list.begin(), list.end(), std::pair<int, int>(symbol, INT_MIN));
    return place != list.end() && place->first == symbol ? place->second : -1;
}

bool ExampleAutomaton::end_of_input_accepts(int state) const {
    const int target = go(state, 0);
    if (target <= 0) return false;
    // A rule that shifts the token would leave its item in the target's kernel. A target without
    // kernel items was therefore entered only to accept.
    const StateCore *core = tables_.state_cores[target];
    return !core || core->kernel.empty();
}

// The closure of the state, ordered by the symbol after the dot (the items
// of one symbol stay ascending).
void ExampleAutomaton::order_items(int state) const {
    // The flag is set before the early return, so a state without items is not tried again. This
    // const method fills caches and uses one shared closure workspace, so two threads must not
    // query the same automaton at once.
    if (items_ordered_[state]) return;
    items_ordered_[state] = 1;
    const auto &kernel = tables_.state_cores[state]->kernel;
    // State 0 goes on even with an empty kernel, since its closure supplies the items the parse
    // starts from.
    if (state != 0 && kernel.empty()) return;
    compute_closure(*closure_work_, kernel.data(), static_cast<int>(kernel.size()));
    const auto &closure = closure_work_->closure_items;
    std::vector<int> &ordered = by_next_symbol_[state];
    ordered.assign(closure.begin(), closure.begin() + closure_work_->closure_size);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [this](int a, int b) { return symbol_at(a) < symbol_at(b); });
    for (int item : ordered) next_symbols_[state].push_back(symbol_at(item));
}

// The two lists run in parallel, so a range found among the symbols is also the range of items:
// symbols 3, 3, 7 asked for 3 give the first two. The span points into the automaton's own list,
// which is not rebuilt once ordered, and is empty if no item waits for the symbol.
std::span<const int> ExampleAutomaton::items_before(int state, int symbol) const {
    order_items(state);
    const std::vector<int> &symbols = next_symbols_[state];
    const auto [first, last] = std::equal_range(symbols.begin(), symbols.end(), symbol);
    return std::span<const int>(by_next_symbol_[state]).subspan(first - symbols.begin(), last - first);
}

// The transitions of the state as the automaton was built: the examples
// are about the grammar, so the shifts that precedence overrides count.
void ExampleAutomaton::add_transitions(int state) {
    const ShiftRecord *record = tables_.state_shifts[state];
    if (!record) return;
    auto &list = transitions_[state];
    for (int target : record->shifts) list.emplace_back(tables_.state_symbol[target], target);
    std::sort(list.begin(), list.end());
}

TokenStarts::TokenStarts(const ExampleAutomaton &automaton, int token)
    : automaton_(automaton), token_(token) {
    const Grammar &grammar = automaton.grammar();
    depth_.assign(grammar.nonterminal_count, -1);
    step_.assign(grammar.nonterminal_count, {0, 0});
    // Shortest derivations by repeated relaxation: a rule's candidate is
    // one step more than the best symbol that can bring the token first.
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = 1; r <= grammar.rule_count; ++r) {
            // For token x, take C: x and A: B C with B nullable and unable to begin with x. C gets
            // depth 1 at position 0; in A, B offers nothing but may vanish, so C is tried and
            // gives cost 2 at position 1. If A's rule comes before C's, that takes a second pass.
            int best = -1, position = 0;
            for (int k = automaton.rule_start(r); automaton.has_symbol_at(k); ++k) {
                const int symbol = automaton.symbol_at(k);
                const int cost = symbol == token               ? 1
                                 : automaton.is_token(symbol) ? -1
                                 : depth_[symbol - grammar.token_count] < 0
                                     ? -1
                                     : depth_[symbol - grammar.token_count] + 1;
                if (cost > 0 && (best < 0 || cost < best)) {
                    best = cost;
                    position = k - automaton.rule_start(r);
                }
                if (!automaton.nullable(symbol)) break;
            }
            int &depth = depth_[automaton.rule_lhs(r) - grammar.token_count];
            // Only a strictly shorter way replaces the old one, so depths keep falling until the
            // passes settle, and the first rule found wins a tie.
            if (best > 0 && (depth < 0 || best < depth)) {
                depth = best;
                step_[automaton.rule_lhs(r) - grammar.token_count] = {r, position};
                changed = true;
            }
        }
    }
}

// Gives the rule and the position in its right-hand side of the symbol to follow next; the symbols
// before that position are all nullable. Takes a nonterminal only. Rule 0, which no real rule has,
// means the token cannot begin it.
std::pair<int, int> TokenStarts::first_step(int symbol) const {
    return step_[symbol - automaton_.grammar().token_count];
}
