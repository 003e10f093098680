// The LR(0) states, their shifts and reductions, and the accept states.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "support/diagnostics.h"
#include "support/grammar_builder.h"

using test_support::build_grammar;

namespace {

using Records = std::vector<std::pair<int, std::vector<count_t>>>;

Lr0Automaton build(const Grammar &g) {
    Derivations d = set_derivations(g);
    set_nullable(g, d);
    return build_lr0_states(g, d);
}

std::vector<count_t> accessing_symbols(const Lr0Automaton &a) {
    std::vector<count_t> symbols;
    for (size_t s = 0; s < a.states.size(); ++s) {
        EXPECT_EQ(a.states[s].number, static_cast<count_t>(s));
        symbols.push_back(a.states[s].accessing_symbol);
    }
    return symbols;
}

Records shifts(const Lr0Automaton &a) {
    Records records;
    for (const ShiftRecord &r : a.shift_list) records.emplace_back(r.number, r.shifts);
    return records;
}

Records reductions(const Lr0Automaton &a) {
    Records records;
    for (const ReductionRecord &r : a.reduction_list) records.emplace_back(r.number, r.rules);
    return records;
}

}  // namespace

// S -> S a | b: the start state is reached from state 0 and gains the
// end-of-input shift in front of its own.
TEST(Lr0States, LeftRecursiveStartSymbol) {
    Grammar g = build_grammar({{"a", "b"}, {"S : S a", "S : b"}, {}});
    Lr0Automaton a = build(g);
    const count_t A = 3, B = 4, S = 5;
    EXPECT_EQ(accessing_symbols(a), (std::vector<count_t>{0, B, S, A, 0, 0}));
    EXPECT_EQ(a.states[2].kernel, (std::vector<count_t>{1}));
    EXPECT_EQ(a.states[3].kernel, (std::vector<count_t>{2}));
    EXPECT_EQ(shifts(a), (Records{{0, {1, 2}}, {2, {4, 3}}, {4, {5}}}));
    EXPECT_EQ(reductions(a), (Records{{1, {2}}, {3, {1}}}));
    EXPECT_EQ(a.final_state, 5);
    EXPECT_EQ(a.state_count, 6);
}

// S -> a S | b: state 0 has no transition on S, so a start state is added;
// the kernels met again from state 1 are found by hashing.
TEST(Lr0States, RightRecursiveStartSymbolGetsStartState) {
    Grammar g = build_grammar({{"a", "b"}, {"S : a S", "S : b"}, {}});
    Lr0Automaton a = build(g);
    const count_t A = 3, B = 4, S = 5;
    EXPECT_EQ(accessing_symbols(a), (std::vector<count_t>{0, A, B, S, S, 0, 0}));
    EXPECT_EQ(shifts(a), (Records{{0, {1, 2, 4}}, {1, {1, 2, 3}}, {4, {5}}, {5, {6}}}));
    EXPECT_EQ(reductions(a), (Records{{2, {2}}, {3, {1}}}));
    EXPECT_TRUE(a.states[4].kernel.empty());
    EXPECT_EQ(a.final_state, 6);
    EXPECT_EQ(a.state_count, 7);
}

// The state reached by the start symbol has no shifts: its new record is
// inserted in state order, here between the records of states 0 and 4.
TEST(Lr0States, AcceptRecordInsertedInStateOrder) {
    Grammar g = build_grammar({{"y", "z"}, {"S : A", "A : S", "A : B z", "B : y"}, {}});
    Lr0Automaton a = build(g);
    const count_t Y = 3, Z = 4, S = 5, A = 6, B = 7;
    EXPECT_EQ(accessing_symbols(a), (std::vector<count_t>{0, Y, S, A, B, Z, 0, 0}));
    EXPECT_EQ(shifts(a), (Records{{0, {1, 2, 3, 4}}, {2, {6}}, {4, {5}}, {6, {7}}}));
    EXPECT_EQ(a.final_state, 7);

    // Without the state that has shifts, the new record comes last before
    // the end states' record.
    Grammar h = build_grammar({{"y"}, {"S : A", "A : S", "A : y"}, {}});
    Lr0Automaton b = build(h);
    EXPECT_EQ(shifts(b), (Records{{0, {1, 2, 3}}, {2, {4}}, {4, {5}}}));
    EXPECT_EQ(b.state_count, 6);
}

