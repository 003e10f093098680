// Rule lists, nullable nonterminals and item closures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "automaton/closure.h"
#include "automaton/derivations.h"
#include "support/grammar_builder.h"

using test_support::build_grammar;

namespace {

std::vector<count_t> rules_of(const Derivations &d, int symbol) {
    std::vector<count_t> list;
    for (const count_t *r = d.derivations(symbol); *r != -1; ++r) list.push_back(*r);
    return list;
}

std::set<std::string> nullable_names(const Grammar &g, const Derivations &d) {
    std::set<std::string> names;
    for (int a = g.token_count; a < g.symbol_count; ++a)
        if (d.nullable(a)) names.insert(g.symbol_names[a]);
    return names;
}

Derivations derive(const Grammar &g) {
    Derivations d = set_derivations(g);
    set_nullable(g, d);
    return d;
}

}  // namespace

TEST(Derivations, RuleListsAscendingPerNonterminalWithEmptyListForRulelessSymbol) {
    // b's rules are spread over the grammar; u is used but has no rules.
    Grammar g = build_grammar({{"x"}, {"s : b u", "b : x", "s : x", "b : b x", "s :"}, {}});
    Derivations d = derive(g);
    const int s = g.token_count, b = s + 1, u = s + 2;
    EXPECT_EQ(rules_of(d, s), (std::vector<count_t>{1, 3, 5}));
    EXPECT_EQ(rules_of(d, b), (std::vector<count_t>{2, 4}));
    EXPECT_EQ(rules_of(d, u), (std::vector<count_t>{}));
    EXPECT_EQ(d.rule_lists.size(), static_cast<size_t>(g.nonterminal_count + g.rule_count));
    // The lists lie one after another in nonterminal order.
    EXPECT_EQ(d.rule_lists, (std::vector<count_t>{1, 3, 5, -1, 2, 4, -1, -1}));
}

TEST(Derivations, Nullable) {
    struct Case {
        std::vector<std::string> rules;
        std::set<std::string> nullable;
    };
    const std::vector<Case> cases = {
        {{"s :"}, {"s"}},
        {{"s : a b", "a :", "b :"}, {"a", "b", "s"}},
        // Two occurrences of one symbol are both counted down.
        {{"s : a a", "a :"}, {"a", "s"}},
        // s needs itself: never nullable.
        {{"s : a s", "a :"}, {"a"}},
        // A token spoils the rule whatever else is nullable.
        {{"s : a x", "a :"}, {"a"}},
        // A nonterminal without rules is not nullable.
        {{"s : u", "s : x"}, {}},
        // A chain reached only late in the queue order.
        {{"s : c x", "c : b b", "b : a", "a :", "d : c a"}, {"a", "b", "c", "d"}},
        // A -> A alone is not nullable; a second, empty rule makes it so.
        {{"s : s"}, {}},
        {{"s : s", "s :"}, {"s"}},
    };
    for (const Case &c : cases) {
        Grammar g = build_grammar({{"x"}, c.rules, {}});
        Derivations d = derive(g);
        EXPECT_EQ(nullable_names(g, d), c.nullable) << c.rules.front();
    }
}

namespace {

std::vector<count_t> closure_of(Closure &c, std::vector<count_t> kernel) {
    compute_closure(c, kernel.data(), static_cast<int>(kernel.size()));
    return {c.closure_items.begin(), c.closure_items.begin() + c.closure_size};
}

}  // namespace

TEST(Closure, ItemsAscendingWithPredictionsThroughLeftCorners) {
    // items: s : a x (0 1 | 2)  a : b (3 | 4)  a : (5)  b : y (6 | 7)
    //        b : a y (8 9 | 10)  s : u (11 | 12)  s : x a (13 14 | 15)
    Grammar g = build_grammar(
        {{"x", "y"}, {"s : a x", "a : b", "a :", "b : y", "b : a y", "s : u", "s : x a"}, {}});
    Derivations d = derive(g);
    Closure c = prepare_closure(g, d, g.item_count);
    // The initial state: every rule of s, and through the cycle a <-> b all
    // rules of a and b; u has no rules.  The empty rule appears as its end.
    EXPECT_EQ(closure_of(c, {}), (std::vector<count_t>{0, 3, 5, 6, 8, 11, 13}));
    // Kernel items before tokens or at the end add nothing.
    EXPECT_EQ(closure_of(c, {1, 4, 9}), (std::vector<count_t>{1, 4, 9}));
    // A kernel item before a nonterminal is merged among the predictions.
    EXPECT_EQ(closure_of(c, {1, 14}), (std::vector<count_t>{1, 3, 5, 6, 8, 14}));
    // u has no rules: a kernel item before it adds nothing.
    EXPECT_EQ(g.symbol_names[g.rule_items[11]], "u");
    EXPECT_EQ(closure_of(c, {11}), (std::vector<count_t>{11}));
}

// Long chains of first nonterminals, met again from several kernel items
// and in a cycle: each rule is predicted once, and the closure stays
// ascending.
TEST(Closure, ChainsAndCyclesOfFirstNonterminals) {
    // c0 : c1 x, c1 : c2 x, ..., c(n-1) : c0 x | y, and s : c0 | c5 y.
    const int n = 40;
    std::vector<std::string> rules = {"s : c0", "s : c5 y"};
    for (int i = 0; i < n; ++i)
        rules.push_back("c" + std::to_string(i) + " : c" + std::to_string((i + 1) % n) + " x");
    rules.push_back("c" + std::to_string(n - 1) + " : y");
    Grammar g = build_grammar({{"x", "y"}, rules, {}});
    Derivations d = derive(g);
    Closure c = prepare_closure(g, d, g.item_count);
    std::vector<count_t> every_rule;
    for (int r = 1; r <= g.rule_count; ++r) every_rule.push_back(g.rule_rhs_start[r]);
    EXPECT_EQ(closure_of(c, {}), every_rule);
    // The kernel items before c0 and c5 (both in the cycle) predict every
    // c rule once, and the scratch space is clear again for the next one.
    std::vector<count_t> kernel = {0, 2}, want = kernel;
    want.insert(want.end(), every_rule.begin() + 2, every_rule.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(closure_of(c, kernel), want);
    EXPECT_EQ(closure_of(c, {1}), (std::vector<count_t>{1}));
}
