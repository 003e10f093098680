// The conflict examples of -e, in-process: every block is read back and
// checked with the sentential-form recognizer of tests/support, which
// knows only the grammar's rules; the blocks are counted against the
// summary.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/conflict_examples.h"
#include "conflicts/resolution.h"
#include "support/grammar_builder.h"
#include "support/listing_text.h"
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
    Grammar grammar = test_support::build_grammar(description);
    Derivations derivations = set_derivations(grammar);
    set_nullable(grammar, derivations);
    Lr0Automaton automaton = build_lr0_states(grammar, derivations);
    LalrTables tables = build_lalr_lookaheads(grammar, derivations, automaton);
    ConflictResults conflicts = resolve_conflicts(grammar, tables);
    Explained out;
    for (size_t s = 0; s < conflicts.state_has_conflicts.size(); ++s)
        if (conflicts.state_has_conflicts[s]) {
            out.shift_reduce += count_shift_reduce(grammar, tables, conflicts, static_cast<int>(s));
            out.reduce_reduce += count_reduce_reduce(grammar, tables, conflicts, static_cast<int>(s));
        }
    FILE *stream = std::tmpfile();
    write_conflict_examples(grammar, derivations, tables, conflicts, stream, limits);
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
    for (const ExampleBlock &block : explained.blocks) ++(block.shift_reduce ? shift_reduce : reduce_reduce);
    EXPECT_EQ(shift_reduce, explained.shift_reduce) << explained.text;
    EXPECT_EQ(reduce_reduce, explained.reduce_reduce) << explained.text;
    // Nothing but blocks is written.
    size_t lines = 0;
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
TEST(ConflictExamples, DanglingElseIsAmbiguousAsTheIssueShowsIt) {
    const Explained explained = explain(dangling_else);
    EXPECT_EQ(explained.text,
              "State 6: conflict on ELSE (shift/reduce)\n"
              "  example:  IF e THEN IF e THEN stmt . ELSE stmt\n"
              "  shift:    IF e THEN [IF e THEN stmt . ELSE stmt]\n"
              "  reduce 1: [IF e THEN [IF e THEN stmt .] ELSE stmt]\n");
    expect_sound(dangling_else, explained);
}

// States 5 (e '+' e .) and 6 (e '*' e .) each conflict on both operators;
// each example groups three operands both ways.
TEST(ConflictExamples, ExpressionWithoutPrecedenceGroupsBothWays) {
    const Explained explained = explain(expression);
    EXPECT_EQ(explained.text,
              "State 5: conflict on '+' (shift/reduce)\n"
              "  example:  e '+' e . '+' e\n"
              "  shift:    e '+' [e . '+' e]\n"
              "  reduce 1: [[e '+' e .] '+' e]\n"
              "State 5: conflict on '*' (shift/reduce)\n"
              "  example:  e '+' e . '*' e\n"
              "  shift:    e '+' [e . '*' e]\n"
              "  reduce 1: [[e '+' e .] '*' e]\n"
              "State 6: conflict on '+' (shift/reduce)\n"
              "  example:  e '*' e . '+' e\n"
              "  shift:    e '*' [e . '+' e]\n"
              "  reduce 2: [[e '*' e .] '+' e]\n"
              "State 6: conflict on '*' (shift/reduce)\n"
              "  example:  e '*' e . '*' e\n"
              "  shift:    e '*' [e . '*' e]\n"
              "  reduce 2: [[e '*' e .] '*' e]\n");
    expect_sound(expression, explained);
}

TEST(ConflictExamples, PlainReduceReduceIsAmbiguous) {
    const Explained explained = explain(plain_reduce_reduce);
    EXPECT_EQ(explained.text,
              "State 1: conflict on X (reduce/reduce)\n"
              "  example:  Y . X\n"
              "  reduce 3: [[Y .] X]\n"
              "  reduce 4: [[Y .] X]\n");
    expect_sound(plain_reduce_reduce, explained);
}

// The search ends without a budget running out: after B the two sides
// want C and D, so there is no single input, and the block says nothing
// about a search that gave up.
TEST(ConflictExamples, UnambiguousLr2GrammarGetsTwoFormsSharingTheirPrefix) {
    const Explained explained = explain(lr2_unambiguous);
    EXPECT_EQ(explained.text,
              "State 1: conflict on B (reduce/reduce)\n"
              "  reduce 3 example:  [[X .] B C]\n"
              "  reduce 4 example:  [[X .] B D]\n");
    expect_sound(lr2_unambiguous, explained);
}

// Small grammars drawn at random, with empty rules, unit rules, left and
// right recursion and cycles among them.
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
    return description;
}

TEST(ConflictExamples, EveryBlockOfRandomGrammarsHolds) {
    std::mt19937 random(14);
    int blocks = 0, unifying = 0;
    for (int round = 0; round < 400; ++round) {
        const GrammarDescription description = random_grammar(random);
        const Explained explained = explain(description);
        SCOPED_TRACE(::testing::PrintToString(description.rules));
        expect_sound(description, explained);
        for (const ExampleBlock &block : explained.blocks) {
            ++blocks;
            if (!block.example.empty()) ++unifying;
        }
    }
    // The draw is fixed; these only show that it tries both kinds of block.
    EXPECT_GT(blocks, 100);
    EXPECT_GT(unifying, 50);
    EXPECT_LT(unifying, blocks);
}
}  // namespace
