#include "explain/canonical_states.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// An LR(1) item: an item of the automaton and one look-ahead token.
using Lr1Item = std::pair<int, int>;
using Lr1Items = std::vector<Lr1Item>;  // ascending, no repeats

class CanonicalBuilder {
public:
    explicit CanonicalBuilder(const ExampleAutomaton &automaton) : automaton_(automaton) {}

    Lr1Items start_kernel() const {
        Lr1Items kernel;
        for (int rule : automaton_.rules_of(automaton_.grammar().start_symbol))
            kernel.push_back({automaton_.rule_start(rule), 0});
        return kernel;
    }

    // The kernel with every item its nonterminals after the dot bring in.
    Lr1Items closure(const Lr1Items &kernel) const {
        std::set<Lr1Item> items(kernel.begin(), kernel.end());
        std::vector<Lr1Item> work(kernel.begin(), kernel.end());
        while (!work.empty()) {
            const auto [item, lookahead] = work.back();
            work.pop_back();
            const int symbol = automaton_.symbol_at(item);
            if (symbol <= 0 || automaton_.is_token(symbol)) continue;
            for (int follow : followers(item + 1, lookahead))
                for (int rule : automaton_.rules_of(symbol))
                    if (items.insert({automaton_.rule_start(rule), follow}).second)
                        work.push_back({automaton_.rule_start(rule), follow});
        }
        return {items.begin(), items.end()};
    }

    // The kernels reached on each symbol after a dot.
    std::map<int, Lr1Items> successors(const Lr1Items &items) const {
        std::map<int, std::set<Lr1Item>> by_symbol;
        for (const auto &[item, lookahead] : items) {
            const int symbol = automaton_.symbol_at(item);
            if (symbol > 0) by_symbol[symbol].insert({item + 1, lookahead});
        }
        std::map<int, Lr1Items> kernels;
        for (const auto &[symbol, kernel] : by_symbol) kernels[symbol] = {kernel.begin(), kernel.end()};
        return kernels;
    }

private:
    // The tokens that can come first after the symbols from `item` to the
    // end of its rule, followed by `lookahead`.
    std::vector<int> followers(int item, int lookahead) const {
        std::vector<int> tokens;
        for (int token = 0; token < automaton_.grammar().token_count; ++token)
            if (automaton_.rest_begins_with(item, token)) tokens.push_back(token);
        if (automaton_.rest_nullable(item) &&
            std::find(tokens.begin(), tokens.end(), lookahead) == tokens.end())
            tokens.push_back(lookahead);
        return tokens;
    }

    const ExampleAutomaton &automaton_;
};

bool holds(const Lr1Items &items, Lr1Item item) {
    return std::binary_search(items.begin(), items.end(), item);
}

}  // namespace

CanonicalAnswer canonical_reduce_reduce(const ExampleAutomaton &automaton, int state, int token,
                                        int first_rule, int second_rule, int state_limit) {
    const CanonicalBuilder builder(automaton);
    std::set<std::pair<int, Lr1Items>> seen;
    std::deque<std::pair<int, Lr1Items>> queue;
    queue.push_back({0, builder.start_kernel()});
    seen.insert(queue.back());
    while (!queue.empty()) {
        const auto [lalr_state, kernel] = queue.front();
        queue.pop_front();
        const Lr1Items items = builder.closure(kernel);
        if (lalr_state == state && holds(items, {automaton.rule_end(first_rule), token}) &&
            holds(items, {automaton.rule_end(second_rule), token}))
            return CanonicalAnswer::conflict;
        for (auto &[symbol, next] : builder.successors(items)) {
            const int target = automaton.go(lalr_state, symbol);
            if (target < 0) continue;
            if (!seen.insert({target, next}).second) continue;
            if (static_cast<int>(seen.size()) > state_limit) return CanonicalAnswer::too_large;
            queue.push_back({target, std::move(next)});
        }
    }
    return CanonicalAnswer::no_conflict;
}
