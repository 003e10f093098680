// Action rows and default reductions of resolved states, and default
// gotos, on hand-made tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "conflicts/resolution.h"
#include "output/default_actions.h"
#include "support/bitset.h"
#include "support/cli_run.h"

namespace {

// Tokens: $ 0, error 1, $illegal. 2, a 3, b 4, c 5; nonterminal X 6.
constexpr count_t X = 6;

struct RowCase {
    const char *name;
    std::vector<count_t> shift_symbols;
    std::vector<std::pair<count_t, std::vector<int>>> lookaheads;  // rule, tokens
    // A token that is %nonassoc on the level of every rule, -1 for none.
    count_t nonassoc;
    std::vector<count_t> rules;           // the reduction record
    bool consistent;
    count_t want_default;
    std::vector<count_t> want_row;
};

void PrintTo(const RowCase &c, std::ostream *os) { *os << c.name; }

class ActionRow : public ::testing::TestWithParam<RowCase> {};

// State 0 is the state under test; state k > 0 is the target of its k-th
// shift, entered on that shift's symbol.  Resolution settles the state,
// and its row is what the packing takes in.
TEST_P(ActionRow, RowAndDefaultOfTheResolvedState) {
    const RowCase &c = GetParam();
    Grammar grammar;
    grammar.token_count = 6;
    grammar.symbol_count = 7;
    grammar.nonterminal_count = 1;
    grammar.rule_precedence.assign(6, c.nonassoc >= 0 ? 1 : 0);
    grammar.symbol_precedence.assign(7, 0);
    grammar.symbol_assoc.assign(7, Assoc::none);
    if (c.nonassoc >= 0) {
        grammar.symbol_precedence[c.nonassoc] = 1;
        grammar.symbol_assoc[c.nonassoc] = Assoc::nonassoc;
    }

    int states = static_cast<int>(c.shift_symbols.size()) + 1;
    ShiftRecord shifts{0, {}};
    ReductionRecord reductions{0, c.rules};
    LalrTables tables;
    tables.token_set_words = 1;
    tables.state_symbol.assign(states, 0);
    for (int k = 1; k < states; ++k) {
        tables.state_symbol[k] = c.shift_symbols[k - 1];
        shifts.shifts.push_back(static_cast<count_t>(k));
    }
    tables.state_shifts.assign(states, nullptr);
    if (!shifts.shifts.empty()) tables.state_shifts[0] = &shifts;
    tables.state_reductions.assign(states, nullptr);
    if (!c.rules.empty()) tables.state_reductions[0] = &reductions;
    tables.state_consistent.assign(states, 1);
    tables.state_consistent[0] = c.consistent;
    count_t entries = static_cast<count_t>(c.lookaheads.size());
    tables.lookahead_start.assign(states + 1, entries);
    tables.lookahead_start[0] = 0;
    for (const auto &[rule, tokens] : c.lookaheads) {
        tables.lookahead_rule.push_back(rule);
        tables.add_lookahead_set(std::vector<count_t>(tokens.begin(), tokens.end()));
    }

    const ResolvedActions actions = resolve_conflicts(grammar, tables);
    TableVectors vectors(states + 1);
    const std::vector<count_t> defaults = default_actions(actions, states, vectors);
    EXPECT_EQ(defaults[0], c.want_default);
    std::vector<count_t> row(6, 0);
    for (size_t k = 0; k < vectors.vector_froms[0].size(); ++k)
        row[vectors.vector_froms[0][k]] = vectors.vector_tos[0][k];
    EXPECT_EQ(row, c.want_row);
    EXPECT_EQ(vectors.vector_tally[0], static_cast<count_t>(vectors.vector_froms[0].size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionRow,
    ::testing::Values(
        // b is in both sets: rule 2, listed first, keeps it.  Both rules
        // then hold two tokens and the first one becomes the default.
        RowCase{"EarliestEntryWinsSharedTokenAndTies", {}, {{2, {3, 4}}, {5, {4, 5, 0}}},
                -1, {2, 5}, false, 2, {-5, 0, 0, 0, 0, -5}},
        // The shift on a beats the reduction; the token shifts end at the
        // goto on X, so the later b entry is no shift.
        RowCase{"ShiftsOverrideReductionsUpToTheFirstGoto", {3, X, 4}, {{1, {3, 4}}},
                -1, {1}, false, 1, {0, 0, 0, 1, 0, 0}},
        // b ties rule 3 and is nonassociative: its shift goes, and the
        // error stays beside the default.
        RowCase{"NonassocErrorStaysBesideADefault", {4}, {{3, {0, 4, 5}}}, 4, {3}, false, 3,
                {0, 0, 0, 0, flag_entry, 0}},
        // Every look-ahead of rule 3 was shifted (a, without a level) or
        // made an error (b): its count is 0, so there is no default and
        // the error entry goes.
        RowCase{"RuleWithoutTokensLeftIsNoDefault", {3, 4}, {{3, {3, 4}}}, 4, {3}, false, 0,
                {0, 0, 0, 1, 0, 0}},
        // A state that shifts error keeps every reduction in its row; the
        // error made of c goes with the default.
        RowCase{"ShiftingErrorMeansNoDefault", {1, 5}, {{2, {0, 3, 5}}}, 5, {2}, false, 0,
                {-2, 1, 0, -2, 0, 0}},
        RowCase{"ConsistentStateReducesByItsRule", {X}, {}, -1, {4}, true, 4,
                {0, 0, 0, 0, 0, 0}},
        RowCase{"NoReductionsNoDefault", {3, 5}, {}, -1, {}, true, 0, {0, 0, 0, 1, 0, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

// Nonterminals 6, 7, 8 over 9 states: 6 goes to 5 twice and to 3 twice
// (a tie: the lower state 3 wins), 7 always to 4, 8 has no gotos.
TEST(DefaultGotos, TieRuleEmptyColumnAndNoGotos) {
    Grammar grammar;
    grammar.token_count = 6;
    grammar.symbol_count = 9;
    grammar.nonterminal_count = 3;
    LalrTables tables;
    tables.goto_index = {0, 4, 6, 6};
    tables.goto_source = {0, 1, 2, 7, 0, 8};
    tables.goto_target = {5, 3, 5, 3, 4, 4};
    int state_count = 9;

    TableVectors vectors(state_count + 3);
    EXPECT_EQ(default_gotos(grammar, tables, state_count, vectors),
              (std::vector<count_t>{3, 4, -1}));

    EXPECT_EQ(vectors.vector_froms[9], (std::vector<count_t>{0, 2}));
    EXPECT_EQ(vectors.vector_tos[9], (std::vector<count_t>{5, 5}));
    EXPECT_EQ(vectors.vector_tally[9], 2);
    EXPECT_EQ(vectors.vector_width[9], 3);
    for (int v : {10, 11}) {
        EXPECT_TRUE(vectors.vector_froms[v].empty());
        EXPECT_EQ(vectors.vector_tally[v], 0);
        EXPECT_EQ(vectors.vector_width[v], 0);
    }
}

TEST(DefaultGotos, MostFrequentTargetWins) {
    Grammar grammar;
    grammar.token_count = 6;
    grammar.symbol_count = 7;
    LalrTables tables;
    tables.goto_index = {0, 3};
    tables.goto_source = {1, 2, 4};
    tables.goto_target = {7, 2, 7};
    std::vector<count_t> counts(8);
    EXPECT_EQ(default_goto(grammar, tables, 6, counts), 7);
    EXPECT_EQ(counts, std::vector<count_t>(8));
}

}  // namespace
