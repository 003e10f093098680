// Conflict flags and counts checked against a canonical LR(1) automaton
// whose states are merged by core: an independent, deliberately plain
// computation run over many small random grammars.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/resolution.h"
#include "support/grammar_builder.h"

namespace {

// Item positions index rule_items; the two positions of the added rule
// S' -> S are BEFORE_START and AFTER_START.
constexpr int BEFORE_START = -2;
constexpr int AFTER_START = -1;

// The look-ahead of an item that no token can follow.
constexpr int NO_TOKEN = -1;

using Item = std::pair<int, int>;  // position, look-ahead token
using ItemSet = std::set<Item>;

class Canonical {
public:
    explicit Canonical(const Grammar &g) : g_(g) {
        compute_first_sets();
        build_states();
    }

    struct Counts {
        int shift_reduce = 0;
        int reduce_reduce = 0;
    };

    // The LR(0) kernels of the merged states and the conflict counts of
    // each.  The added rule's positions stay in the kernels: BEFORE_START
    // marks the first state, AFTER_START the state entered by the start
    // symbol from it.
    std::map<std::vector<count_t>, Counts> counts_by_kernel() const {
        std::map<std::vector<int>, std::map<int, std::set<int>>> lookaheads;  // core -> rule -> tokens
        std::map<std::vector<int>, std::set<int>> shifted;
        std::map<std::vector<int>, std::vector<count_t>> kernel_of;
        for (const ItemSet &state : states_) {
            std::vector<int> core;
            std::vector<count_t> kernel;
            for (const Item &item : state) {
                if (core.empty() || core.back() != item.first) core.push_back(item.first);
            }
            for (int position : core)
                if (position < 0 || is_kernel(position))
                    kernel.push_back(static_cast<count_t>(position));
            kernel_of[core] = kernel;
            auto &sets = lookaheads[core];
            auto &shifts = shifted[core];
            for (const Item &item : state) {
                const int next = symbol_after(item.first);
                if (item.first == AFTER_START) shifts.insert(0);  // accept on $
                else if (next > 0 && g_.is_token(next)) shifts.insert(next);
                else if (next < 0 && item.second != NO_TOKEN) sets[-next].insert(item.second);
            }
        }
        std::map<std::vector<count_t>, Counts> result;
        for (const auto &[core, sets] : lookaheads) {
            Counts counts;
            std::map<int, int> uses;
            std::set<int> reduced;
            for (const auto &[rule, tokens] : sets)
                for (int t : tokens) {
                    ++uses[t];
                    reduced.insert(t);
                }
            for (int t : reduced) {
                if (shifted.at(core).count(t)) ++counts.shift_reduce;
                if (uses[t] > 1) ++counts.reduce_reduce;
            }
            result[kernel_of.at(core)] = counts;
        }
        return result;
    }

private:
    // The symbol after the dot; -r at the end of rule r; 0 after S' -> S.
    int symbol_after(int position) const {
        if (position == BEFORE_START) return g_.start_symbol;
        if (position == AFTER_START) return 0;
        return g_.rule_items[position];
    }
    bool is_kernel(int position) const {
        return position > 0 && Grammar::is_symbol(g_.rule_items[position - 1]);
    }

    void compute_first_sets() {
        nullable_.assign(g_.symbol_count, false);
        first_.assign(g_.symbol_count, {});
        for (int t = 0; t < g_.token_count; ++t) first_[t].insert(t);
        for (bool changed = true; changed;) {
            changed = false;
            for (int r = 1; r <= g_.rule_count; ++r) {
                const int lhs = g_.rule_lhs[r];
                bool all_nullable = true;
                for (int i = g_.rule_rhs_start[r]; Grammar::is_symbol(g_.rule_items[i]) && all_nullable; ++i) {
                    const int x = g_.rule_items[i];
                    for (int t : first_[x]) changed |= first_[lhs].insert(t).second;
                    all_nullable = !g_.is_token(x) && nullable_[x];
                }
                if (all_nullable && !nullable_[lhs]) nullable_[lhs] = changed = true;
            }
        }
    }

    ItemSet closure(ItemSet items) const {
        std::vector<Item> work(items.begin(), items.end());
        while (!work.empty()) {
            const auto [position, lookahead] = work.back();
            work.pop_back();
            const int x = symbol_after(position);
            if (x <= 0 || g_.is_token(x)) continue;
            // FIRST of what follows x, then the item's own look-ahead when
            // all of it can vanish.
            std::set<int> follow;
            bool rest_nullable = true;
            for (int i = position + 1; position >= 0 && Grammar::is_symbol(g_.rule_items[i]) && rest_nullable; ++i) {
                const int y = g_.rule_items[i];
                follow.insert(first_[y].begin(), first_[y].end());
                rest_nullable = !g_.is_token(y) && nullable_[y];
            }
            if (rest_nullable) follow.insert(lookahead);
            // A symbol that derives no token string gives no look-ahead;
            // the predicted items still belong to the state.
            if (follow.empty()) follow.insert(NO_TOKEN);
            for (int r = 1; r <= g_.rule_count; ++r) {
                if (g_.rule_lhs[r] != x) continue;
                for (int t : follow)
                    if (items.insert({g_.rule_rhs_start[r], t}).second)
                        work.push_back({g_.rule_rhs_start[r], t});
            }
        }
        return items;
    }

