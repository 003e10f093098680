// Whole grammars through the automaton, resolution and the listing.  The
// expected states, look-aheads, outcomes and counts are derived by hand in
// the comments beside them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/report.h"
#include "conflicts/resolution.h"
#include "output/listing.h"
#include "support/grammar_builder.h"
#include "support/listing_text.h"

namespace {

using test_support::listing_head;
using test_support::state_text;

struct Generated {
    std::string listing;
    std::string err;
    std::vector<uint8_t> conflicted;
};

// The phases of a -v run from the grammar tables to the listing.
Generated generate(const test_support::GrammarDescription &description) {
    Grammar grammar = test_support::build_grammar(description);
    Derivations derivations = set_derivations(grammar);
    set_nullable(grammar, derivations);
    Lr0Automaton automaton = build_lr0_states(grammar, derivations);
    LalrTables tables = build_lalr_lookaheads(grammar, derivations, automaton);

    FILE *listing = std::tmpfile();
    grammar.source = {"g.y", 1};
    testing::internal::CaptureStderr();
    const ResolvedActions actions = resolve_conflicts(grammar, tables);
    report_conflicts(grammar, actions, listing);
    write_listing(grammar, tables, actions, listing);
    Generated out{test_support::read_back(listing), testing::internal::GetCapturedStderr(),
                  std::vector<uint8_t>(automaton.state_count, 0)};
    for (const Conflict &conflict : actions.conflicts) out.conflicted[conflict.state] = 1;
    std::fclose(listing);
    return out;
}

// %nonassoc '<', %left '+', %right '^' (levels 1, 2, 3).
// Tokens NUM 3, '<' 4, '+' 5, '^' 6; e 7.  Rules 1 e -> e '<' e,
// 2 e -> e '+' e, 3 e -> e '^' e, 4 e -> NUM.
// States: 0; 1 NUM; 2 e (e -> e . op e, x3); 3, 4, 5 after '<', '+', '^';
// 6, 7, 8 after the right operand of '<', '+', '^'; 9, 10 end of input.
// States 6-8 reduce on Follow(e) = {$ '<' '+' '^'} and shift all three
// operators (to 3, 4, 5):
//   state 6, rule 1 (level 1): '<' ties, nonassoc -> an error; '+' and
//     '^' bind tighter -> shift.
//   state 7, rule 2 (level 2): '<' looser -> reduce; '+' ties, left ->
//     reduce; '^' tighter -> shift.
//   state 8, rule 3 (level 3): '<', '+' looser -> reduce; '^' ties,
//     right -> shift.
// Nothing is left, so no conflict line and nothing on stderr.
TEST(ConflictGrammars, ExpressionWithAllThreeAssociativities) {
    Generated g = generate({{"NUM", "'<'", "'+'", "'^'"},
                            {"e : e '<' e", "e : e '+' e", "e : e '^' e", "e : NUM"},
                            {{Assoc::nonassoc, {"'<'"}},
                             {Assoc::left, {"'+'"}},
                             {Assoc::right, {"'^'"}}}});
    EXPECT_EQ(listing_head(g.listing),
              "Conflict in state 6 between rule 1 and token '<' resolved as an error.\n"
              "Conflict in state 6 between rule 1 and token '+' resolved as shift.\n"
              "Conflict in state 6 between rule 1 and token '^' resolved as shift.\n"
              "Conflict in state 7 between rule 2 and token '<' resolved as reduce.\n"
              "Conflict in state 7 between rule 2 and token '+' resolved as reduce.\n"
              "Conflict in state 7 between rule 2 and token '^' resolved as shift.\n"
              "Conflict in state 8 between rule 3 and token '<' resolved as reduce.\n"
              "Conflict in state 8 between rule 3 and token '+' resolved as reduce.\n"
              "Conflict in state 8 between rule 3 and token '^' resolved as shift.\n");
    EXPECT_EQ(g.err, "");
    EXPECT_EQ(g.conflicted, std::vector<uint8_t>(11, 0));
    // State 6 keeps the '+' and '^' shifts, makes '<' an error and reduces
    // only on $, which no shift or error takes: no bracketed line.
    EXPECT_EQ(state_text(g.listing, 6),
              "    e  ->  e . '<' e   (1)\n"
              "    e  ->  e '<' e .   (1)\n"
              "    e  ->  e . '+' e   (2)\n"
              "    e  ->  e . '^' e   (3)\n"
              "\n"
              "    '+' \tshift  4\n"
              "    '^' \tshift  5\n"
              "\n"
              "    '<' \terror (nonassociative)\n"
              "\n"
              "    $default\treduce  1  (e)\n\n");
    // State 7 keeps only the '^' shift; it reduces on $ '<' '+'.
    EXPECT_EQ(state_text(g.listing, 7),
              "    e  ->  e . '<' e   (1)\n"
              "    e  ->  e . '+' e   (2)\n"
              "    e  ->  e '+' e .   (2)\n"
              "    e  ->  e . '^' e   (3)\n"
              "\n"
              "    '^' \tshift  5\n"
              "\n"
              "    $default\treduce  2  (e)\n\n");
    // State 2 is entered by e from state 0, so it also shifts end of input
    // to the added state 9.
    EXPECT_EQ(state_text(g.listing, 2),
              "    e  ->  e . '<' e   (1)\n"
              "    e  ->  e . '+' e   (2)\n"
              "    e  ->  e . '^' e   (3)\n"
              "\n"
              "    $   \tshift  9\n"
              "    '<' \tshift  3\n"
              "    '+' \tshift  4\n"
              "    '^' \tshift  5\n"
              "\n");
    EXPECT_EQ(state_text(g.listing, 10), "    NO ACTIONS\n");
}

// Tokens IF 3, THEN 4, ELSE 5, OTHER 6, COND 7; stmt 8.  Rules
// 1 stmt -> IF COND THEN stmt, 2 stmt -> IF COND THEN stmt ELSE stmt,
// 3 stmt -> OTHER.  States: 1 IF, 2 OTHER, 3 COND, 4 THEN, 5 stmt after
// THEN (both rules), 6 ELSE, 7 the second stmt; state 0 does not shift
// stmt, so 8 is the added start state, 9 and 10 end of input.
// State 5 reduces rule 1 on Follow = {$ ELSE} and shifts ELSE: one
// shift/reduce conflict, which precedence settles only when declared.
TEST(ConflictGrammars, DanglingElse) {
    const std::vector<std::string> tokens = {"IF", "THEN", "ELSE", "OTHER", "COND"};
    const std::vector<std::string> rules = {"stmt : IF COND THEN stmt",
                                            "stmt : IF COND THEN stmt ELSE stmt",
                                            "stmt : OTHER"};
    Generated plain = generate({tokens, rules, {}});
    EXPECT_EQ(plain.err, "g.y contains 1 shift/reduce conflict.\n");
    EXPECT_EQ(listing_head(plain.listing), "State 5 contains 1 shift/reduce conflict.\n");
    std::vector<uint8_t> only_5(11, 0);
    only_5[5] = 1;
    EXPECT_EQ(plain.conflicted, only_5);
    EXPECT_EQ(state_text(plain.listing, 5),
              "    stmt  ->  IF COND THEN stmt .   (1)\n"
              "    stmt  ->  IF COND THEN stmt . ELSE stmt   (2)\n"
              "\n"
              "    ELSE\tshift  6\n"
              "\n"
              "    ELSE\t[reduce  1  (stmt)]\n"
              "    $default\treduce  1  (stmt)\n\n");
    // Case of the added start state: state 0's gotos name it.
    EXPECT_EQ(state_text(plain.listing, 0),
              "    IF  \tshift  1\n"
              "    OTHER\tshift  2\n"
              "\n"
              "    stmt\tgoto  8\n"
              "\n");

    // THEN gives rule 1 level 1, ELSE binds tighter at level 2: shift.
    Generated settled =
        generate({tokens, rules, {{Assoc::nonassoc, {"THEN"}}, {Assoc::nonassoc, {"ELSE"}}}});
    EXPECT_EQ(settled.err, "");
    EXPECT_EQ(listing_head(settled.listing),
              "Conflict in state 5 between rule 1 and token ELSE resolved as shift.\n");
    EXPECT_EQ(state_text(settled.listing, 5),
              "    stmt  ->  IF COND THEN stmt .   (1)\n"
              "    stmt  ->  IF COND THEN stmt . ELSE stmt   (2)\n"
              "\n"
              "    ELSE\tshift  6\n"
              "\n"
              "    $default\treduce  1  (stmt)\n\n");
}

// Tokens A 3, B 4; s 5, x 6, y 7, z 8.  Rules 1 s -> x y A, 2 x -> (empty),
// 3 x -> B, 4 y -> z, 5 z -> (empty), 6 z -> B.
// States: 0; 1 B (x -> B .); 2 x (s -> x . y A, closure y -> . z,
// z -> ., z -> . B); 3 B (z -> B .); 4 y; 5 z (y -> z .); 6 A; then 7 the
// added start state (state 0 has no shift on s), 8 and 9 end of input.
// State 2: z -> . reduces on Follow(2, z) = Follow(2, y) = {A}; no
// conflict with its B shift.
// State 0: x -> . reduces on Read(0, x): B (shifted in state 2) and,
// through the nullable y and z, A (shifted in state 4): {A, B}.  B is
// also shifted: one shift/reduce conflict ("B A" has two parses).
// State 0's gotos: x, then the start state, which follows the stop state
// of the accept-state walk.
TEST(ConflictGrammars, EmptyRulesAndNullableChains) {
    Generated g = generate({{"A", "B"},
                            {"s : x y A", "x :", "x : B", "y : z", "z :", "z : B"},
                            {}});
    EXPECT_EQ(g.err, "g.y contains 1 shift/reduce conflict.\n");
    EXPECT_EQ(listing_head(g.listing), "State 0 contains 1 shift/reduce conflict.\n");
    EXPECT_EQ(state_text(g.listing, 0),
              "    B   \tshift  1\n"
              "\n"
              "    B   \t[reduce  2  (x)]\n"
              "    $default\treduce  2  (x)\n"
              "\n"
              "    x   \tgoto  2\n"
              "    s   \tgoto  7\n"
              "\n");
    EXPECT_EQ(state_text(g.listing, 2),
              "    s  ->  x . y A   (1)\n"
              "\n"
              "    B   \tshift  3\n"
              "\n"
              "    $default\treduce  5  (z)\n"
              "\n"
              "    y   \tgoto  4\n"
              "    z   \tgoto  5\n"
              "\n");
    EXPECT_EQ(state_text(g.listing, 5),
              "    y  ->  z .   (4)\n"
              "\n"
              "    $default\treduce  4  (y)\n\n");
}

// Tokens ID 3; s 4, a 5, b 6.  Rules 1 s -> a, 2 s -> b, 3 a -> ID,
// 4 b -> ID.  State 1 (after ID) reduces both 3 and 4 on Follow = {$}:
// one reduce/reduce conflict.  The first entry is the default; its $ line
// is written before rule 4's bracketed one.  State 0's goto on s (the
// added state 4) stands after a, the stop state of the walk, and before b.
TEST(ConflictGrammars, ReduceReduce) {
    Generated g = generate({{"ID"}, {"s : a", "s : b", "a : ID", "b : ID"}, {}});
    EXPECT_EQ(g.err, "g.y contains 1 reduce/reduce conflict.\n");
    EXPECT_EQ(listing_head(g.listing), "State 1 contains 1 reduce/reduce conflict.\n");
    EXPECT_EQ(state_text(g.listing, 1),
              "    a  ->  ID .   (3)\n"
              "    b  ->  ID .   (4)\n"
              "\n"
              "    $   \treduce  3  (a)\n"
              "    $   \t[reduce  4  (b)]\n"
              "    $default\treduce  3  (a)\n"
              "\n");
    EXPECT_EQ(state_text(g.listing, 0),
              "    ID  \tshift  1\n"
              "\n"
              "    a   \tgoto  2\n"
              "    s   \tgoto  4\n"
              "    b   \tgoto  3\n"
              "\n");
}

// Grammars that make little sense still list every state.
// s -> (empty): state 0 reduces by default and shifts s to 1; 1 and 2
// shift end of input; 3 has nothing.
// s -> error: state 0 shifts error, so it has no default line; state 1
// reduces; 2 is the added start state.
// s -> a, a -> s | B (a cycle): state 2 (a -> s .) is entered by the
// start symbol, so it also shifts end of input; it reduces rule 2 on
// Follow(a) = Follow(s) = {$}, a shift/reduce conflict on $.
TEST(ConflictGrammars, DegenerateGrammars) {
    Generated empty = generate({{}, {"s :"}, {}});
    EXPECT_EQ(empty.err, "");
    EXPECT_EQ(empty.listing,
              "\n\ntoken types:\n"
              " type -1 is $\n"
              " type 1 is error\n"
              " type 2 is $illegal.\n"
              "\n\nstate 0\n\n"
              "    $default\treduce  1  (s)\n\n"
              "    s   \tgoto  1\n\n"
              "\n\nstate 1\n\n"
              "    $   \tshift  2\n\n"
              "\n\nstate 2\n\n"
              "    $   \tshift  3\n\n"
              "\n\nstate 3\n\n"
              "    NO ACTIONS\n");

    Generated error_only = generate({{}, {"s : error"}, {}});
    EXPECT_EQ(error_only.err, "");
    EXPECT_EQ(state_text(error_only.listing, 0),
              "    error\tshift  1\n"
              "\n"
              "    s   \tgoto  2\n"
              "\n");
    EXPECT_EQ(state_text(error_only.listing, 1),
              "    s  ->  error .   (1)\n"
              "\n"
              "    $default\treduce  1  (s)\n\n");

    Generated cycle = generate({{"B"}, {"s : a", "a : s", "a : B"}, {}});
    EXPECT_EQ(cycle.err, "g.y contains 1 shift/reduce conflict.\n");
    EXPECT_EQ(listing_head(cycle.listing), "State 2 contains 1 shift/reduce conflict.\n");
    EXPECT_EQ(state_text(cycle.listing, 2),
              "    a  ->  s .   (2)\n"
              "\n"
              "    $   \tshift  4\n"
              "\n"
              "    $   \t[reduce  2  (a)]\n"
              "    $default\treduce  2  (a)\n\n");
}

}  // namespace