// When the start symbol is numbered below a successor of state 0, the
// start state's entry goes right after the stop state's entry, which can
// put it before a successor with a greater symbol.
TEST(Lr0States, StartStateEntryAfterStopState) {
    struct Case {
        std::vector<std::string> rules;
        Records shifts;
    };
    const std::vector<Case> cases = {
        // Successors x (1), A (2): the walk stops at A, the last one.
        {{"S : A y", "A : x"}, {{0, {1, 2, 4}}, {2, {3}}, {4, {5}}, {5, {6}}}},
        // Successors x, y, A, B: the walk stops at A; S's entry precedes B's.
        {{"S : A y", "S : B", "A : x", "B : y"},
         {{0, {1, 2, 3, 6, 4}}, {3, {5}}, {6, {7}}, {7, {8}}}},
    };
    for (const Case &c : cases) {
        Grammar g = build_grammar({{"x", "y"}, c.rules, {}});
        EXPECT_EQ(shifts(build(g)), c.shifts) << c.rules.front() << " / " << c.rules.back();
    }
}

// The state that state 0 reaches by the start symbol shifts end of input
// to accept; a state with the same kernel reached from state 1 must not,
// so it is a state of its own.
TEST(Lr0States, AcceptingStateIsNotShared) {
    Grammar g = build_grammar({{"x", "w", "y", "z"}, {"S : B x", "S : w B", "B : S y", "B : z"}, {}});
    Lr0Automaton a = build(g);
    const count_t S = 7;
    ASSERT_GT(a.state_count, 5);
    EXPECT_EQ(a.states[3].accessing_symbol, S);
    EXPECT_EQ(a.states[5].accessing_symbol, S);
    EXPECT_EQ(a.states[3].kernel, a.states[5].kernel);
    const Records records = shifts(a);
    const count_t end = static_cast<count_t>(a.final_state - 1);
    for (const auto &[state, targets] : records) {
        const bool accepts = std::count(targets.begin(), targets.end(), end) > 0;
        EXPECT_EQ(accepts, state == 3) << state;
        if (state == 1) {
            EXPECT_EQ(targets[2], 5);
        }
        if (state == 3) {
            EXPECT_EQ(targets.front(), end);
        }
    }
}

// Only empty rules: state 0 is the only state before the accept states.
TEST(Lr0States, EmptyStartSymbol) {
    Grammar g = build_grammar({{}, {"s :"}, {}});
    Lr0Automaton a = build(g);
    EXPECT_EQ(accessing_symbols(a), (std::vector<count_t>{0, 3, 0, 0}));
    EXPECT_EQ(shifts(a), (Records{{0, {1}}, {1, {2}}, {2, {3}}}));
    EXPECT_EQ(reductions(a), (Records{{0, {1}}}));
    EXPECT_EQ(a.final_state, 3);
    EXPECT_EQ(a.state_count, 4);
}

// Kernels {1, 4} and {5} have the same item sum and share a bucket, but
// stay two states.
TEST(Lr0States, EqualItemSumsStayDistinct) {
    Grammar g = build_grammar({{"p", "q", "r"}, {"S : X p", "S : X q r", "X : p"}, {}});
    Lr0Automaton a = build(g);
    // 0 -p-> 1, 0 -X-> 2 {1,4}, 2 -p-> 3 {2}, 2 -q-> 4 {5}, 4 -r-> 5 {6}.
    ASSERT_GE(a.state_count, 6);
    EXPECT_EQ(a.states[2].kernel, (std::vector<count_t>{1, 4}));
    EXPECT_EQ(a.states[4].kernel, (std::vector<count_t>{5}));
    EXPECT_EQ(shifts(a)[1], (std::pair<int, std::vector<count_t>>{2, {3, 4}}));
    EXPECT_EQ(a.state_count, 9);  // plus start state, end and final state
}