    void build_states() {
        std::map<ItemSet, int> known;
        states_.push_back(closure({{BEFORE_START, 0}}));
        known[states_[0]] = 0;
        for (size_t s = 0; s < states_.size(); ++s) {
            std::map<int, ItemSet> moved;
            for (const Item &item : states_[s]) {
                const int x = symbol_after(item.first);
                if (x <= 0) continue;
                const int next = item.first == BEFORE_START ? AFTER_START : item.first + 1;
                moved[x].insert({next, item.second});
            }
            for (auto &[symbol, kernel] : moved) {
                ItemSet state = closure(kernel);
                if (known.emplace(state, static_cast<int>(states_.size())).second)
                    states_.push_back(std::move(state));
            }
        }
    }

    const Grammar &g_;
    std::vector<bool> nullable_;
    std::vector<std::set<int>> first_;
    std::vector<ItemSet> states_;
};

test_support::GrammarDescription random_grammar(std::mt19937 &random) {
    const std::vector<std::string> tokens = {"a", "b", "c"};
    const std::vector<std::string> nonterminals = {"S", "A", "B"};
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    test_support::GrammarDescription description;
    const int token_count = 1 + pick(3);
    const int nonterminal_count = 1 + pick(3);
    description.tokens.assign(tokens.begin(), tokens.begin() + token_count);
    const int rules = 2 + pick(5);
    for (int r = 0; r < rules; ++r) {
        // The first rule is S's, so S is the start symbol; every
        // nonterminal in use gets at least one rule.
        const int lhs = r < nonterminal_count ? r : pick(nonterminal_count);
        std::string text = nonterminals[lhs] + " :";
        for (int k = pick(4); k > 0; --k) {
            const int symbol = pick(token_count + nonterminal_count);
            text += " " + (symbol < token_count ? tokens[symbol]
                                                : nonterminals[symbol - token_count]);
        }
        description.rules.push_back(text);
    }
    return description;
}

std::string describe(const test_support::GrammarDescription &description) {
    std::string text;
    for (const std::string &rule : description.rules) text += rule + " ; ";
    return text;
}

// The target of state 0's transition on the start symbol.
int state_entered_by_start(const Grammar &grammar, const LalrTables &tables) {
    for (count_t target : tables.state_shifts[0]->shifts)
        if (tables.state_symbol[target] == grammar.start_symbol) return target;
    return -1;
}

// The record's conflicts counted per state, as the summary counts them.
struct StateCounts {
    int shift_reduce = 0;
    int reduce_reduce = 0;
    bool flagged() const { return shift_reduce + reduce_reduce > 0; }
};
std::vector<StateCounts> counts_by_state(const ResolvedActions &actions) {
    std::vector<StateCounts> counts(actions.state_count());
    for (const Conflict &conflict : actions.conflicts) {
        counts[conflict.state].shift_reduce += conflict.shift_reduce();
        counts[conflict.state].reduce_reduce += conflict.reduce_reduce();
    }
    return counts;
}

TEST(ConflictCanonical, CountsAgreeWithMergedCanonicalAutomaton) {
    std::mt19937 random(20261222);
    int compared = 0;
    int conflicted_states = 0;
    for (int round = 0; round < 400; ++round) {
        const test_support::GrammarDescription description = random_grammar(random);
        SCOPED_TRACE(describe(description));
        Grammar grammar = test_support::build_grammar(description);
        Derivations derivations = set_derivations(grammar);
        set_nullable(grammar, derivations);
        Lr0Automaton automaton = build_lr0_states(grammar, derivations);
        LalrTables tables = build_lalr_lookaheads(grammar, derivations, automaton);
        const std::vector<StateCounts> counts = counts_by_state(resolve_conflicts(grammar, tables));

        const Canonical canonical(grammar);
        const auto expected = canonical.counts_by_kernel();
        // Every merged state is one of ours, and ours has two more, the
        // states entered by end of input.  The state that state 0 enters by
        // the start symbol is kept apart even when another state's goto on
        // the start symbol has the same kernel, so the match is exact.
        ASSERT_EQ(static_cast<size_t>(automaton.state_count), expected.size() + 2);
        ++compared;
        size_t found = 0;
        const int start_state = state_entered_by_start(grammar, tables);
        for (int s = 0; s < automaton.state_count; ++s) {
            std::vector<count_t> kernel = tables.state_cores[s]->kernel;
            if (s == 0) kernel.insert(kernel.begin(), BEFORE_START);
            if (s == start_state) kernel.insert(kernel.begin(), AFTER_START);
            // What is left with an empty kernel are the two end states.
            if (kernel.empty()) {
                EXPECT_FALSE(counts[s].flagged()) << "state " << s;
                continue;
            }
            auto it = expected.find(kernel);
            ASSERT_NE(it, expected.end()) << "state " << s;
            ++found;
            const int shift_reduce = counts[s].shift_reduce;
            const int reduce_reduce = counts[s].reduce_reduce;
            const bool flagged = counts[s].flagged();
            conflicted_states += flagged;
            EXPECT_EQ(flagged, it->second.shift_reduce + it->second.reduce_reduce > 0)
                << "state " << s;
            if (flagged) {
                EXPECT_EQ(shift_reduce, it->second.shift_reduce) << "state " << s;
                EXPECT_EQ(reduce_reduce, it->second.reduce_reduce) << "state " << s;
            }
        }
        EXPECT_EQ(found, expected.size());
    }
    // With this seed every one of the 400 grammars is compared, and some
    // five hundred states are conflicted.
    EXPECT_EQ(compared, 400);
    EXPECT_GT(conflicted_states, 400);
}

}  // namespace
