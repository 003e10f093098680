// The conflict examples of -e, in-process: every block is read back and
// checked with the sentential-form recognizer of tests/support, which
// knows only the grammar's rules; the blocks are counted against the
// summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "explain/conflict_examples.h"
#include "explain/example_paths.h"
#include "support/grammar_builder.h"
#include "support/listing_text.h"
#include "support/resolved_grammar.h"
#include "support/sentential_forms.h"

namespace {

using test_support::check_example_block;
using test_support::ExampleBlock;
using test_support::GrammarDescription;

struct Explained {
    std::string text;
    std::vector<ExampleBlock> blocks;
    int shift_reduce = 0;   // the summary's two totals
    int reduce_reduce = 0;
};

// The phases of a run up to conflict resolution, then the examples.
Explained explain(const GrammarDescription &description, const ExampleLimits &limits = {}) {
    const test_support::ResolvedGrammar run(description);
    Explained out;
    for (const Conflict &conflict : run.actions.conflicts) {
        out.shift_reduce += conflict.shift_reduce();
        out.reduce_reduce += conflict.reduce_reduce();
    }
    FILE *stream = std::tmpfile();
    write_conflict_examples(run.grammar, run.derivations, run.tables, run.actions, stream, limits);
    out.text = test_support::read_back(stream);
    std::fclose(stream);
    out.blocks = test_support::read_example_blocks(out.text);
    return out;
}

// Every block holds, and there is one for each conflict the summary counts.
void expect_sound(const GrammarDescription &description, const Explained &explained) {
    const auto grammar = test_support::form_grammar(description.rules);
    for (const ExampleBlock &block : explained.blocks)
        EXPECT_EQ(check_example_block(grammar, block), "") << explained.text;
    int shift_reduce = 0, reduce_reduce = 0;
    for (const ExampleBlock &block : explained.blocks)
        (block.shift_reduce ? shift_reduce : reduce_reduce) += static_cast<int>(block.tokens.size());
    EXPECT_EQ(shift_reduce, explained.shift_reduce) << explained.text;
    EXPECT_EQ(reduce_reduce, explained.reduce_reduce) << explained.text;
    // Nothing but the line that counts the blocks and the blocks is written.
    size_t lines = explained.blocks.empty() ? 0 : 1;
    for (const ExampleBlock &block : explained.blocks) lines += block.text.size();
    EXPECT_EQ(static_cast<size_t>(std::count(explained.text.begin(), explained.text.end(), '\n')), lines);
}

const GrammarDescription dangling_else = {
    {"IF", "THEN", "ELSE", "E", "OTHER"},
    {"stmt : IF e THEN stmt", "stmt : IF e THEN stmt ELSE stmt", "stmt : OTHER", "e : E"},
    {}};
const GrammarDescription expression = {{"N", "'+'", "'*'"},
                                       {"e : e '+' e", "e : e '*' e", "e : N"},
                                       {}};
const GrammarDescription plain_reduce_reduce = {{"X", "Y"},
                                                {"s : a X", "s : b X", "a : Y", "b : Y"},
                                                {}};
const GrammarDescription lr2_unambiguous = {{"X", "B", "C", "D"},
                                            {"s : a B C", "s : b B D", "a : X", "b : X"},
                                            {}};

// States: 0; 1 IF; 2 OTHER; 3 E; 4 e; 5 THEN; 6 stmt after THEN, with
// stmt -> IF e THEN stmt . and stmt -> IF e THEN stmt . ELSE stmt: the
// conflict on ELSE.  (stmt stands after no dot in state 0, so its start
// state is added at the end.)
TEST(ConflictExamples, DanglingElseIsAmbiguous) {
    const Explained explained = explain(dangling_else);
    EXPECT_EQ(explained.text,
              "1 block of examples in 1 state; blocks per state: 6:1\n"
              "State 6: conflict on ELSE (shift/reduce)\n"
              "  example:  IF e THEN IF e THEN stmt . ELSE stmt\n"
              "  shift:    [stmt: IF e THEN [stmt: IF e THEN stmt . ELSE stmt]]\n"
              "  reduce 1 (stmt: IF e THEN stmt): [stmt: IF e THEN [stmt: IF e THEN stmt .] ELSE stmt]\n"
              "  verdict:  ambiguous here: the example has the two parses shown\n");
    expect_sound(dangling_else, explained);
}

// The check the tests rely on rejects blocks that are wrong in each of the
// ways it looks for; the true dangling-else block passes it.
TEST(ConflictExamples, TheIndependentCheckRejectsWrongBlocks) {
    const auto grammar = test_support::form_grammar(dangling_else.rules);
    const std::string head = "State 6: conflict on ELSE (shift/reduce)\n";
    const std::string example = "  example:  IF e THEN IF e THEN stmt . ELSE stmt\n";
    const std::string shift = "  shift:    [stmt: IF e THEN [stmt: IF e THEN stmt . ELSE stmt]]\n";
    const std::string r1 = "  reduce 1 (stmt: IF e THEN stmt): ";
    const std::string reduce = r1 + "[stmt: IF e THEN [stmt: IF e THEN stmt .] ELSE stmt]\n";
    const std::string verdict = "  verdict:  ambiguous here: the example has the two parses shown\n";
    auto check = [&](const std::string &text) {
        const std::vector<ExampleBlock> blocks = test_support::read_example_blocks(text);
        if (blocks.size() != 1) return std::string("not one block");
        return test_support::check_example_block(grammar, blocks.front());
    };
    EXPECT_EQ(check(head + example + shift + reduce + verdict), "");
    const struct {
        const char *what;
        std::string text;
    } wrong[] = {
        {"the reduction first", head + example + reduce + shift + verdict},
        {"another rule reduced",
         head + example + shift +
             "  reduce 2 (stmt: IF e THEN stmt ELSE stmt): "
             "[stmt: IF e THEN [stmt: IF e THEN stmt .] ELSE stmt]\n" + verdict},
        {"a reduction that does not name its rule",
         head + example + shift + "  reduce 1: [stmt: IF e THEN [stmt: IF e THEN stmt .] ELSE stmt]\n" +
             verdict},
        {"a phrase that is no rule's",
         head + example + shift + r1 + "[stmt: IF e [stmt: THEN IF e THEN stmt .] ELSE stmt]\n" + verdict},
        {"a bracket without its name",
         head + example + shift + r1 + "[stmt: IF e THEN [IF e THEN stmt .] ELSE stmt]\n" + verdict},
        {"a bracket with the wrong name",
         head + example + shift + r1 + "[stmt: IF e THEN [e: IF e THEN stmt .] ELSE stmt]\n" + verdict},
        {"no verdict", head + example + shift + reduce},
        {"a verdict that does not fit the example",
         head + example + shift + reduce +
             "  verdict:  not ambiguous here: more than one token of look-ahead is needed\n"},
        {"not the conflict token after the dot",
         head + "  example:  IF e THEN IF e THEN stmt . THEN stmt\n" +
             "  shift:    [stmt: IF e THEN [stmt: IF e THEN stmt . THEN stmt]]\n" + r1 +
             "[stmt: IF e THEN [stmt: IF e THEN stmt .] THEN stmt]\n" + verdict},
        {"a form that the start symbol does not derive",
         head + "  example:  IF e THEN stmt . ELSE stmt stmt\n" +
             "  shift:    [stmt: IF e THEN stmt . ELSE stmt] stmt\n" + r1 +
             "[stmt: IF e THEN stmt .] ELSE stmt stmt\n" + verdict},
        {"brackets that do not give the example back",
         head + example + shift + r1 + "[stmt: IF e THEN [stmt: IF e THEN stmt .] ELSE OTHER]\n" +
             verdict},
    };
    for (const auto &w : wrong) {
        SCOPED_TRACE(w.what);
        EXPECT_NE(check(w.text), "") << w.text;
    }
}

// States 5 (e '+' e .) and 6 (e '*' e .) each conflict on both operators,
// one block each that lists both; each example groups three operands both
// ways.
TEST(ConflictExamples, ExpressionWithoutPrecedenceGroupsBothWays) {
    const Explained explained = explain(expression);
    EXPECT_EQ(explained.text,
              "2 blocks of examples in 2 states; blocks per state: 5:1, 6:1\n"
              "State 5: conflicts on '+' '*' (shift/reduce)\n"
              "  (the examples are for '+')\n"
              "  example:  e '+' e . '+' e\n"
              "  shift:    [e: e '+' [e: e . '+' e]]\n"
              "  reduce 1 (e: e '+' e): [e: [e: e '+' e .] '+' e]\n"
              "  verdict:  ambiguous here: the example has the two parses shown\n"
              "State 6: conflicts on '+' '*' (shift/reduce)\n"
              "  (the examples are for '+')\n"
              "  example:  e '*' e . '+' e\n"
              "  shift:    [e: e '*' [e: e . '+' e]]\n"
              "  reduce 2 (e: e '*' e): [e: [e: e '*' e .] '+' e]\n"
              "  verdict:  ambiguous here: the example has the two parses shown\n");
    expect_sound(expression, explained);
}

TEST(ConflictExamples, PlainReduceReduceIsAmbiguous) {
    const Explained explained = explain(plain_reduce_reduce);
    EXPECT_EQ(explained.text,
              "1 block of examples in 1 state; blocks per state: 1:1\n"
              "State 1: conflict on X (reduce/reduce)\n"
              "  example:  Y . X\n"
              "  reduce 3 (a: Y): [s: [a: Y .] X]\n"
              "  reduce 4 (b: Y): [s: [b: Y .] X]\n"
              "  verdict:  ambiguous here: the example has the two parses shown\n");
    expect_sound(plain_reduce_reduce, explained);
}

// The search ends without a budget running out: after B the two sides
// want C and D, so there is no single input, and the block says nothing
// about a search that gave up.
TEST(ConflictExamples, UnambiguousLr2GrammarGetsTwoFormsSharingTheirPrefix) {
    const Explained explained = explain(lr2_unambiguous);
    EXPECT_EQ(explained.text,
              "1 block of examples in 1 state; blocks per state: 1:1\n"
              "State 1: conflict on B (reduce/reduce)\n"
              "  reduce 3 (a: X) example:  [s: [a: X .] B C]\n"
              "  reduce 4 (b: X) example:  [s: [b: X .] B D]\n"
              "  verdict:  not ambiguous here: more than one token of look-ahead is needed "
              "to choose between the inputs shown\n");
    expect_sound(lr2_unambiguous, explained);
}

// A token that is shifted and reduced by two rules counts once as
// shift/reduce (the shift against rule 4, the first that reduces) and once
// as reduce/reduce (rules 4 and 5); the blocks come in that order.
TEST(ConflictExamples, ShiftAndTwoReductionsOnOneTokenGiveTwoBlocks) {
    const GrammarDescription grammar = {
        {"X", "Y"}, {"s : a X", "s : b X", "s : Y X", "a : Y", "b : Y"}, {}};
    const Explained explained = explain(grammar);
    ASSERT_EQ(explained.blocks.size(), 2u) << explained.text;
    EXPECT_TRUE(explained.blocks[0].shift_reduce);
    EXPECT_EQ(explained.blocks[0].actions[1].first, "reduce 4 (a: Y)");
    EXPECT_FALSE(explained.blocks[1].shift_reduce);
    EXPECT_EQ(explained.blocks[1].actions[0].first, "reduce 4 (a: Y)");
    EXPECT_EQ(explained.blocks[1].actions[1].first, "reduce 5 (b: Y)");
    expect_sound(grammar, explained);
}

// More than two competing actions: one form per action, the shift first,
// then the reductions by rule number, and no search for one input.
TEST(ConflictExamples, MoreThanTwoActionsGetOneFormEach) {
    const struct {
        const char *what;
        GrammarDescription grammar;
        const char *text;
    } cases[] = {
        {"three rules reduce Y before X",
         {{"X", "Y"}, {"s : a X", "s : b X", "s : c X", "a : Y", "b : Y", "c : Y"}, {}},
         "1 block of examples in 1 state; blocks per state: 1:1\n"
         "State 1: conflict on X (reduce/reduce)\n"
         "  reduce 4 (a: Y) example:  [s: [a: Y .] X]\n"
         "  reduce 5 (b: Y) example:  [s: [b: Y .] X]\n"
         "  reduce 6 (c: Y) example:  [s: [c: Y .] X]\n"
         "  verdict:  not searched: 3 actions compete, and the search compares two\n"},
        // The shift/reduce block has three actions; the reduce/reduce block
        // on the same token has two, and no single input exists for them.
        {"a shift against two reductions, after P",
         {{"P", "X", "Y", "C", "D", "E"},
          {"s : P t", "t : a X C", "t : b X D", "t : Y X E", "a : Y", "b : Y"},
          {}},
         "2 blocks of examples in 1 state; blocks per state: 2:2\n"
         "State 2: conflict on X (shift/reduce)\n"
         "  shift example:  P [t: Y . X E]\n"
         "  reduce 5 (a: Y) example:  P [t: [a: Y .] X C]\n"
         "  reduce 6 (b: Y) example:  P [t: [b: Y .] X D]\n"
         "  verdict:  not searched: 3 actions compete, and the search compares two\n"
         "State 2: conflict on X (reduce/reduce)\n"
         "  reduce 5 (a: Y) example:  P [t: [a: Y .] X C]\n"
         "  reduce 6 (b: Y) example:  P [t: [b: Y .] X D]\n"
         "  verdict:  not ambiguous here: more than one token of look-ahead is needed "
         "to choose between the inputs shown\n"},
        {"accepting against two empty rules",
         {{}, {"s : s a", "s : s b", "s :", "a :", "b :"}, {}},
         "2 blocks of examples in 1 state; blocks per state: 1:2\n"
         "State 1: conflict on $ (shift/reduce)\n"
         "  shift example:  s . $\n"
         "  reduce 4 (a: /* empty */) example:  [s: s [a: .]] $\n"
         "  reduce 5 (b: /* empty */) example:  [s: s [b: .]] $\n"
         "  verdict:  not searched: 3 actions compete, and the search compares two\n"
         "State 1: conflict on $ (reduce/reduce)\n"
         "  example:  s . $\n"
         "  reduce 4 (a: /* empty */): [s: s [a: .]] $\n"
         "  reduce 5 (b: /* empty */): [s: s [b: .]] $\n"
         "  verdict:  ambiguous here: the example has the two parses shown\n"},
        // The states after P X and R Q X are merged.  The shortest way to
        // reduce a before T is after P, where b and c are not followed by
        // T; all three share the way of b, after R Q.
        {"all three along the second rule's way",
         {{"P", "Q", "R", "X", "T", "U"},
          {"s : P a T", "s : P b U", "s : P c U", "s : R Q a T", "s : R Q b T", "s : R Q c T",
           "a : X", "b : X", "c : X"},
          {}},
         "2 blocks of examples in 1 state; blocks per state: 3:2\n"
         "State 3: conflict on T (reduce/reduce)\n"
         "  reduce 7 (a: X) example:  [s: R Q [a: X .] T]\n"
         "  reduce 8 (b: X) example:  [s: R Q [b: X .] T]\n"
         "  reduce 9 (c: X) example:  [s: R Q [c: X .] T]\n"
         "  verdict:  not searched: 3 actions compete, and the search compares two\n"
         "State 3: conflict on U (reduce/reduce)\n"
         "  example:  P X . U\n"
         "  reduce 8 (b: X): [s: P [b: X .] U]\n"
         "  reduce 9 (c: X): [s: P [c: X .] U]\n"
         "  verdict:  ambiguous here: the example has the two parses shown\n"},
        // After each of P, Q and R only one of a, b and c is followed by
        // T, so each reduction before T has its own prefix.
        {"merged states with no way shared by all three",
         {{"P", "Q", "R", "X", "T", "U", "V"},
          {"s : P a T", "s : P b U", "s : P c V", "s : Q a U", "s : Q b T", "s : Q c V",
           "s : R a V", "s : R b U", "s : R c T", "a : X", "b : X", "c : X"},
          {}},
         "3 blocks of examples in 1 state; blocks per state: 4:3\n"
         "State 4: conflict on T (reduce/reduce)\n"
         "  reduce 10 (a: X) example:  [s: P [a: X .] T]\n"
         "  reduce 11 (b: X) example:  [s: Q [b: X .] T]\n"
         "  reduce 12 (c: X) example:  [s: R [c: X .] T]\n"
         "  verdict:  not searched: 3 actions compete, and the search compares two\n"
         "State 4: conflict on U (reduce/reduce)\n"
         "  reduce 10 (a: X) example:  [s: Q [a: X .] U]\n"
         "  reduce 11 (b: X) example:  [s: P [b: X .] U]\n"
         "  verdict:  not ambiguous here: LALR merging of states alone makes this conflict "
         "(canonical LR(1) has none)\n"
         "State 4: conflict on V (reduce/reduce)\n"
         "  reduce 10 (a: X) example:  [s: R [a: X .] V]\n"
         "  reduce 12 (c: X) example:  [s: P [c: X .] V]\n"
         "  verdict:  not ambiguous here: LALR merging of states alone makes this conflict "
         "(canonical LR(1) has none)\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Explained explained = explain(c.grammar);
        EXPECT_EQ(explained.text, c.text);
        expect_sound(c.grammar, explained);
    }
}

// n contexts P0 .. P(n-1) and n rules a0 .. a(n-1) : X, rules n * n + 1 to
// n * n + n: after Pi, aj is followed by T((i + j) mod n) only.
GrammarDescription crowded_reductions(int n) {
    GrammarDescription grammar;
    for (int i = 0; i < n; ++i) grammar.tokens.push_back("P" + std::to_string(i));
    grammar.tokens.push_back("X");
    for (int t = 0; t < n; ++t) grammar.tokens.push_back("T" + std::to_string(t));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            grammar.rules.push_back("s : P" + std::to_string(i) + " a" + std::to_string(j) + " T" +
                                    std::to_string((i + j) % n));
    for (int j = 0; j < n; ++j) grammar.rules.push_back("a" + std::to_string(j) + " : X");
    return grammar;
}

// Six contexts and six rules, as above: the reductions on each T have no
// way in common, and each rule of the six gets its own prefix, also past
// the first few rules, whose ways are tried as the one for all.  The six
// rules reduce on every T, so the state has one block for all six tokens.
TEST(ConflictExamples, ManyReductionsEachWithItsOwnWayIn) {
    const int n = 6;
    const GrammarDescription grammar = crowded_reductions(n);
    const Explained explained = explain(grammar);
    std::string block = "conflicts on T0 T1 T2 T3 T4 T5 (reduce/reduce)\n  (the examples are for T0)\n";
    for (int j = 0; j < n; ++j) {
        const std::string a = "a" + std::to_string(j);
        block += "  reduce " + std::to_string(n * n + 1 + j) + " (" + a + ": X) example:  [s: P" +
                 std::to_string((n - j) % n) + " [" + a + ": X .] T0]\n";
    }
    EXPECT_NE(explained.text.find(block), std::string::npos) << explained.text;
    ASSERT_EQ(explained.blocks.size(), 1u) << explained.text;
    EXPECT_EQ(explained.blocks[0].tokens.size(), static_cast<size_t>(n)) << explained.text;
    expect_sound(grammar, explained);
}

// One search along a path for several items finds, for each, the path a
// search for that item alone finds, or none where that finds none: here
// the reductions of a0 to a5 after X, along the way in through each Pi, with
// and without the token required to follow.
TEST(ConflictExamples, OneSearchAlongAPathServesEveryItem) {
    const int n = 6;
    const test_support::ResolvedGrammar run(crowded_reductions(n));
    const ExampleAutomaton automaton(run.grammar, run.derivations, run.tables);
    auto symbol = [&](const std::string &name) {
        const auto &names = run.grammar.symbol_names;
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    std::vector<int> reductions;  // the items a_j : X .
    for (int j = 0; j < n; ++j) reductions.push_back(automaton.rule_end(n * n + 1 + j));
    const TokenStarts starts(automaton, symbol("T0"));
    const int after_x = automaton.go(automaton.go(0, symbol("P0")), symbol("X"));
    ASSERT_GE(after_x, 0);
    int compared = 0;
    for (int item : reductions) {
        const auto along = lookahead_path(automaton, starts, after_x, item);
        if (!along) continue;
        for (bool needs_token : {true, false}) {
            const auto together = paths_along(automaton, starts, *along, reductions, needs_token);
            ASSERT_EQ(together.size(), reductions.size());
            for (size_t k = 0; k < reductions.size(); ++k) {
                const auto alone =
                    paths_along(automaton, starts, *along, {reductions[k]}, needs_token).front();
                ASSERT_EQ(together[k].has_value(), alone.has_value()) << k;
                if (!alone) continue;
                ++compared;
                ASSERT_EQ(together[k]->size(), alone->size());
                for (size_t m = 0; m < alone->size(); ++m) {
                    EXPECT_EQ((*together[k])[m].state, (*alone)[m].state);
                    EXPECT_EQ((*together[k])[m].item, (*alone)[m].item);
                    EXPECT_EQ((*together[k])[m].entered, (*alone)[m].entered);
                }
            }
        }
    }
    // Each way in lets only one reduction be followed by T0, but every
    // reduction can be reached without the token.
    EXPECT_GT(compared, n);
}

// Without budget, the two-action block says its search gave up; the block
// of three actions runs none, so it says nothing of the kind.
TEST(ConflictExamples, MoreThanTwoActionsRunNoSearch) {
    const GrammarDescription grammar = {
        {"X", "Y"}, {"s : a X", "s : b X", "s : Y X", "a : Y", "b : Y"}, {}};
    const Explained explained = explain(grammar, {4000, 0});
    ASSERT_EQ(explained.blocks.size(), 2u) << explained.text;
    EXPECT_EQ(explained.blocks[0].actions.size(), 3u) << explained.text;
    EXPECT_FALSE(explained.blocks[0].search_gave_up()) << explained.text;
    EXPECT_EQ(explained.blocks[1].actions.size(), 2u) << explained.text;
    EXPECT_TRUE(explained.blocks[1].search_gave_up()) << explained.text;
    expect_sound(grammar, explained);
}

// Conflicts that precedence settles get no block; with only '+' declared,
// the three conflicts that involve '*' stay, and only they are explained:
// state 5 on '*', and state 6 on both operators in one block.
TEST(ConflictExamples, ConflictsSettledByPrecedenceGetNoBlock) {
    GrammarDescription settled = expression;
    settled.precedence = {{Assoc::left, {"'+'"}}, {Assoc::left, {"'*'"}}};
    EXPECT_EQ(explain(settled).text, "");

    GrammarDescription partly = expression;
    partly.precedence = {{Assoc::left, {"'+'"}}};
    const Explained explained = explain(partly);
    ASSERT_EQ(explained.blocks.size(), 2u) << explained.text;
    EXPECT_EQ(explained.blocks[1].tokens, (std::vector<std::string>{"'+'", "'*'"})) << explained.text;
    for (const ExampleBlock &block : explained.blocks) {
        EXPECT_FALSE(block.example.empty()) << explained.text;
        EXPECT_FALSE(block.state == 5 && block.token == "'+'") << explained.text;
    }
    expect_sound(partly, explained);
}

// The end of input as conflict token: two reductions that both make the
// whole input, and accepting against a reduction by an empty rule.
TEST(ConflictExamples, ConflictsOnTheEndOfInput) {
    const GrammarDescription two_reductions = {{"X"}, {"a : b", "a : c", "b : X", "c : X"}, {}};
    Explained explained = explain(two_reductions);
    EXPECT_EQ(explained.text,
              "1 block of examples in 1 state; blocks per state: 1:1\n"
              "State 1: conflict on $ (reduce/reduce)\n"
              "  example:  X . $\n"
              "  reduce 3 (b: X): [a: [b: X .]] $\n"
              "  reduce 4 (c: X): [a: [c: X .]] $\n"
              "  verdict:  ambiguous here: the example has the two parses shown\n");
    expect_sound(two_reductions, explained);

    const GrammarDescription accepting = {{}, {"s : s a", "s :", "a :"}, {}};
    explained = explain(accepting);
    EXPECT_EQ(explained.text,
              "1 block of examples in 1 state; blocks per state: 1:1\n"
              "State 1: conflict on $ (shift/reduce)\n"
              "  example:  s . $\n"
              "  shift:    s . $\n"
              "  reduce 3 (a: /* empty */): [s: s [a: .]] $\n"
              "  verdict:  ambiguous here: a phrase of s derives s itself, so every input has more "
              "than one parse\n");
    expect_sound(accepting, explained);
}

// An empty rule reduced before the token that the other rule shifts
// first, in state 0 with nothing before the dot.
TEST(ConflictExamples, EmptyReductionAtTheStart) {
    const GrammarDescription grammar = {{"X"}, {"s : a X", "s : X", "a :"}, {}};
    const Explained explained = explain(grammar);
    EXPECT_EQ(explained.text,
              "1 block of examples in 1 state; blocks per state: 0:1\n"
              "State 0: conflict on X (shift/reduce)\n"
              "  example:  . X\n"
              "  shift:    [s: . X]\n"
              "  reduce 3 (a: /* empty */): [s: [a: .] X]\n"
              "  verdict:  ambiguous here: the example has the two parses shown\n");
    expect_sound(grammar, explained);
}

// After P or Q the states for X are merged, so a and b may both be
// reduced before D and F; but D follows a only after P, and b only after
// Q.  No single input exists, the two forms cannot share their prefix, and
// canonical LR(1) keeps the states apart: the verdict says so.  One block
// holds both tokens.
TEST(ConflictExamples, ConflictFromMergedStatesGetsFormsWithTheirOwnPrefixes) {
    const GrammarDescription grammar = {
        {"P", "Q", "X", "D", "F"},
        {"s : P a D", "s : Q b D", "s : P b F", "s : Q a F", "a : X", "b : X"},
        {}};
    const Explained explained = explain(grammar);
    ASSERT_EQ(explained.blocks.size(), 1u) << explained.text;
    EXPECT_EQ(explained.blocks[0].tokens, (std::vector<std::string>{"D", "F"})) << explained.text;
    for (const ExampleBlock &block : explained.blocks) {
        EXPECT_TRUE(block.example.empty());
        EXPECT_EQ(block.verdict, "not ambiguous here: LALR merging of states alone makes this "
                                 "conflict (canonical LR(1) has none)");
        EXPECT_NE(test_support::before_dot(block.actions[0].second),
                  test_support::before_dot(block.actions[1].second))
            << explained.text;
    }
    expect_sound(grammar, explained);
}

// Without budget the search is not run: every block gives the two forms
// and says that no single input was found; a search stopped early says
// the same, even where an input exists.
TEST(ConflictExamples, SearchThatRunsOutOfBudgetSaysSo) {
    for (const ExampleLimits limits : {ExampleLimits{4000, 0}, ExampleLimits{2, 100000}}) {
        const Explained explained = explain(expression, limits);
        ASSERT_EQ(explained.blocks.size(), 2u) << explained.text;
        for (const ExampleBlock &block : explained.blocks) {
            EXPECT_TRUE(block.example.empty()) << explained.text;
            EXPECT_TRUE(block.search_gave_up()) << explained.text;
            EXPECT_EQ(test_support::before_dot(block.actions[0].second),
                      test_support::before_dot(block.actions[1].second));
        }
        expect_sound(expression, explained);
    }
    const Explained lr2 = explain(lr2_unambiguous, {2, 100000});
    ASSERT_EQ(lr2.blocks.size(), 1u);
    EXPECT_TRUE(lr2.blocks[0].search_gave_up()) << lr2.text;
}

// The run's budget is shared.  The first conflict (state 1, after X)
// needs more than two tokens of look-ahead, and its search could go on
// for ever: alone it would spend the whole run's budget.  It gets only
// its half, and the expression's conflict after it still gets the rest.
TEST(ConflictExamples, RunBudgetIsSharedAmongTheConflicts) {
    const GrammarDescription grammar = {
        {"X", "C", "D", "N", "'+'"},
        {"top : s", "top : e", "s : a r C", "s : b r D", "r : r X", "r :", "a : X", "b : X",
         "e : e '+' e", "e : N"},
        {}};
    const Explained explained = explain(grammar, {4000, 100});
    ASSERT_EQ(explained.blocks.size(), 2u) << explained.text;
    EXPECT_EQ(explained.blocks[0].state, 1);
    EXPECT_TRUE(explained.blocks[0].search_gave_up()) << explained.text;
    EXPECT_FALSE(explained.blocks[1].example.empty()) << explained.text;
    expect_sound(grammar, explained);
}

// Small grammars drawn at random, with empty rules, unit rules, left and
// right recursion, cycles, and sometimes precedence that settles some
// conflicts (and so removes shifts that the examples may still walk).
GrammarDescription random_grammar(std::mt19937 &random) {
    const std::vector<std::string> tokens = {"a", "b", "c"};
    const std::vector<std::string> nonterminals = {"S", "A", "B", "C"};
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int used = 2 + pick(3);
    GrammarDescription description{tokens, {}, {}};
    for (int n = 0; n < used; ++n) {
        const int rules = 1 + pick(3);
        for (int r = 0; r < rules; ++r) {
            std::string rule = nonterminals[n] + " :";
            const int length = pick(4);
            for (int k = 0; k < length; ++k)
                rule += " " + (pick(2) ? tokens[pick(3)] : nonterminals[pick(used)]);
            description.rules.push_back(rule);
        }
    }
    if (pick(3) == 0) {
        const decltype(Assoc::left) kinds[] = {Assoc::left, Assoc::right, Assoc::nonassoc};
        for (const std::string &token : tokens)
            if (pick(2)) description.precedence.push_back({kinds[pick(3)], {token}});
    }
    return description;
}

TEST(ConflictExamples, EveryBlockOfRandomGrammarsHolds) {
    std::mt19937 random(14);
    int blocks = 0, unifying = 0;
    for (int round = 0; round < 400; ++round) {
        const GrammarDescription description = random_grammar(random);
        // Smaller budgets than a run's keep the test quick.
        const Explained explained = explain(description, {1000, 20000});
        SCOPED_TRACE(::testing::PrintToString(description.rules) + " with " +
                     std::to_string(description.precedence.size()) + " precedence lines");
        expect_sound(description, explained);
        for (const ExampleBlock &block : explained.blocks) {
            ++blocks;
            if (!block.example.empty()) ++unifying;
        }
    }
    // The draw is fixed; these only show that it tries both kinds of block.
    EXPECT_GT(blocks, 900);  // tokens of the same actions share a block
    EXPECT_GT(unifying, 500);
    EXPECT_LT(unifying, blocks);
}
}  // namespace