// Grammars that describe no sensible language still give a complete
// automaton.
TEST(Lr0States, DegenerateGrammars) {
    struct Case {
        std::vector<std::string> rules;
        std::string start;  // empty: the first rule's left-hand side
        Records shifts;
        Records reductions;
    };
    const std::vector<Case> cases = {
        // Start symbol without rules: state 0 has nothing at all.
        {{"s : u x"}, "u", {{0, {1}}, {1, {2}}, {2, {3}}}, {}},
        // A -> A.
        {{"s : s"}, "", {{0, {1}}, {1, {2}}, {2, {3}}}, {{1, {1}}}},
        // Never terminates.
        {{"s : s x"}, "", {{0, {1}}, {1, {3, 2}}, {3, {4}}}, {{2, {1}}}},
        // Only the error token.
        {{"s : error"}, "", {{0, {1, 2}}, {2, {3}}, {3, {4}}}, {{1, {1}}}},
    };
    for (const Case &c : cases) {
        Grammar g = build_grammar({{"x"}, c.rules, {}});
        if (!c.start.empty())
            for (int s = g.token_count; s < g.symbol_count; ++s)
                if (g.symbol_names[s] == c.start) g.start_symbol = static_cast<count_t>(s);
        Lr0Automaton a = build(g);
        EXPECT_EQ(shifts(a), c.shifts) << c.rules.front();
        EXPECT_EQ(reductions(a), c.reductions) << c.rules.front();
        EXPECT_EQ(a.final_state, a.state_count - 1);
    }
}

namespace {

// Tokens e, a1 .. an and nonterminals C1 .. Cn with Ci -> aj Ci (j != i)
// and Ci -> e.  After a string of a's ending in ak the kernel holds
// Ci -> ak . Ci for every i not yet read, so there is a state for every k
// and nonempty subset of the other indices.
Grammar subset_grammar(int n, const std::vector<std::string> &endings = {"e"}) {
    std::vector<std::string> tokens = {"e"}, rules;
    for (int i = 1; i <= n; ++i) tokens.push_back("a" + std::to_string(i));
    for (int i = 1; i <= n; ++i) rules.push_back("S : C" + std::to_string(i));
    for (int i = 1; i <= n; ++i) {
        const std::string c = "C" + std::to_string(i);
        for (int j = 1; j <= n; ++j)
            if (j != i) rules.push_back(c + " : a" + std::to_string(j) + " " + c);
        for (const std::string &ending : endings) rules.push_back(c + " : " + ending);
    }
    return build_grammar({tokens, rules, {}});
}

int expected_subset_states(int n) {
    const int after_a = n * ((1 << (n - 1)) - 1);  // (k, live set)
    const int after_e = (1 << n) - 1;               // {Ci -> e . : i live}
    const int after_c = n * (n - 1) + n;            // Ci -> ak Ci . and S -> Ci .
    return 1 + after_a + after_e + after_c + 3;     // state 0, start, two end states
}

}  // namespace

TEST(Lr0States, StatesPastSixteenBits) {
    for (int n : {4, 5, 13}) EXPECT_EQ(build(subset_grammar(n)).state_count, expected_subset_states(n)) << n;
    EXPECT_GT(expected_subset_states(13), 32767);
}

namespace {

Lr0Automaton automaton_of(const Grammar &g, Derivations &d) {
    d = set_derivations(g);
    set_nullable(g, d);
    return build_lr0_states(g, d);
}

}  // namespace

TEST(AutomatonLimits, GotosAndLookaheadSetsPastSixteenBits) {
    // n = 11: 13425 states, but 11 * 10 * 512 gotos on the Ci; every goto
    // is found again by its number.
    Grammar g = subset_grammar(11);
    Derivations d;
    Lr0Automaton a = automaton_of(g, d);
    LalrTables t = build_lalr_lookaheads(g, d, a);
    EXPECT_GT(t.goto_count, 11 * 10 * 512);
    for (int i = 0; i < t.goto_count; ++i)
        ASSERT_EQ(goto_number(g, t, t.goto_source[i], t.state_symbol[t.goto_target[i]]), i) << i;

    // n = 10 with two empty rules for every Ci: each state after an a
    // reduces both empty rules of every live Ci, more look-ahead sets than
    // 16 bits count, and each Ci ends the input: every set is {$}.
    Grammar h = subset_grammar(10, {"", ""});
    Lr0Automaton b = automaton_of(h, d);
    LalrTables u = build_lalr_lookaheads(h, d, b);
    const int entries = u.lookahead_start[b.state_count];
    EXPECT_GT(entries, 32767);
    const std::vector<count_t> end_only = {0};
    for (int e = 0; e < entries; ++e)
        ASSERT_TRUE(std::ranges::equal(end_only, u.lookahead_set(e))) << e;
}
