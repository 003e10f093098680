// Per-state tables, the states that get look-ahead sets, the goto tables
// and their limits.  The look-ahead sets themselves are checked against a
// canonical construction in automaton_canonical.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "support/bitset.h"
#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "support/grammar_builder.h"

using test_support::build_grammar;

namespace {

// The tables hold pointers into the automaton's records, so both are kept in one object and a
// copy's tables would still point at the records of the original.
struct Built {
    Grammar grammar;
    Derivations derivations;
    Lr0Automaton automaton;
    LalrTables tables;
};

// Each step reads what the earlier ones filled in: the nullable flags must be set before the
// states are built, and the look-ahead pass needs all three results. Returning a pointer keeps the
// whole set at one address for the life of the test.
std::unique_ptr<Built> build(const std::vector<std::string> &tokens, const std::vector<std::string> &rules) {
    auto b = std::make_unique<Built>();
    b->grammar = build_grammar({tokens, rules, {}});
    b->derivations = set_derivations(b->grammar);
    set_nullable(b->grammar, b->derivations);
    b->automaton = build_lr0_states(b->grammar, b->derivations);
    b->tables = build_lalr_lookaheads(b->grammar, b->derivations, b->automaton);
    return b;
}

// "rule:{tokens}" for each look-ahead entry of a state.
std::vector<std::string> entries(const Built &b, int state) {
    std::vector<std::string> list;
    const LalrTables &t = b.tables;
    // The entries of a state are the half-open range from its own start to the next state's start,
    // so the array has one element more than there are states, and equal neighbours mean no
    // entries.
    for (int e = t.lookahead_start[state]; e < t.lookahead_start[state + 1]; ++e) {
        std::string text = std::to_string(t.lookahead_rule[e]) + ":";
        // Every token brings its own leading space, so rule 1 with $ and else reads "1: $ else".
        for (count_t tok : t.lookahead_set(e)) text += " " + b.grammar.symbol_names[tok];
        list.push_back(text);
    }
    return list;
}

}  // namespace

TEST(Lalr, PerStateTablesPointAtTheRecords) {
    auto b = build({"a", "b"}, {"S : a S", "S : b"});
    const LalrTables &t = b->tables;
    // State 0, the states after a, b and a S, then the added start state and the two end states
    // make seven.
    ASSERT_EQ(t.state_cores.size(), 7u);
    for (int s = 0; s < 7; ++s) {
        EXPECT_EQ(t.state_cores[s], &b->automaton.states[s]);
        EXPECT_EQ(t.state_symbol[s], b->automaton.states[s].accessing_symbol);
    }
    // Shifts in states 0, 1, 4, 5; reductions in states 2, 3.
    const std::vector<int> shifting = {0, 1, 4, 5}, reducing = {2, 3};
    // State 6, the final state, is in neither list, so both of its pointers must be null.
    for (int s = 0; s < 7; ++s) {
        const bool shifts = std::count(shifting.begin(), shifting.end(), s) > 0;
        const bool reduces = std::count(reducing.begin(), reducing.end(), s) > 0;
        EXPECT_EQ(t.state_shifts[s] != nullptr, shifts) << s;
        if (shifts) {
            EXPECT_EQ(t.state_shifts[s]->number, s);
        }
        EXPECT_EQ(t.state_reductions[s] != nullptr, reduces) << s;
        if (reduces) {
            EXPECT_EQ(t.state_reductions[s]->number, s);
        }
    }
    // Three predefined symbols and a, b make five tokens, which fit in one word.
    EXPECT_EQ(t.token_set_words, 1);
}

TEST(Lalr, LookaheadEntriesOnlyWhereNeeded) {
    struct Case {
        std::string what;
        std::vector<std::string> tokens, rules;
        int state;
        // 1 where the state can act without looking at the next token. A 0 does not imply entries:
        // a state that shifts error but reduces nothing has 0 and an empty list.
        uint8_t consistent;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        // State 0: reduce A -> . and shift only nonterminals (A, the added S).
        {"one reduction, nonterminal shifts", {"x", "y"}, {"S : A x", "A :", "A : A y"}, 0, 1, {}},
        // State 2 (S -> x .): nothing else.
        {"one reduction, no shifts", {"x", "y"}, {"S : A x", "A :", "A : A y"}, 2, 1, {}},
        // State 1: S -> x . and S -> x . y.
        {"one reduction and a token shift", {"x", "y"}, {"S : x", "S : x y"}, 1, 0, {"1: $"}},
        {"two reductions", {"x"}, {"S : A", "S : B", "A : x", "B : x"}, 1, 0, {"3: $", "4: $"}},
        // State 0 shifts error but cannot reduce: no entries.
        {"error shift without reductions", {"x"}, {"S : error x", "S : x"}, 0, 0, {}},
        // State 0 reduces S -> . and shifts error.
        {"error shift with a reduction", {"x"}, {"S : error x", "S :"}, 0, 0, {"2: $"}},
        // State 2 is reached from state 0 by S and shifts end of input.
        {"accept shift and a reduction", {"x"}, {"S : S", "S : x"}, 2, 0, {"1: $"}},
    };
    for (const Case &c : cases) {
        auto b = build(c.tokens, c.rules);
        EXPECT_EQ(b->tables.state_consistent[c.state], c.consistent) << c.what;
        EXPECT_EQ(entries(*b, c.state), c.entries) << c.what;
    }
}

