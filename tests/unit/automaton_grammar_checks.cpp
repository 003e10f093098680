// The checks of the grammar alone: self-derivations against a brute-force
// search on random grammars, and the unproductive and unreachable symbols
// of small grammars.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "automaton/derivations.h"
#include "automaton/grammar_checks.h"
#include "support/grammar_builder.h"
#include "support/self_derivation.h"

using test_support::GrammarDescription;

namespace {

GrammarFindings findings_of(const Grammar &grammar) {
    Derivations derivations = set_derivations(grammar);
    set_nullable(grammar, derivations);
    return check_grammar(grammar, derivations);
}

std::vector<std::string> names(const Grammar &grammar, const std::vector<count_t> &symbols) {
    std::vector<std::string> list;
    for (count_t s : symbols) list.push_back(grammar.symbol_names[s]);
    return list;
}

// Whether rule r rewrites its nonterminal to `next` alone: `next` is on its
// right side and every other symbol there derives the empty string.
bool leaves_alone(const Grammar &grammar, const std::set<std::string> &nullable, int r,
                  const std::string &next) {
    std::vector<std::string> rhs;
    for (int i = grammar.rule_rhs_start[r]; Grammar::is_symbol(grammar.rule_items[i]); ++i)
        rhs.push_back(grammar.symbol_names[grammar.rule_items[i]]);
    for (size_t i = 0; i < rhs.size(); ++i) {
        if (rhs[i] != next) continue;
        bool rest = true;
        for (size_t k = 0; k < rhs.size(); ++k)
            if (k != i && !nullable.count(rhs[k])) rest = false;
        if (rest) return true;
    }
    return false;
}

}  // namespace

TEST(GrammarChecks, SelfDerivationsAgreeWithBruteForceOnRandomGrammars) {
    std::mt19937 random(20270101);
    int cyclic_grammars = 0;
    int longer_cycles = 0;
    for (int round = 0; round < 2000; ++round) {
        const GrammarDescription description = test_support::random_cyclic_grammar(random);
        SCOPED_TRACE(test_support::describe_rules(description));
        const Grammar grammar = test_support::build_grammar(description);
        const GrammarFindings findings = findings_of(grammar);
        const std::map<std::string, int> expected = test_support::self_derivation_lengths(description);
        const std::set<std::string> nullable = test_support::nullable_nonterminals(description);

        std::map<std::string, int> reported;
        for (const GrammarFindings::Cycle &cycle : findings.cycles) {
            const std::string x = grammar.symbol_names[cycle.nonterminal];
            EXPECT_FALSE(reported.count(x)) << x << " reported twice";
            reported[x] = static_cast<int>(cycle.rules.size());
            // The rules make the derivation x => ... => x, in order.
            ASSERT_FALSE(cycle.rules.empty());
            EXPECT_EQ(grammar.rule_lhs[cycle.rules.front()], cycle.nonterminal);
            for (size_t i = 0; i < cycle.rules.size(); ++i) {
                const std::string next = i + 1 < cycle.rules.size()
                                             ? grammar.symbol_names[grammar.rule_lhs[cycle.rules[i + 1]]]
                                             : x;
                EXPECT_TRUE(leaves_alone(grammar, nullable, cycle.rules[i], next))
                    << x << ": rule " << cycle.rules[i] << " does not leave " << next;
            }
        }
        // The same nonterminals, each with a derivation of least length.
        EXPECT_EQ(reported, expected);
        cyclic_grammars += !expected.empty();
        for (const auto &[name, length] : expected) longer_cycles += length > 1;
    }
    // The grammars must hold cycles of one rule and of several.
    EXPECT_GT(cyclic_grammars, 200);
    EXPECT_GT(longer_cycles, 100);
}

TEST(GrammarChecks, CycleRulesStartAtTheNonterminalAndFollowTheDerivation) {
    // x => y => z => x, and z => z by itself through an empty e on either
    // side; the shortest way is taken.
    const Grammar grammar = test_support::build_grammar(
        {{"t"}, {"s : x t", "x : y", "y : e z", "z : x", "z : e z e", "e :", "z : t"}, {}});
    const GrammarFindings findings = findings_of(grammar);
    ASSERT_EQ(findings.cycles.size(), 3u);
    EXPECT_EQ(names(grammar, {findings.cycles[0].nonterminal}), std::vector<std::string>{"x"});
    EXPECT_EQ(findings.cycles[0].rules, (std::vector<count_t>{2, 3, 4}));
    EXPECT_EQ(findings.cycles[1].rules, (std::vector<count_t>{3, 4, 2}));
    EXPECT_EQ(findings.cycles[2].rules, (std::vector<count_t>{5}));
    EXPECT_TRUE(findings.unproductive.empty());
    EXPECT_TRUE(findings.unreachable.empty());
}

TEST(GrammarChecks, UnproductiveAndUnreachableSymbols) {
    struct Case {
        GrammarDescription grammar;
        std::vector<std::string> unproductive;
        std::vector<std::string> unreachable;
    };
    const std::vector<Case> cases = {
        // Clean: every symbol reached and productive, the token u unused
        // by any rule is left out.
        {{{"t", "u"}, {"s : s t", "s :"}, {}}, {}, {}},
        // Left recursion without a way out, a cycle of two and a symbol
        // without rules; a rule with an unproductive symbol does not make
        // its nonterminal unproductive when another rule is productive.
        {{{"t"}, {"s : a t", "s : t", "a : a t", "b : c", "c : b", "s : b u"}, {}},
         {"a", "b", "c", "u"},
         {}},
        // Reached only from unreachable rules: nonterminals and the token
        // v, which no reachable rule uses; t is reached.
        {{{"t", "v"}, {"s : t", "a : b v t", "b : a", "b :"}, {}}, {}, {"v", "a", "b"}},
        // Nothing derives a string of tokens from the start symbol.
        {{{"t"}, {"s : s t"}, {}}, {"s"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(test_support::describe_rules(c.grammar));
        const Grammar grammar = test_support::build_grammar(c.grammar);
        const GrammarFindings findings = findings_of(grammar);
        EXPECT_EQ(names(grammar, findings.unproductive), c.unproductive);
        EXPECT_EQ(names(grammar, findings.unreachable), c.unreachable);
    }
}
