/*
 * Builds canonical LR(1) states on demand and searches them breadth first for one that holds both
 * reductions on the token. CanonicalBuilder works out closures and successor kernels; expand keeps
 * each result under its LALR state and kernel, so later conflicts reuse it; reduce_reduce walks
 * these pairs from state 0. Closures and successor kernels come out sorted and without repeats,
 * which the lookups and the comparison of states rely on.
 */
#include "explain/canonical_states.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

class CanonicalBuilder {
public:
    // The caches get their full size here, one place per item, so a reference into them is not
    // moved by later filling. The automaton is held by reference and must outlive the builder.
    explicit CanonicalBuilder(const ExampleAutomaton &automaton)
        : automaton_(automaton), first_after_(automaton.grammar().rule_items.size()),
          first_known_(automaton.grammar().rule_items.size(), 0) {}

    Lr1Items start_kernel() const {
        Lr1Items kernel;
        for (int rule : automaton_.rules_of(automaton_.grammar().start_symbol))
            kernel.push_back({automaton_.rule_start(rule), 0});
        return kernel;
    }

    // The kernel with every item its nonterminals after the dot bring in.
    Lr1Items closure(const Lr1Items &kernel) const {
        // The set drops repeats and the work list holds the items still to be expanded. An item is
        // queued only when the set did not have it yet, so left-recursive rules end too.
        std::set<Lr1Item> items(kernel.begin(), kernel.end());
        std::vector<Lr1Item> work(kernel.begin(), kernel.end());
        while (!work.empty()) {
            const auto [item, lookahead] = work.back();
            work.pop_back();
            const int symbol = automaton_.symbol_at(item);
            // With the dot at the end of a rule or before a token, an item brings in nothing.
            if (Grammar::is_rule_end(symbol) || automaton_.is_token(symbol)) continue;
            // The look-aheads of the new items come from what follows the nonterminal. For A: b .
            // C d with look-ahead x, the rules of C get d; they get x as well only if d can be
            // empty.
            for (int follow : followers(item + 1, lookahead))
                for (int rule : automaton_.rules_of(symbol))
                    if (items.insert({automaton_.rule_start(rule), follow}).second)
                        work.push_back({automaton_.rule_start(rule), follow});
        }
        return {items.begin(), items.end()};
    }

    // The kernels reached on each symbol after a dot.
    std::map<int, Lr1Items> successors(const Lr1Items &items) const {
        // Grouping in sets leaves each kernel sorted, so equal kernels compare equal as map keys.
        // Items 4 and 9 before the same symbol give the kernel 5 and 10, each with its look-ahead
        // unchanged.
        std::map<int, std::set<Lr1Item>> by_symbol;
        for (const auto &[item, lookahead] : items) {
            const int symbol = automaton_.symbol_at(item);
            if (Grammar::is_symbol(symbol)) by_symbol[symbol].insert({item + 1, lookahead});
        }
        std::map<int, Lr1Items> kernels;
        for (const auto &[symbol, kernel] : by_symbol) kernels[symbol] = {kernel.begin(), kernel.end()};
        return kernels;
    }

private:
    // The tokens that can come first after the symbols from `item` to the
    // end of its rule, followed by `lookahead`.
    std::vector<int> followers(int item, int lookahead) const {
        // A copy, because the look-ahead may be added to it and the cached list must not depend on
        // one caller's look-ahead.
        std::vector<int> tokens = first_after(item);
        if (automaton_.rest_nullable(item) &&
            std::find(tokens.begin(), tokens.end(), lookahead) == tokens.end())
            tokens.push_back(lookahead);
        return tokens;
    }

    // The tokens the rest of the rule from `item` can begin with, found
    // once per item.
    const std::vector<int> &first_after(int item) const {
        // A separate mark is needed because an empty list is a valid answer and would otherwise be
        // worked out again each time.
        if (!first_known_[item]) {
            first_known_[item] = 1;
            for (int token = 0; token < automaton_.grammar().token_count; ++token)
                if (automaton_.rest_begins_with(item, token)) first_after_[item].push_back(token);
        }
        return first_after_[item];
    }

    const ExampleAutomaton &automaton_;
    // Mutable because const methods fill them on first use.
    mutable std::vector<std::vector<int>> first_after_;
    mutable std::vector<char> first_known_;
};

