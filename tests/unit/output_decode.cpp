// The packed tables, read back from the generated text, give exactly the
// actions and gotos of the automaton after conflict resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/resolution.h"
#include "output/parser_file.h"
#include "support/grammar_builder.h"
#include "support/table_decoder.h"
#include "support/cli_run.h"

namespace {

using test_support::GrammarDescription;

struct DecodeCase {
    const char *name;
    GrammarDescription shape;
    bool shared_row;      // two states with one base
    bool flag_entry;      // an explicit error in yytable
    bool negative_base;   // a base below 0 other than YYFLAG
    bool empty_column = false;  // a nonterminal whose gotos all take the default
};

// Runs every phase after reading on the grammar and returns the parser
// text, with the expectation taken from the automaton before the output
// phase releases it.
std::string generate(const GrammarDescription &shape, test_support::ExpectedActions &expected) {
    Grammar grammar = test_support::build_grammar(shape);
    Derivations derivations = set_derivations(grammar);
    set_nullable(grammar, derivations);
    Lr0Automaton automaton = build_lr0_states(grammar, derivations);
    LalrTables tables = build_lalr_lookaheads(grammar, derivations, automaton);
    ConflictResults conflicts = resolve_conflicts(grammar, tables, false, nullptr);
    expected = test_support::expected_actions(grammar, tables, conflicts);

    // An empty skeleton and no C text: the text is the banner, the token
    // defines and the tables.
    OutputText parser("g.tbc");
    grammar.source = {"g.y", 1};
    write_parser_file(parser, {"", "g.sth"}, grammar, automaton, tables, conflicts);
    return std::string(parser.text());
}

void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, TablesGiveTheAutomatonsActionsAndGotos) {
    const DecodeCase &c = GetParam();
    test_support::ExpectedActions expected;
    std::string text = generate(c.shape, expected);
    test_support::DecodedTables decoded(text);
    EXPECT_EQ(test_support::decode_mismatches(decoded, expected), std::vector<std::string>{});

    // Free positions read 0 in yytable exactly where yycheck reads -1.
    std::vector<int> table = test_support::numeric_table(text, "yytable");
    std::vector<int> check = test_support::numeric_table(text, "yycheck");
    for (size_t p = 0; p < table.size(); ++p)
        EXPECT_EQ(table[p] == 0, check[p] == -1) << "position " << p;

    const std::vector<int> &pact = decoded.pact();
    if (c.shared_row) {
        std::vector<int> bases = pact;
        std::sort(bases.begin(), bases.end());
        EXPECT_NE(std::adjacent_find(bases.begin(), bases.end(),
                                     [](int a, int b) { return a == b && a != -32768; }),
                  bases.end());
    }
    if (c.flag_entry) {
        EXPECT_NE(std::find(table.begin(), table.end(), -32768), table.end());
    }
    if (c.negative_base) {
        EXPECT_NE(std::find_if(pact.begin(), pact.end(),
                               [](int b) { return b < 0 && b != -32768; }),
                  pact.end());
    }
    if (c.empty_column) {
        EXPECT_NE(std::find(decoded.pgoto().begin(), decoded.pgoto().end(), -32768),
                  decoded.pgoto().end());
    }
}

GrammarDescription many_operators(int count) {
    GrammarDescription shape;
    shape.tokens.push_back("x");
    for (int i = 1; i <= count; ++i) {
        std::string op = "op" + std::to_string(i);
        shape.tokens.push_back(op);
        shape.rules.push_back("e : e " + op + " e");
        shape.precedence.push_back({i % 3 ? Assoc::left : Assoc::right, {op}});
    }
    shape.rules.push_back("e : x");
    return shape;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Decode,
    ::testing::Values(
        DecodeCase{"Calculator",
                   {{"NUM", "'+'"}, {"expr : expr '+' expr", "expr : NUM"},
                    {{Assoc::left, {"'+'"}}}},
                   true, false, true},
        DecodeCase{"NonassocError",
                   {{"x", "'<'"}, {"e : e '<' e", "e : x"}, {{Assoc::nonassoc, {"'<'"}}}},
                   false, true, false},
        DecodeCase{"UnresolvedShiftReduce",
                   {{"IF", "THEN", "ELSE", "x"},
                    {"s : IF x THEN s", "s : IF x THEN s ELSE s", "s : x"}, {}},
                   false, false, true},
        DecodeCase{"ReduceReduce", {{"x"}, {"s : a", "s : b", "a : x", "b : x"}, {}},
                   false, false, false, true},
        DecodeCase{"ErrorRecoveryAndEmptyRules",
                   {{"x", "';'"},
                    {"list :", "list : list stmt", "stmt : x ';'", "stmt : error ';'"}, {}},
                   false, false, true},
        DecodeCase{"Expressions",
                   {{"NUM", "'+'", "'-'", "'*'", "'/'", "'('", "')'", "UMINUS"},
                    {"e : e '+' e", "e : e '-' e", "e : e '*' e", "e : e '/' e",
                     "e : '-' e %prec UMINUS", "e : '(' e ')'", "e : NUM"},
                    {{Assoc::left, {"'+'", "'-'"}},
                     {Assoc::left, {"'*'", "'/'"}},
                     {Assoc::right, {"UMINUS"}}}},
                   true, false, true},
        DecodeCase{"ManyOperators", many_operators(60), false, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Small grammars of every shape the generator below can make: empty rules,
// left and right recursion, the error token, precedence of all kinds.
GrammarDescription random_grammar(std::mt19937 &random) {
    auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    GrammarDescription shape;
    int tokens = 1 + pick(4);
    int nonterminals = 1 + pick(3);
    for (int t = 0; t < tokens; ++t) shape.tokens.push_back("t" + std::to_string(t));
    const Assoc assocs[] = {Assoc::left, Assoc::right, Assoc::nonassoc};
    for (int t = 0; t < tokens; ++t)
        if (pick(2)) shape.precedence.push_back({assocs[pick(3)], {shape.tokens[t]}});
    for (int a = 0; a < nonterminals; ++a) {
        int rules = 1 + pick(3);
        for (int r = 0; r < rules; ++r) {
            std::string rule = "n" + std::to_string(a) + " :";
            int length = pick(4);
            for (int k = 0; k < length; ++k) {
                int choice = pick(tokens + nonterminals + 1);
                rule += " " + (choice < tokens                 ? shape.tokens[choice]
                               : choice < tokens + nonterminals ? "n" + std::to_string(choice - tokens)
                                                                : std::string("error"));
            }
            shape.rules.push_back(rule);
        }
    }
    return shape;
}

TEST(DecodeRandom, SmallGrammarsDecodeToTheirAutomatons) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        GrammarDescription shape = random_grammar(random);
        std::string rules;
        for (const auto &rule : shape.rules) rules += rule + "; ";
        SCOPED_TRACE(rules);
        test_support::ExpectedActions expected;
        std::string text = generate(shape, expected);
        test_support::DecodedTables decoded(text);
        ASSERT_EQ(test_support::decode_mismatches(decoded, expected), std::vector<std::string>{});
    }
}

}  // namespace
