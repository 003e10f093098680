// Precedence resolution on hand-made automaton tables, so that each case
// shows exactly the state it settles: the record it returns, the lines of
// the listing, and tables left as they were built.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "conflicts/report.h"
#include "conflicts/resolution.h"
#include "support/bitset.h"
#include "support/grammar_builder.h"
#include "unit/conflicts_hand_tables.h"

namespace {

using test_support::PrecedenceLine;
using namespace conflicts_test;

constexpr count_t ERR = TokenAction::error;
using Actions = std::vector<std::pair<count_t, count_t>>;  // token, action

std::vector<count_t> tokens_of(const LalrTables &tables, int entry) {
    const std::span<const count_t> tokens = tables.lookahead_set(entry);
    return std::vector<count_t>(tokens.begin(), tokens.end());
}

Actions pairs(std::span<const TokenAction> actions) {
    Actions out;
    for (const TokenAction &action : actions) out.emplace_back(action.token, action.action);
    return out;
}

// "state token shift-target: rules" for each conflict that stays.
std::vector<std::string> conflict_lines(const ResolvedActions &actions) {
    std::vector<std::string> lines;
    for (const Conflict &conflict : actions.conflicts) {
        std::string line = std::to_string(conflict.state) + " " + std::to_string(conflict.token) +
                           (conflict.shifted ? " shift " + std::to_string(conflict.shift_target) : "") +
                           ":";
        for (count_t rule : conflict.rules) line += " " + std::to_string(rule);
        lines.push_back(line);
    }
    return lines;
}

// Resolution, then the summary with -v into a scratch listing.
struct Resolved {
    ResolvedActions actions;
    std::string listing;
};
Resolved resolve_verbose(const Grammar &grammar, const LalrTables &tables) {
    Resolved out{resolve_conflicts(grammar, tables), ""};
    FILE *listing = std::tmpfile();
    testing::internal::CaptureStderr();
    report_conflicts(grammar, out.actions, listing);
    testing::internal::GetCapturedStderr();
    out.listing = read_back(listing);
    std::fclose(listing);
    return out;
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
    Actions actions;                 // state 1's token actions
    Actions overridden;              // state 1's overridden reductions
    std::vector<std::string> conflicts;
    const char *lines;
};

// State 1 reduces by rule 1 on $ '+' '*' and shifts '+' and '*'; rule 1
// takes the most tokens wherever it keeps one, so it is the default.
TEST(ConflictResolution, PrecedenceAndAssociativityOfRuleAgainstToken) {
    const std::vector<PrecedenceCase> cases = {
        // Rule 1 takes the level of '+'.  '+' ties it and is left
        // associative: reduce, the '+' shift goes.  '*' binds tighter: shift.
        {"left, tighter token",
         {{Assoc::left, {"'+'"}}, {Assoc::left, {"'*'"}}},
         {{TIMES, 3}}, {}, {},
         "Conflict in state 1 between rule 1 and token '+' resolved as reduce.\n"
         "Conflict in state 1 between rule 1 and token '*' resolved as shift.\n"},
        // Right associative tie: shift, the reduction keeps only $.
        {"right",
         {{Assoc::right, {"'+'"}}, {Assoc::left, {"'*'"}}},
         {{PLUS, 2}, {TIMES, 3}}, {}, {},
         "Conflict in state 1 between rule 1 and token '+' resolved as shift.\n"
         "Conflict in state 1 between rule 1 and token '*' resolved as shift.\n"},
        // Nonassociative tie: both go and '+' becomes an explicit error.
        {"nonassoc",
         {{Assoc::nonassoc, {"'+'"}}, {Assoc::left, {"'*'"}}},
         {{PLUS, ERR}, {TIMES, 3}}, {}, {},
         "Conflict in state 1 between rule 1 and token '+' resolved as an error.\n"
         "Conflict in state 1 between rule 1 and token '*' resolved as shift.\n"},
        // '*' declared on an earlier line than '+' binds looser: reduce.
        {"looser token",
         {{Assoc::left, {"'*'"}}, {Assoc::right, {"'+'"}}},
         {{PLUS, 2}}, {}, {},
         "Conflict in state 1 between rule 1 and token '+' resolved as shift.\n"
         "Conflict in state 1 between rule 1 and token '*' resolved as reduce.\n"},
        // '*' has no level: its conflict stays, the shift wins it.
        {"token without precedence",
         {{Assoc::left, {"'+'"}}},
         {{TIMES, 3}}, {{TIMES, -1}}, {"1 5 shift 3: 1"},
         "Conflict in state 1 between rule 1 and token '+' resolved as reduce.\n"
         "State 1 contains 1 shift/reduce conflict.\n"},
        // The rule has no level: nothing is settled.
        {"rule without precedence", {},
         {{PLUS, 2}, {TIMES, 3}}, {{PLUS, -1}, {TIMES, -1}}, {"1 4 shift 2: 1", "1 5 shift 3: 1"},
         "State 1 contains 2 shift/reduce conflicts.\n"},
    };
    for (const PrecedenceCase &c : cases) {
        SCOPED_TRACE(c.what);
        Grammar grammar = expression_grammar(c.precedence);
        HandAutomaton hand;
        build_tables(grammar, plus_state(), hand);
        const Resolved resolved = resolve_verbose(grammar, hand.tables);
        const ResolvedActions &actions = resolved.actions;
        EXPECT_EQ(resolved.listing, c.lines);
        EXPECT_EQ(pairs(actions.actions(1)), c.actions);
        EXPECT_EQ(pairs(actions.overridden_reductions(1)), c.overridden);
        EXPECT_EQ(conflict_lines(actions), c.conflicts);
        EXPECT_EQ(actions.default_rule, (std::vector<count_t>{0, 1, 0, 0}));
        EXPECT_EQ(actions.by_lookahead, (std::vector<uint8_t>{0, 1, 0, 0}));
        for (int s : {0, 2, 3}) {
            EXPECT_TRUE(actions.actions(s).empty());
            EXPECT_TRUE(actions.overridden_reductions(s).empty());
        }
        // The automaton and its look-ahead sets stay as they were built.
        EXPECT_EQ(hand.tables.state_shifts[1]->shifts, (std::vector<count_t>{2, 3}));
        EXPECT_EQ(tokens_of(hand.tables, 0), (std::vector<count_t>{END, PLUS, TIMES}));
    }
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
// level: each entry makes one token an error, and the state keeps both.
TEST(ConflictResolution, ErrorsOfSeveralEntriesAreAllKept) {
    Grammar grammar = comparison_grammar();
    // Rule 1 (level 1) meets '<' (level 1) and rule 2 (level 2) meets '='
    // (level 2): two ties, one in each entry.
    HandAutomaton tie;
    build_tables(grammar,
                 {{0, {}, {}, {}},
                  {8, {2, 3}, {1, 2}, {{0, 4}, {0, 5}}},
                  {4, {}, {}, {}},
                  {5, {}, {}, {}}},
                 tie);
    const Resolved resolved = resolve_verbose(grammar, tie.tables);
    // Both sets keep only $, which they share: a reduce/reduce conflict,
    // which rule 1, listed first, wins.
    EXPECT_EQ(resolved.listing,
              "Conflict in state 1 between rule 1 and token '<' resolved as an error.\n"
              "Conflict in state 1 between rule 2 and token '=' resolved as an error.\n"
              "State 1 contains 1 reduce/reduce conflict.\n");
    EXPECT_EQ(pairs(resolved.actions.actions(1)), (Actions{{4, ERR}, {5, ERR}}));
    EXPECT_EQ(pairs(resolved.actions.overridden_reductions(1)), (Actions{{0, -2}}));
    EXPECT_EQ(resolved.actions.default_rule[1], 1);
    EXPECT_EQ(conflict_lines(resolved.actions), (std::vector<std::string>{"1 0: 1 2"}));
}

// Every shift/reduce conflict of rule 1 settled, but rule 3 has no level:
// its '*' stays against the shift, and $ is in both sets.
TEST(ConflictResolution, ReduceReduceStaysAfterShiftReduceSettled) {
    Grammar grammar = expression_grammar({{Assoc::left, {"'+'"}}, {Assoc::left, {"'*'"}}});
    HandAutomaton hand;
    build_tables(grammar,
                 {{0, {}, {}, {}},
                  {E, {2, 3}, {1, 3}, {{END, PLUS, TIMES}, {END, TIMES}}},
                  {PLUS, {}, {}, {}},
                  {TIMES, {}, {}, {}}},
                 hand);
    const Resolved resolved = resolve_verbose(grammar, hand.tables);
    EXPECT_EQ(pairs(resolved.actions.actions(1)), (Actions{{TIMES, 3}}));
    EXPECT_EQ(pairs(resolved.actions.overridden_reductions(1)), (Actions{{END, -3}, {TIMES, -3}}));
    EXPECT_EQ(resolved.actions.default_rule[1], 1);
    EXPECT_EQ(conflict_lines(resolved.actions), (std::vector<std::string>{"1 0: 1 3", "1 5 shift 3: 3"}));
}

TEST(ConflictResolution, ConflictsOfStatesWithoutShiftsOrWithOneEntry) {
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
    const ResolvedActions actions = resolve_conflicts(grammar, hand.tables);
    EXPECT_EQ(conflict_lines(actions), (std::vector<std::string>{"1 0: 1 3", "2 4 shift 3: 2"}));
    EXPECT_TRUE(actions.settled.empty());
}

// A state that shifts the error token has no default reduction: every
// reduction is a token action of its own.
TEST(ConflictResolution, ShiftingErrorMeansNoDefault) {
    Grammar grammar = expression_grammar({});
    HandAutomaton hand;
    build_tables(grammar,
                 {{0, {}, {}, {}},
                  {E, {2}, {3}, {{END, PLUS}}},
                  {1, {}, {}, {}}},
                 hand);
    const ResolvedActions actions = resolve_conflicts(grammar, hand.tables);
    EXPECT_EQ(actions.default_rule[1], 0);
    EXPECT_EQ(pairs(actions.actions(1)), (Actions{{END, -3}, {1, 2}, {PLUS, -3}}));
}

}  // namespace
