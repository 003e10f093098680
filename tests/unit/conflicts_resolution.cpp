// Precedence resolution on hand-made automaton tables, so that each case
// shows exactly the state it edits.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/bitset.h"
#include "conflicts/resolution.h"
#include "support/grammar_builder.h"
#include "unit/conflicts_hand_tables.h"

namespace {

using test_support::PrecedenceLine;
using namespace conflicts_test;

std::vector<count_t> tokens_of(const Grammar &grammar, const LalrTables &tables, int entry) {
    std::vector<count_t> tokens;
    for (int t = 0; t < grammar.token_count; ++t)
        if (bit_test(tables.lookahead_set(entry), t)) tokens.push_back(static_cast<count_t>(t));
    return tokens;
}

// Runs resolution with -v into a scratch listing and returns its text.
std::string resolve_verbose(const Grammar &grammar, LalrTables &tables,
                            ConflictResults &results) {
    FILE *listing = std::tmpfile();
    results = resolve_conflicts(grammar, tables, true, listing);
    std::string text = read_back(listing);
    std::fclose(listing);
    return text;
}

// Tokens: $ 0, error 1, $illegal. 2, NUM 3, '+' 4, '*' 5; E is 6.
constexpr count_t END = 0, PLUS = 4, TIMES = 5, E = 6;

Grammar expression_grammar(const std::vector<PrecedenceLine> &precedence) {
    return test_support::build_grammar(
        {{"NUM", "'+'", "'*'"}, {"E : E '+' E", "E : E '*' E", "E : NUM"}, precedence});
}

// The state after E '+' E: E -> E '+' E . (rule 1), E -> E . '+' E and
// E -> E . '*' E.  State 1 is entered by E, 2 by '+', 3 by '*'.
std::vector<HandState> plus_state() {
    return {{0, {}, {}, {}},
            {E, {2, 3}, {1}, {{END, PLUS, TIMES}}},
            {PLUS, {}, {}, {}},
            {TIMES, {}, {}, {}}};
}

struct PrecedenceCase {
    const char *what;
    std::vector<PrecedenceLine> precedence;
    std::vector<count_t> shifts_after;     // state 1's record after resolution
    std::vector<count_t> lookaheads_after; // rule 1's set after resolution
    std::vector<count_t> errors;
    bool flagged;
    const char *lines;
};

TEST(ConflictResolution, PrecedenceAndAssociativityOfRuleAgainstToken) {
    const std::vector<PrecedenceCase> cases = {
        // Rule 1 takes the level of '+'.  '+' ties it and is left
        // associative: reduce, the '+' shift goes.  '*' binds tighter: shift.
        {"left, tighter token",
         {{Assoc::left, {"'+'"}}, {Assoc::left, {"'*'"}}},
         {0, 3}, {END, PLUS}, {}, false,
         "Conflict in state 1 between rule 1 and token '+' resolved as reduce.\n"
         "Conflict in state 1 between rule 1 and token '*' resolved as shift.\n"},
        // Right associative tie: shift, '+' leaves the look-ahead set.
        {"right",
         {{Assoc::right, {"'+'"}}, {Assoc::left, {"'*'"}}},
         {2, 3}, {END}, {}, false,
         "Conflict in state 1 between rule 1 and token '+' resolved as shift.\n"
         "Conflict in state 1 between rule 1 and token '*' resolved as shift.\n"},
        // Nonassociative tie: both go and '+' becomes an explicit error.
        {"nonassoc",
         {{Assoc::nonassoc, {"'+'"}}, {Assoc::left, {"'*'"}}},
         {0, 3}, {END}, {PLUS}, false,
         "Conflict in state 1 between rule 1 and token '+' resolved as an error.\n"
         "Conflict in state 1 between rule 1 and token '*' resolved as shift.\n"},
        // '*' declared on an earlier line than '+' binds looser: reduce.
        {"looser token",
         {{Assoc::left, {"'*'"}}, {Assoc::right, {"'+'"}}},
         {2, 0}, {END, TIMES}, {}, false,
         "Conflict in state 1 between rule 1 and token '+' resolved as shift.\n"
         "Conflict in state 1 between rule 1 and token '*' resolved as reduce.\n"},
        // '*' has no level: its conflict stays and the state is flagged.
        {"token without precedence",
         {{Assoc::left, {"'+'"}}},
         {0, 3}, {END, PLUS, TIMES}, {}, true,
         "Conflict in state 1 between rule 1 and token '+' resolved as reduce.\n"},
        // The rule has no level: nothing is settled.
        {"rule without precedence", {}, {2, 3}, {END, PLUS, TIMES}, {}, true, ""},
    };
    for (const PrecedenceCase &c : cases) {
        SCOPED_TRACE(c.what);
        Grammar grammar = expression_grammar(c.precedence);
        HandAutomaton hand;
        build_tables(grammar, plus_state(), hand);
        ConflictResults results;
        EXPECT_EQ(resolve_verbose(grammar, hand.tables, results), c.lines);
        EXPECT_EQ(hand.tables.state_shifts[1]->shifts, c.shifts_after);
        EXPECT_EQ(tokens_of(grammar, hand.tables, 0), c.lookaheads_after);
        EXPECT_EQ(results.state_errors[1], c.errors);
        EXPECT_EQ(results.state_has_conflicts[1] != 0, c.flagged);
        EXPECT_EQ(results.conflicts_found != 0, c.flagged);
        for (int s : {0, 2, 3}) {
            EXPECT_EQ(results.state_has_conflicts[s], 0);
            EXPECT_TRUE(results.state_errors[s].empty());
        }
    }
}

TEST(ConflictResolution, SameResultsWithoutVerboseAndNoText) {
    Grammar grammar = expression_grammar({{Assoc::nonassoc, {"'+'"}}, {Assoc::left, {"'*'"}}});
    HandAutomaton hand;
    build_tables(grammar, plus_state(), hand);
    FILE *listing = std::tmpfile();
    ConflictResults results = resolve_conflicts(grammar, hand.tables, false, listing);
    EXPECT_EQ(read_back(listing), "");
    std::fclose(listing);
    EXPECT_EQ(hand.tables.state_shifts[1]->shifts, (std::vector<count_t>{0, 3}));
    EXPECT_EQ(results.state_errors[1], (std::vector<count_t>{PLUS}));
}

// Tokens: $ 0, error 1, $illegal. 2, NUM 3, '<' 4, '=' 5, ';' 6; S 7, E 8.
// Rules 1 E -> E '<' E, 2 E -> E '=' E, 3 E -> NUM, 4 S -> E ';'.
Grammar comparison_grammar() {
    return test_support::build_grammar(
        {{"NUM", "'<'", "'='", "';'"},
         {"E : E '<' E", "E : E '=' E", "E : NUM", "S : E ';'"},
         {{Assoc::nonassoc, {"'<'"}}, {Assoc::nonassoc, {"'='"}}}});
}

// A state reducing both comparison rules, each on the token of its own
// level: each entry makes one token an error, and the state keeps both
// (a list per entry alone would lose '<').
TEST(ConflictResolution, ErrorListsOfSeveralEntriesAreCombined) {
    Grammar grammar = comparison_grammar();
    // Rule 1 (level 1) meets '<' (level 1) and rule 2 (level 2) meets '='
    // (level 2): two ties, one in each entry.
    ConflictResults results;
    HandAutomaton tie;
    build_tables(grammar,
                 {{0, {}, {}, {}},
                  {8, {2, 3}, {1, 2}, {{0, 4}, {0, 5}}},
                  {4, {}, {}, {}},
                  {5, {}, {}, {}}},
                 tie);
    std::string lines = resolve_verbose(grammar, tie.tables, results);
    EXPECT_EQ(lines,
              "Conflict in state 1 between rule 1 and token '<' resolved as an error.\n"
              "Conflict in state 1 between rule 2 and token '=' resolved as an error.\n");
    EXPECT_EQ(results.state_errors[1], (std::vector<count_t>{4, 5}));
    EXPECT_EQ(tie.tables.state_shifts[1]->shifts, (std::vector<count_t>{0, 0}));
    // Both sets keep only $, which they share: a reduce/reduce conflict.
    EXPECT_EQ(results.state_has_conflicts[1], 1);
    EXPECT_EQ(count_reduce_reduce(tie.tables, results, 1), 1);
    EXPECT_EQ(count_shift_reduce(grammar, tie.tables, results, 1), 0);
}

// Every shift/reduce conflict settled, but two rules share a look-ahead:
// the state stays flagged.
TEST(ConflictResolution, ReduceReduceFlaggedAfterShiftReduceSettled) {
    Grammar grammar = expression_grammar({{Assoc::left, {"'+'"}}, {Assoc::left, {"'*'"}}});
    HandAutomaton hand;
    // Rule 1 reduces on $, '+' and '*'; rule 3 (no precedence) on $ and
    // '*'.  '+' reduces by rule 1, '*' shifts over rule 1; rule 3 has no
    // level, so its '*' stays against the shift, and $ is in both sets.
    build_tables(grammar,
                 {{0, {}, {}, {}},
                  {E, {2, 3}, {1, 3}, {{END, PLUS, TIMES}, {END, TIMES}}},
                  {PLUS, {}, {}, {}},
                  {TIMES, {}, {}, {}}},
                 hand);
    ConflictResults results;
    resolve_verbose(grammar, hand.tables, results);
    EXPECT_EQ(hand.tables.state_shifts[1]->shifts, (std::vector<count_t>{0, 3}));
    EXPECT_EQ(tokens_of(grammar, hand.tables, 0), (std::vector<count_t>{END, PLUS}));
    EXPECT_EQ(results.state_has_conflicts[1], 1);
    EXPECT_EQ(count_shift_reduce(grammar, hand.tables, results, 1), 1);   // '*'
    EXPECT_EQ(count_reduce_reduce(hand.tables, results, 1), 1);  // $
}

TEST(ConflictResolution, CountsOfStatesWithoutShiftsOrWithOneEntry) {
    Grammar grammar = expression_grammar({});
    HandAutomaton hand;
    // State 1: two rules on $, no shifts.  State 2: one rule sharing '+'
    // with its shift, which stays unsettled.
    build_tables(grammar,
                 {{0, {}, {}, {}},
                  {E, {}, {1, 3}, {{END, PLUS}, {END}}},
                  {PLUS, {3}, {2}, {{END, PLUS}}},
                  {PLUS, {}, {}, {}}},
                 hand);
    ConflictResults results = resolve_conflicts(grammar, hand.tables, false, nullptr);
    EXPECT_EQ(count_shift_reduce(grammar, hand.tables, results, 1), 0);
    EXPECT_EQ(count_reduce_reduce(hand.tables, results, 1), 1);
    EXPECT_EQ(count_shift_reduce(grammar, hand.tables, results, 2), 1);
    EXPECT_EQ(count_reduce_reduce(hand.tables, results, 2), 0);
    EXPECT_EQ(results.state_has_conflicts, (std::vector<uint8_t>{0, 1, 1, 0}));
}

}  // namespace