// The states from which `state` can be reached, `state` included: only
// their canonical states can lead to one that merges into it.
std::vector<char> states_reaching(const ExampleAutomaton &automaton, int state) {
    // Walks the transitions backwards. A state is marked when it is queued, so cycles do not queue
    // it twice.
    std::vector<char> reaching(automaton.state_count(), 0);
    std::vector<int> work = {state};
    reaching[state] = 1;
    while (!work.empty()) {
        const int next = work.back();
        work.pop_back();
        for (int from : automaton.predecessors(next))
            if (!reaching[from]) {
                reaching[from] = 1;
                work.push_back(from);
            }
    }
    return reaching;
}

// Needs `items` in ascending order, as closure returns them.
bool holds(const Lr1Items &items, Lr1Item item) {
    return std::binary_search(items.begin(), items.end(), item);
}

}  // namespace

// One canonical state beside its LALR state, with its closure and the
// kernels it leads to, built once for all the conflicts of a run.
struct ExpandedState {
    Lr1Items items;
    std::vector<std::pair<int, Lr1Items>> successors;  // (LALR state, kernel)
};

// A map does not move its entries when others are added, so the references that expand returns
// stay valid as the search goes on.
struct CanonicalStates::Expansions {
    explicit Expansions(const ExampleAutomaton &automaton) : builder(automaton) {}
    CanonicalBuilder builder;
    std::map<std::pair<int, Lr1Items>, ExpandedState> expanded;
};

CanonicalStates::CanonicalStates(const ExampleAutomaton &automaton)
    : automaton_(automaton), expansions_(std::make_unique<Expansions>(automaton)) {}
// Defined here because the unique_ptr can destroy Expansions only where that type is complete.
CanonicalStates::~CanonicalStates() = default;

const ExpandedState &CanonicalStates::expand(int lalr_state, const Lr1Items &kernel) {
    // One lookup both finds a known state and makes the empty entry that is filled in below.
    auto [place, added] = expansions_->expanded.try_emplace({lalr_state, kernel});
    if (!added) return place->second;
    ExpandedState &state = place->second;
    state.items = expansions_->builder.closure(kernel);
    for (auto &[symbol, next] : expansions_->builder.successors(state.items)) {
        const int target = automaton_.go(lalr_state, symbol);
        // A symbol with no transition in the LALR automaton gives a negative target, and its
        // kernel is dropped.
        if (target >= 0) state.successors.push_back({target, std::move(next)});
    }
    return state;
}

// `seen` and the queue are new for each conflict, while the expansions carry over. The limit
// therefore counts the pairs met in this search, the start included, and not those stored.
CanonicalAnswer CanonicalStates::reduce_reduce(int state, int token, int first_rule, int second_rule,
                                               int state_limit) {
    const std::vector<char> reaching = states_reaching(automaton_, state);
    std::set<std::pair<int, Lr1Items>> seen;
    std::deque<std::pair<int, Lr1Items>> queue;
    queue.push_back({0, expansions_->builder.start_kernel()});
    seen.insert(queue.back());
    while (!queue.empty()) {
        // Copied out, since the front element is destroyed by the pop.
        const auto [lalr_state, kernel] = queue.front();
        queue.pop_front();
        const ExpandedState &expanded = expand(lalr_state, kernel);
        // Both completed items must be in the same canonical state with the same token; found in
        // two different states, they conflict only once merged.
        if (lalr_state == state && holds(expanded.items, {automaton_.rule_end(first_rule), token}) &&
            holds(expanded.items, {automaton_.rule_end(second_rule), token}))
            return CanonicalAnswer::conflict;
        for (const auto &next : expanded.successors) {
            // The reach test comes first so that states that cannot lead to the conflict do not
            // use up the limit.
            if (!reaching[next.first] || !seen.insert(next).second) continue;
            // With a limit of 2000, the 2001st pair ends the search undecided, though pairs still
            // queued have not been looked at.
            if (static_cast<int>(seen.size()) > state_limit) return CanonicalAnswer::too_large;
            queue.push_back(next);
        }
    }
    // The queue ran empty within the limit, so every canonical state that could merge into `state`
    // has been tested.
    return CanonicalAnswer::no_conflict;
}
