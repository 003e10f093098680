// The packed tables, read back from the generated text, give exactly the
// actions of the resolved-actions record and the gotos of the automaton;
// the -v listing of the same record says the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/resolution.h"
#include "output/listing.h"
#include "output/parser_file.h"
#include "output/table_packing.h"
#include "support/grammar_builder.h"
#include "support/table_decoder.h"
#include "support/cli_run.h"

namespace {

using test_support::GrammarDescription;

// Takes grammars through the phases from derivations to the written parser, decodes the tables in
// the resulting text and compares them with what the automaton and the resolved conflicts demand.
// generate() serves both tests and hands back the text together with the expectation. The named
// shapes also check that a certain feature of the packing really occurs; a flag left false asserts
// nothing. The random grammars check the decoding alone, over many small combinations.
struct DecodeCase {
    const char *name;
    GrammarDescription shape;
    bool shared_row;      // two states with one base
    bool flag_entry;      // an explicit error in yytable
    bool negative_base;   // a base below 0 other than YYFLAG
    bool empty_column = false;  // a nonterminal whose gotos all take the default
};

// Every disagreement between the record and the listing: each shift,
// error and reduction the listing names plainly is the record's action on
// the token (a reduction by the default rule when it has none), except a
// reduction that an error overrides, which the listing shows unbracketed;
// every shift, error and reduction of the record is named, and a state
// with a default reduction names it.
std::vector<std::string> record_listing_mismatches(const Grammar &grammar,
                                                   const ResolvedActions &actions,
                                                   const std::string &listing) {
    std::map<std::string, int> rule_of_lhs;
    const std::vector<test_support::ListedState> states =
        test_support::listed_states(listing, rule_of_lhs);
    std::vector<std::string> mismatches;
    if (static_cast<int>(states.size()) != actions.state_count())
        return {"listing has " + std::to_string(states.size()) + " states"};
    for (int s = 0; s < actions.state_count(); ++s) {
        const std::string where = "state " + std::to_string(s) + " ";
        const test_support::ListedState &listed = states[s];
        const count_t default_rule = actions.default_rule[s];
        if (default_rule != 0 && listed.default_rule != default_rule)
            mismatches.push_back(where + "lists default " + std::to_string(listed.default_rule));
        std::vector<int> record(grammar.token_count, default_rule ? -default_rule : 0);
        for (const TokenAction &action : actions.actions(s))
            record[action.token] = action.is_error() ? test_support::ERROR_ACTION : action.action;
        for (int t = 0; t < grammar.token_count; ++t) {
            const auto found = listed.actions.find(grammar.symbol_names[t]);
            const int said = found == listed.actions.end() ? 0 : found->second;
            const bool named_by_record = record[t] != 0 && record[t] != -default_rule;
            bool fine = said == record[t] || (said == 0 && !named_by_record);
            if (!fine && record[t] == test_support::ERROR_ACTION)
                for (const TokenAction &overridden : actions.overridden_reductions(s))
                    fine = fine || (overridden.token == t && overridden.action == said);
            if (!fine)
                mismatches.push_back(where + "token " + std::to_string(t) + ": record " +
                                     std::to_string(record[t]) + ", listing " + std::to_string(said));
        }
    }
    return mismatches;
}

struct Generated {
    std::string parser;
    std::string listing;
    test_support::ExpectedActions expected;
    std::vector<std::string> listing_mismatches;
};

// Runs every phase after reading on the grammar: the parser text, the
// listing, and the expectation taken from the record.
Generated generate(const GrammarDescription &shape) {
    Grammar grammar = test_support::build_grammar(shape);
    Derivations derivations = set_derivations(grammar);
    set_nullable(grammar, derivations);
    const Lr0Automaton automaton = build_lr0_states(grammar, derivations);
    const LalrTables tables = build_lalr_lookaheads(grammar, derivations, automaton);
    const ResolvedActions actions = resolve_conflicts(grammar, tables);
    Generated out;
    out.expected = test_support::expected_actions(grammar, tables, actions);
    FILE *listing = std::tmpfile();
    write_listing(grammar, tables, actions, listing);
    out.listing = test_support::stream_contents(listing);
    std::fclose(listing);
    out.listing_mismatches = record_listing_mismatches(grammar, actions, out.listing);

    // An empty skeleton and no C text: the text is the banner, the token
    // defines and the tables.
    OutputText parser("g.tbc");
    grammar.source = {"g.y", 1};
    write_parser_file(parser, {"", "g.sth", {}}, grammar,
                      pack_parser_tables(table_rows(grammar, automaton, tables, actions)));
    out.parser = std::string(parser.text());
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, TablesAndListingGiveTheRecordsActions) {
    const DecodeCase &c = GetParam();
    const Generated generated = generate(c.shape);
    const std::string &text = generated.parser;
    test_support::DecodedTables decoded(text);
    EXPECT_EQ(test_support::decode_mismatches(decoded, generated.expected), std::vector<std::string>{});
    EXPECT_EQ(generated.listing_mismatches, std::vector<std::string>{}) << generated.listing;
    EXPECT_EQ(test_support::listing_mismatches(text, generated.listing), std::vector<std::string>{});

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

TEST(DecodeRandom, SmallGrammarsDecodeToTheirRecords) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        GrammarDescription shape = random_grammar(random);
        std::string rules;
        for (const auto &rule : shape.rules) rules += rule + "; ";
        SCOPED_TRACE(rules);
        const Generated generated = generate(shape);
        test_support::DecodedTables decoded(generated.parser);
        ASSERT_EQ(test_support::decode_mismatches(decoded, generated.expected), std::vector<std::string>{});
        ASSERT_EQ(generated.listing_mismatches, std::vector<std::string>{}) << generated.listing;
    }
}

}  // namespace
