// Rule lists, nullable nonterminals and item closures.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "support/bitset.h"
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

TEST(Closure, WarshallPivotOuterReachesLongChains) {
    // 0 -> 1 -> ... -> 19 -> 0 given in an order that a single pass with
    // the pivot inside would miss; rows span two words.
    const int n = 20, words = set_words(n);
    std::vector<set_word> m(n * words, 0);
    for (int i = 0; i < n; ++i) bit_set(m.data() + ((i + 1) % n) * words, i);  // i+1 -> i
    transitive_closure(m.data(), n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) EXPECT_TRUE(bit_test(m.data() + i * words, j)) << i << "," << j;

    std::vector<set_word> chain(n * words, 0);
    for (int i = 0; i + 1 < n; ++i) bit_set(chain.data() + i * words, i + 1);
    reflexive_transitive_closure(chain.data(), n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(bit_test(chain.data() + i * words, j), j >= i) << i << "," << j;
}

TEST(Closure, TransitiveClosureMatchesReachability) {
    // Random sparse relations on up to 40 elements against reachability by
    // depth-first search.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + static_cast<int>(random() % 40), words = set_words(n);
        std::vector<set_word> m(n * words, 0);
        std::vector<std::vector<int>> edges(n);
        for (int e = static_cast<int>(random() % (2 * n + 1)); e > 0; --e) {
            const int i = static_cast<int>(random() % n), j = static_cast<int>(random() % n);
            bit_set(m.data() + i * words, j);
            edges[i].push_back(j);
        }
        transitive_closure(m.data(), n);
        for (int i = 0; i < n; ++i) {
            std::vector<bool> reached(n, false);
            std::vector<int> stack(edges[i]);
            while (!stack.empty()) {
                const int k = stack.back();
                stack.pop_back();
                if (reached[k]) continue;
                reached[k] = true;
                stack.insert(stack.end(), edges[k].begin(), edges[k].end());
            }
            for (int j = 0; j < n; ++j)
                ASSERT_EQ(bit_test(m.data() + i * words, j), reached[j]) << "round " << round << ": " << i << "," << j;
        }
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
    const int u = g.token_count + 3;
    EXPECT_EQ(g.symbol_names[u], "u");
    for (int w = 0; w < c.rule_set_words; ++w) EXPECT_EQ(c.predicted(u)[w], 0);
}

TEST(Closure, RuleSetWordBoundaries) {
    // n rules s : t1 .. s : tn plus a rule that predicts all of them; the
    // rule numbers 15, 16, 17, 32 sit at word edges.
    for (int n : {15, 16, 17, 31, 32}) {
        std::vector<std::string> tokens, rules = {"z : s"};
        for (int i = 1; i < n; ++i) {
            tokens.push_back("t" + std::to_string(i));
            rules.push_back("s : t" + std::to_string(i));
        }
        Grammar g = build_grammar({tokens, rules, {}});
        Derivations d = derive(g);
        Closure c = prepare_closure(g, d, g.item_count);
        EXPECT_EQ(c.rule_set_words, set_words(n + 1));
        std::vector<count_t> expected;
        for (int r = 1; r <= n; ++r) expected.push_back(g.rule_rhs_start[r]);
        EXPECT_EQ(closure_of(c, {}), expected) << n;
        EXPECT_FALSE(bit_test(c.predicted(g.start_symbol), 0));
    }
}