TEST(Lalr, EntriesFollowStateAndRuleOrder) {
    // The dangling else: state 8 can reduce the short if or shift else.
    auto b = build({"if", "then", "else", "other", "e"},
                   {"S : if E then S", "S : if E then S else S", "S : other", "E : e"});
    const LalrTables &t = b->tables;
    int total = 0;
    for (int s = 0; s < b->automaton.state_count; ++s) {
        ASSERT_LE(t.lookahead_start[s], t.lookahead_start[s + 1]);
        // The differences add up to the last start minus the first, so comparing the total with
        // the last start below also proves that the first is 0.
        total += t.lookahead_start[s + 1] - t.lookahead_start[s];
        if (t.lookahead_start[s] != t.lookahead_start[s + 1]) {
            // A state with entries has one for each of its reductions, in the same order as its
            // reduction record.
            EXPECT_EQ(t.state_reductions[s]->rules,
                      std::vector<count_t>(t.lookahead_rule.begin() + t.lookahead_start[s],
                                           t.lookahead_rule.begin() + t.lookahead_start[s + 1]));
        }
    }
    EXPECT_EQ(t.lookahead_start[b->automaton.state_count], total);
    EXPECT_EQ(static_cast<int>(t.lookahead_rule.size()), total);
    ASSERT_EQ(total, 1);
    // The first state whose end offset is not 0 owns the only entry; the assertion that the total
    // is 1 guarantees that the search stops.
    int conflict_state = 0;
    while (t.lookahead_start[conflict_state + 1] == 0) ++conflict_state;
    // The short if can end the input or stand before the else of an enclosing if, so both tokens
    // are in the set, in token order.
    EXPECT_EQ(entries(*b, conflict_state), (std::vector<std::string>{"1: $ else"}));
}

TEST(Lalr, GotoTablesSortedAndFoundByMapGoto) {
    auto b = build({"x", "y", "(", ")"},
                   {"S : A B", "A : ( A )", "A : x", "B : ( B )", "B : y", "S : ( S )"});
    const Grammar &g = b->grammar;
    const LalrTables &t = b->tables;
    // Indexed by nonterminal number less token_count, with one closing element so that the last
    // nonterminal also has an end.
    ASSERT_EQ(t.goto_index.size(), static_cast<size_t>(g.nonterminal_count + 1));
    EXPECT_EQ(t.goto_index[g.nonterminal_count], t.goto_count);
    std::set<std::pair<int, int>> seen;
    for (int a = g.token_count; a < g.symbol_count; ++a) {
        const int first = t.goto_index[a - g.token_count], last = t.goto_index[a - g.token_count + 1];
        for (int i = first; i < last; ++i) {
            EXPECT_EQ(t.state_symbol[t.goto_target[i]], a);
            if (i > first) {
                // Strictly ascending sources also rule out two gotos from one state on the same
                // nonterminal.
                EXPECT_LT(t.goto_source[i - 1], t.goto_source[i]);
            }
            // goto_number must invert the table: source state and symbol lead back to the same
            // index.
            EXPECT_EQ(goto_number(g, t, t.goto_source[i], a), i);
            seen.insert({t.goto_source[i], a});
        }
    }
    // Every nonterminal shift of every record is a goto.
    size_t nonterminal_shifts = 0;
    for (const ShiftRecord &r : b->automaton.shift_list)
        for (count_t target : r.shifts)
            if (!g.is_token(t.state_symbol[target])) {
                ++nonterminal_shifts;
                EXPECT_TRUE(seen.count({r.number, t.state_symbol[target]})) << r.number;
            }
    // The pairs in the table are distinct and each nonterminal shift was found among them, so
    // equal counts leave no room for a goto without a shift.
    EXPECT_EQ(nonterminal_shifts, static_cast<size_t>(t.goto_count));
    // There are seven: S and A from state 0 and from the state after their "(", and B from the two
    // states after A and from the state after its own "(".
    EXPECT_GT(t.goto_count, 6);
}

TEST(LalrDeathTest, GotoNumberWithoutGotoIsAnInternalError) {
    auto b = build({"x"}, {"S : A x", "A : x"});
    // S is the first nonterminal and A the second. State 1 is reached by x and only reduces A : x,
    // so it has no goto on A and the lookup must end the process with status 3.
    const int a = b->grammar.token_count + 1;
    EXPECT_EXIT(goto_number(b->grammar, b->tables, 1, a), testing::ExitedWithCode(3),
                "internal error, goto_number");
}
