// Action rows, default reductions and default gotos, on hand-made tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "output/default_actions.h"
#include "support/cli_run.h"

namespace {

// Tokens: $ 0, error 1, $illegal. 2, a 3, b 4, c 5; nonterminal X 6.
constexpr count_t X = 6;

struct RowCase {
    const char *name;
    std::vector<count_t> shift_symbols;   // -1: a shift removed by resolution
    std::vector<std::pair<count_t, std::vector<int>>> lookaheads;  // rule, tokens
    std::vector<count_t> errors;
    std::vector<count_t> rules;           // the reduction record
    bool consistent;
    count_t want_default;
    std::vector<count_t> want_row;
};

void PrintTo(const RowCase &c, std::ostream *os) { *os << c.name; }

class ActionRow : public ::testing::TestWithParam<RowCase> {};

// State 0 is the state under test; state k > 0 is the target of its k-th
// shift, entered on that shift's symbol.
TEST_P(ActionRow, BuildsRowAndDefault) {
    const RowCase &c = GetParam();
    Grammar grammar;
    grammar.token_count = 6;
    grammar.symbol_count = 7;
    grammar.nonterminal_count = 1;

    int states = static_cast<int>(c.shift_symbols.size()) + 1;
    ShiftRecord shifts{0, {}};
    ReductionRecord reductions{0, c.rules};
    LalrTables tables;
    tables.token_set_words = 1;
    tables.state_symbol.assign(states, 0);
    for (int k = 1; k < states; ++k) {
        count_t symbol = c.shift_symbols[k - 1];
        tables.state_symbol[k] = symbol < 0 ? 0 : symbol;
        shifts.shifts.push_back(static_cast<count_t>(symbol < 0 ? 0 : k));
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
        set_word set = 0;
        for (int t : tokens) bit_set(&set, t);
        tables.lookahead_sets.push_back(set);
    }
    ConflictResults conflicts;
    conflicts.state_errors.resize(states);
    conflicts.state_errors[0] = c.errors;

    RowBuffer row(6);
    EXPECT_EQ(build_action_row(grammar, tables, conflicts, 0, row), c.want_default);
    EXPECT_EQ(row.entries, c.want_row);
    // The buffer holds one row at a time: a state without actions, built
    // next, leaves nothing of the row before.
    const int empty_state = states - 1;
    if (empty_state > 0) {
        EXPECT_EQ(build_action_row(grammar, tables, conflicts, empty_state, row), 0);
        EXPECT_EQ(row.entries, std::vector<count_t>(6, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionRow,
    ::testing::Values(
        // b is in both sets: rule 2, listed first, keeps it.  Both rules
        // then hold two tokens and the first one becomes the default.
        RowCase{"EarliestEntryWinsSharedTokenAndTies", {}, {{2, {3, 4}}, {5, {4, 5, 0}}},
                {}, {2, 5}, false, 2, {-5, 0, 0, 0, 0, -5}},
        // The shift on a beats the reduction; the scan stops at the goto on
        // X, so the later b entry is no shift.
        RowCase{"ShiftsOverrideReductionsUpToTheFirstGoto", {3, -1, X, 4}, {{1, {3, 4}}},
                {}, {1}, false, 1, {0, 0, 0, 1, 0, 0}},
        RowCase{"NonassocErrorStaysBesideADefault", {}, {{3, {0, 5}}}, {4}, {3}, false, 3,
                {0, 0, 0, 0, flag_entry, 0}},
        // Every look-ahead of rule 3 was shifted or made an error: its
        // count is 0, so there is no default and the error entry goes.
        RowCase{"RuleWithoutTokensLeftIsNoDefault", {3}, {{3, {3, 4}}}, {4}, {3}, false, 0,
                {0, 0, 0, 1, 0, 0}},
        // A state that shifts error keeps every reduction in its row.
        RowCase{"ShiftingErrorMeansNoDefault", {1}, {{2, {0, 3}}}, {5}, {2}, false, 0,
                {-2, 1, 0, -2, 0, 0}},
        RowCase{"ConsistentStateReducesByItsRule", {X}, {}, {}, {4}, true, 4,
                {0, 0, 0, 0, 0, 0}},
        RowCase{"NoReductionsNoDefault", {3, 5}, {}, {}, {}, true, 0, {0, 0, 0, 1, 0, 2}}),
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

    FILE *out = tmpfile();
    TableVectors vectors(state_count + 3);
    write_default_gotos(out, grammar, tables, state_count, vectors);
    EXPECT_EQ(test_support::stream_contents(out),
              "\nstatic short yydefgoto[] = {     3,\n     4,    -1\n};\n");
    fclose(out);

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
