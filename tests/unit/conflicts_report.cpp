// The conflict summary and the listing, on hand-made automaton tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "conflicts/report.h"
#include "conflicts/resolution.h"
#include "output/listing.h"
#include "support/grammar_builder.h"
#include "unit/conflicts_hand_tables.h"

namespace {

using namespace conflicts_test;
using test_support::listing_head;
using test_support::state_text;

// Tokens: $ 0, error 1, $illegal. 2, NUM 3, '+' 4, '*' 5; E is 6.
// Rules 1 E -> E '+' E (items 0-3), 2 E -> E '*' E (items 4-7),
// 3 E -> NUM (items 8-9).
constexpr count_t END = 0, ERR = 1, NUM = 3, PLUS = 4, TIMES = 5, E = 6;

Grammar expression_grammar(const std::vector<test_support::PrecedenceLine> &precedence = {}) {
    return test_support::build_grammar(
        {{"NUM", "'+'", "'*'"}, {"E : E '+' E", "E : E '*' E", "E : NUM"}, precedence});
}

struct Reported {
    std::string listing;
    std::string err;
};

// Resolution and then the report of a run on g.y with or without -v, as
// the driver calls them.
Reported report(Grammar &grammar, const LalrTables &tables, bool verbose) {
    FILE *listing = std::tmpfile();
    grammar.source = {"g.y", 1};
    testing::internal::CaptureStderr();
    const ResolvedActions actions = resolve_conflicts(grammar, tables);
    report_conflicts(grammar, actions, verbose ? listing : nullptr);
    if (verbose) write_listing(grammar, tables, actions, listing);
    Reported run{read_back(listing), testing::internal::GetCapturedStderr()};
    std::fclose(listing);
    return run;
}

using Actions = std::vector<std::pair<count_t, count_t>>;  // token, action

// A record whose state 1 holds the given actions, and nothing else.
ResolvedActions record_of_state_1(int states, const Actions &actions, const Actions &overridden,
                                  count_t default_rule, bool by_lookahead) {
    ResolvedActions record;
    record.default_rule.assign(states, 0);
    record.by_lookahead.assign(states, 0);
    record.default_rule[1] = default_rule;
    record.by_lookahead[1] = by_lookahead;
    for (int s = 0; s <= states; ++s) {
        record.action_start.push_back(static_cast<count_t>(record.token_actions.size()));
        record.overridden_start.push_back(static_cast<count_t>(record.overridden.size()));
        if (s != 1) continue;
        for (const auto &[token, action] : actions) record.token_actions.push_back({token, action});
        for (const auto &[token, action] : overridden) record.overridden.push_back({token, action});
    }
    return record;
}

// State 1 holds E -> E '+' E . with '+' nonassociative and '*' without
// precedence.  Resolution makes '+' an error (rule 1 ties it); '*' stays a
// shift/reduce conflict.  Every piece of the listing in order.
TEST(ConflictListing, WholeListingAfterNonassociativeResolution) {
    Grammar grammar = expression_grammar({{Assoc::nonassoc, {"'+'"}}});
    HandAutomaton hand;
    build_tables(grammar,
                 {{0, {1}, {}, {}},
                  {E, {2, 3}, {1}, {{END, PLUS, TIMES}}, {1, 3, 5}},
                  {PLUS, {}, {}, {}, {2}},
                  {TIMES, {}, {}, {}, {6}}},
                 hand);
    Reported run = report(grammar, hand.tables, true);
    EXPECT_EQ(run.listing,
              "Conflict in state 1 between rule 1 and token '+' resolved as an error.\n"
              "State 1 contains 1 shift/reduce conflict.\n"
              "\n\ntoken types:\n"
              " type -1 is $\n"
              " type 1 is error\n"
              " type 2 is $illegal.\n"
              " type 3 is NUM\n"
              " type 4 is '+'\n"
              " type 5 is '*'\n"
              "\n\nstate 0\n\n"
              "    E   \tgoto  1\n\n"
              "\n\nstate 1\n\n"
              "    E  ->  E . '+' E   (1)\n"
              "    E  ->  E '+' E .   (1)\n"
              "    E  ->  E . '*' E   (2)\n"
              "\n"
              "    '*' \tshift  3\n"
              "\n"
              "    '+' \terror (nonassociative)\n"
              "\n"
              "    '*' \t[reduce  1  (E)]\n"
              "    $default\treduce  1  (E)\n\n"
              "\n\nstate 2\n\n"
              "    E  ->  E '+' . E   (1)\n"
              "\n"
              "    NO ACTIONS\n"
              "\n\nstate 3\n\n"
              "    E  ->  E '*' . E   (2)\n"
              "\n"
              "    NO ACTIONS\n");
    EXPECT_EQ(run.err, "g.y contains 1 shift/reduce conflict.\n");
}

struct ActionsCase {
    const char *what;
    std::vector<count_t> shifts;
    std::vector<count_t> rules;
    std::vector<std::vector<count_t>> lookaheads;
    // The record of state 1.
    Actions actions;
    Actions overridden;
    count_t default_rule;
    const char *text;
};

constexpr count_t ERROR = TokenAction::error;

// The actions of state 1 (no kernel) for shift, error and look-ahead
// layouts, each from the automaton and a record made by hand.  Successor
// states: 2 on error, 3 NUM, 4 '+', 5 '*', 6 E.
TEST(ConflictListing, ActionsOfOneState) {
    const std::vector<ActionsCase> cases = {
        // Shifting error means no default: every token is listed, the
        // later rule's $ in brackets, the shifted '+' in brackets.
        {"shifts error", {2, 4}, {1, 3}, {{END, PLUS}, {END, NUM}},
         {{END, -1}, {ERR, 2}, {NUM, -3}, {PLUS, 4}}, {{END, -3}, {PLUS, -1}}, 0,
         "    error\tshift  2\n"
         "    '+' \tshift  4\n"
         "\n"
         "    $   \treduce  1  (E)\n"
         "    $   \t[reduce  3  (E)]\n"
         "    NUM \treduce  3  (E)\n"
         "    '+' \t[reduce  1  (E)]\n"
         "\n"},
        {"one rule, shifts error", {2}, {3}, {{END}}, {{END, -3}, {ERR, 2}}, {}, 0,
         "    error\tshift  2\n"
         "\n"
         "    $   \treduce  3  (E)\n"
         "\n"},
        // Rule 1 has 3 free tokens ($, NUM, '+'), rule 3 none ('+' taken
        // by rule 1, '*' shifted): rule 1 is the default, and its '+' is
        // written just before rule 3's bracketed '+'.
        {"first entry default", {5}, {1, 3}, {{END, NUM, PLUS}, {PLUS, TIMES}},
         {{TIMES, 5}}, {{PLUS, -3}, {TIMES, -3}}, 1,
         "    '*' \tshift  5\n"
         "\n"
         "    '+' \treduce  1  (E)\n"
         "    '+' \t[reduce  3  (E)]\n"
         "    '*' \t[reduce  3  (E)]\n"
         "    $default\treduce  1  (E)\n"
         "\n"},
        // Rule 1 has one free token, rule 3 two: rule 3 is the default.
        {"later entry default", {}, {1, 3}, {{END}, {NUM, PLUS}}, {{END, -1}}, {}, 3,
         "    $   \treduce  1  (E)\n"
         "    $default\treduce  3  (E)\n"
         "\n"},
        // One free token each: the earlier entry wins the tie.
        {"tie", {}, {1, 3}, {{END}, {NUM}}, {{NUM, -3}}, {}, 1,
         "    NUM \treduce  3  (E)\n"
         "    $default\treduce  1  (E)\n"
         "\n"},
        // Every token shifted or taken earlier: no default at all.
        {"no default", {5}, {1, 3}, {{TIMES}, {TIMES}}, {{TIMES, 5}}, {{TIMES, -1}, {TIMES, -3}}, 0,
         "    '*' \tshift  5\n"
         "\n"
         "    '*' \t[reduce  1  (E)]\n"
         "    '*' \t[reduce  3  (E)]\n"
         "\n"},
        // A token made an error is no shift: the reduction that the error
        // overrides gets a plain line, and $ makes rule 3 the default.
        {"error token", {}, {1, 3}, {{PLUS}, {END}}, {{PLUS, ERROR}}, {{PLUS, -1}}, 3,
         "    '+' \terror (nonassociative)\n"
         "\n"
         "    '+' \treduce  1  (E)\n"
         "    $default\treduce  3  (E)\n"
         "\n"},
        // One rule: tokens shifted or made errors in brackets, then the
        // default even though it is never taken on them.
        {"one rule", {4, 5}, {1}, {{PLUS, TIMES}}, {{PLUS, 4}, {TIMES, 5}},
         {{PLUS, -1}, {TIMES, -1}}, 0,
         "    '+' \tshift  4\n"
         "    '*' \tshift  5\n"
         "\n"
         "    '+' \t[reduce  1  (E)]\n"
         "    '*' \t[reduce  1  (E)]\n"
         "    $default\treduce  1  (E)\n\n"},
        // A consistent state reduces by default, then its gotos.
        {"consistent", {6}, {3}, {}, {}, {}, 3,
         "    $default\treduce  3  (E)\n\n"
         "    E   \tgoto  6\n"
         "\n"},
        // Token shifts that precedence overrode give no line, though the
        // blank line after the shifts still follows.
        {"overridden shifts", {3, 4, 5}, {}, {}, {{TIMES, 5}}, {}, 0,
         "    '*' \tshift  5\n"
         "\n"},
        {"overridden token shift before a goto", {4, 6}, {}, {}, {}, {}, 0,
         "\n"
         "    E   \tgoto  6\n"
         "\n"},
        {"nothing", {}, {}, {}, {}, {}, 0, "    NO ACTIONS\n"},
    };
    Grammar grammar = expression_grammar();
    for (const ActionsCase &c : cases) {
        SCOPED_TRACE(c.what);
        HandAutomaton hand;
        build_tables(grammar,
                     {{0, {}, {}, {}},
                      {E, c.shifts, c.rules, c.lookaheads},
                      {ERR, {}, {}, {}},
                      {NUM, {}, {}, {}},
                      {PLUS, {}, {}, {}},
                      {TIMES, {}, {}, {}},
                      {E, {}, {}, {}}},
                     hand);
        const ResolvedActions record = record_of_state_1(
            7, c.actions, c.overridden, c.default_rule, !hand.tables.state_consistent[1]);
        FILE *listing = std::tmpfile();
        write_listing(grammar, hand.tables, record, listing);
        EXPECT_EQ(state_text(read_back(listing), 1), c.text);
        std::fclose(listing);
    }
}

// The record that resolution makes for the cases above that it can reach
// gives the same listing: a %nonassoc '+' makes the error that overrides a
// reduction by another rule, which the listing still shows.
TEST(ConflictListing, ResolvedErrorOverridingAnotherRule) {
    Grammar grammar = expression_grammar({{Assoc::nonassoc, {"'+'"}}});
    HandAutomaton hand;
    build_tables(grammar,
                 {{0, {}, {}, {}},
                  {E, {4}, {1, 3}, {{END, PLUS}, {PLUS}}},
                  {ERR, {}, {}, {}},
                  {NUM, {}, {}, {}},
                  {PLUS, {}, {}, {}}},
                 hand);
    Reported run = report(grammar, hand.tables, true);
    EXPECT_EQ(state_text(run.listing, 1),
              "\n"
              "    '+' \terror (nonassociative)\n"
              "\n"
              "    '+' \treduce  3  (E)\n"
              "    $default\treduce  1  (E)\n"
              "\n");
    EXPECT_EQ(run.err, "");
}

// User token numbers: listed by user number, skipping those that
// translate to $illegal. (entries 0, 1 .. 41, 44 .. 255 and 257).
TEST(ConflictListing, TokenTypesByUserNumber) {
    Grammar grammar = expression_grammar();
    grammar.translations_flag = 1;
    grammar.max_user_token = 258;
    grammar.token_translation.assign(259, 2);
    grammar.token_translation[42] = TIMES;
    grammar.token_translation[43] = PLUS;
    grammar.token_translation[256] = ERR;
    grammar.token_translation[258] = NUM;
    HandAutomaton hand;
    build_tables(grammar, {{0, {}, {}, {}}}, hand);
    Reported run = report(grammar, hand.tables, true);
    EXPECT_EQ(run.listing,
              "\n\ntoken types:\n"
              " type -1 is $\n"
              " type 42 is '*'\n"
              " type 43 is '+'\n"
              " type 256 is error\n"
              " type 258 is NUM\n"
              "\n\nstate 0\n\n"
              "    NO ACTIONS\n");
}

struct TotalCase {
    const char *what;
    std::vector<HandState> conflicted;  // states 3, 4, ...
    const char *state_lines;
    const char *total;
};

// The summary line on stderr with and without -v, and the per-state lines
// that only -v writes (to the listing).  No precedence: nothing settles.
// States 1 and 2 are entered by NUM and '+'.
TEST(ConflictListing, ConflictTotals) {
    const HandState two_shift_reduce = {E, {1, 2}, {1}, {{NUM, PLUS}}};
    const HandState one_of_each = {E, {2}, {1, 3}, {{END, PLUS}, {END}}};
    const HandState two_reduce_reduce = {E, {}, {1, 3}, {{END, PLUS}, {PLUS, END}}};
    const std::vector<TotalCase> cases = {
        {"none", {{E, {}, {1, 3}, {{END}, {PLUS}}}}, "", ""},
        {"reduce/reduce only", {two_reduce_reduce},
         "State 3 contains 2 reduce/reduce conflicts.\n",
         "g.y contains 2 reduce/reduce conflicts.\n"},
        {"one of each", {one_of_each},
         "State 3 contains 1 shift/reduce conflict and 1 reduce/reduce conflict.\n",
         "g.y contains 1 shift/reduce conflict and 1 reduce/reduce conflict.\n"},
        {"summed over states", {two_shift_reduce, one_of_each},
         "State 3 contains 2 shift/reduce conflicts.\n"
         "State 4 contains 1 shift/reduce conflict and 1 reduce/reduce conflict.\n",
         "g.y contains 3 shift/reduce conflicts and 1 reduce/reduce conflict.\n"},
    };
    Grammar grammar = expression_grammar();
    for (const TotalCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<HandState> states = {{0, {}, {}, {}}, {NUM, {}, {}, {}}, {PLUS, {}, {}, {}}};
        states.insert(states.end(), c.conflicted.begin(), c.conflicted.end());
        HandAutomaton verbose_tables, quiet_tables;
        build_tables(grammar, states, verbose_tables);
        build_tables(grammar, states, quiet_tables);

        Reported verbose = report(grammar, verbose_tables.tables, true);
        EXPECT_EQ(verbose.err, c.total);
        EXPECT_EQ(listing_head(verbose.listing),
                  c.state_lines);
        Reported quiet = report(grammar, quiet_tables.tables, false);
        EXPECT_EQ(quiet.err, c.total);
        EXPECT_EQ(quiet.listing, "");
    }
}

}  // namespace
