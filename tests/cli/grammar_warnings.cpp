// The warnings that the grammar alone gives, end to end: their exact text
// on standard error, and -W, which makes them errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/cli_run.h"

using test_support::run_murla;
using test_support::TempDir;

namespace {

using Names = std::vector<std::string>;

const char *const earlier_parser = "earlier parser\n";

struct WarningCase {
    std::string grammar;
    std::string err;
};

}  // namespace

TEST(GrammarWarnings, ExactTextsAndTheParserIsStillWritten) {
    const std::vector<WarningCase> cases = {
        // No word: a token no rule uses (declared for the scanner, or for
        // %prec only) is not a finding.
        {"%token NUM UNUSED\n%left '+'\n%left UMINUS\n%%\ne : e '+' e | '-' e %prec UMINUS | NUM ;\n", ""},
        // Left recursion with no way out; the line is that of a's rule.
        {"%token t\n%%\ns : t | a ;\na : a t ;\n",
         "g.y:4: warning: 1 nonterminal derives no string of tokens: a\n"},
        // A symbol without rules: the reader's word, then this one, with
        // the line of the first rule that uses it.
        {"%%\ns : 'x' | u ;\n",
         "symbol u used, not defined as token, and no rules for it\n"
         "g.y:2: warning: 1 nonterminal derives no string of tokens: u\n"},
        // A token that only unreachable rules use, and their nonterminals,
        // by symbol number; the line is that of the first one named.
        {"%token t v\n%%\ns : t ;\na : b v ;\nb : a | t ;\n",
         "g.y:4: warning: 3 symbols never reached from the start symbol: v, a, b\n"},
        // A mid-rule action's symbol is not named; its rule's nonterminal is.
        {"%%\ns : 'x' ;\na : 'y' { } 'z' ;\n",
         "g.y:3: warning: 3 symbols never reached from the start symbol: 'y', 'z', a\n"},
        // Cycles first, each nonterminal once, then the two counts.
        {"%%\ns : 'x' | a ;\na : b ;\nb : a ;\nc : 'y' ;\n",
         "g.y:3: warning: nonterminal a derives itself (rules 3, 4): the parser may loop on some inputs\n"
         "g.y:4: warning: nonterminal b derives itself (rules 4, 3): the parser may loop on some inputs\n"
         "g.y:3: warning: 2 nonterminals derive no string of tokens: a, b\n"
         "g.y:5: warning: 2 symbols never reached from the start symbol: 'y', c\n"
         "g.y contains 1 reduce/reduce conflict.\n"
         "g.y:4: warning: 1 rule never reduced\n"},
        // Declared, given no rule and used nowhere: the line is the last
        // one read.
        {"%nterm q\n%%\ns : 'x' ;\n",
         "g.y:4: warning: 1 nonterminal derives no string of tokens: q\n"
         "g.y:4: warning: 1 symbol never reached from the start symbol: q\n"},
    };
    for (const WarningCase &c : cases) {
        SCOPED_TRACE(c.grammar);
        TempDir dir;
        dir.write("g.y", c.grammar);
        const auto result = run_murla(dir.path(), {"g.y"});
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
    }
}

// A cycle through twelve nonterminals: each of them derives itself by all
// twelve rules of the chain, and each line shows the first ten of them, so
// that a long chain gives lines of a bounded length.
TEST(GrammarWarnings, LongCyclesShowTheirFirstRules) {
    std::string grammar = "%%\na0 : a1 | 'x' ;\n";
    for (int i = 1; i < 12; ++i)
        grammar += "a" + std::to_string(i) + " : a" + std::to_string((i + 1) % 12) + " ;\n";
    TempDir dir;
    dir.write("g.y", grammar);
    const auto result = run_murla(dir.path(), {"-v", "g.y"});
    EXPECT_EQ(result.exit_code, 0);
    const std::string first = "g.y:2: warning: nonterminal a0 derives itself (rules 1, 3, 4, 5, 6, 7, "
                              "8, 9, 10, 11 and 2 more): the parser may loop on some inputs\n";
    EXPECT_EQ(result.err.substr(0, first.size()), first);
    // Twelve cycle lines, then the conflict count and the rule never reduced.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 14) << result.err;
    EXPECT_NE(dir.read("g.out").find("nonterminal a11 derives itself (rules 13, 1, 3, 4, 5, 6, 7, 8, "
                                     "9, 10 and 2 more)"),
              std::string::npos);
}

TEST(GrammarWarnings, DashWMakesThemErrors) {
    const std::string clean = "%token t\n%%\ns : s t | t ;\n";
    const std::string cyclic = "%token t\n%%\ns : s | t | u ;\nu : u t ;\n";
    const std::string cyclic_errors =
        "g.y:3: error: nonterminal s derives itself (rule 1): the parser may loop on some inputs\n"
        "g.y:4: error: 1 nonterminal derives no string of tokens: u\n";
    struct Case {
        std::string grammar;
        Names args;
        int exit_code;
        std::string err;
        Names files;  // every plain file afterwards, sorted
    };
    const std::vector<Case> cases = {
        {clean, {"-W", "g.y"}, 0, "", {"g.tbc", "g.y"}},
        {cyclic, {"g.y"}, 0,
         "g.y:3: warning: nonterminal s derives itself (rule 1): the parser may loop on some inputs\n"
         "g.y:4: warning: 1 nonterminal derives no string of tokens: u\n"
         "g.y contains 1 shift/reduce conflict.\n"
         "g.y:3: warning: 1 rule never reduced\n",
         {"g.tbc", "g.y"}},
        // The run stops at the errors, before the conflicts are counted.
        {cyclic, {"-W", "g.y"}, 1, cyclic_errors, {"g.y"}},
        {cyclic, {"-w", "g.y"}, 1, cyclic_errors, {"g.y"}},
        // The listing and header were opened first and stay as far as
        // they were written, as after any error in the grammar.
        {cyclic, {"-dvW", "g.y"}, 1, cyclic_errors, {"g.out", "g.tbh", "g.y"}},
        {cyclic, {"-WW", "g.y"}, 1, "warning: repeated arguments ignored\n" + cyclic_errors, {"g.y"}},
    };
    for (const Case &c : cases) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(c.grammar + " " + c.args.front() + (earlier ? " with an earlier g.tbc" : ""));
            TempDir dir;
            dir.write("g.y", c.grammar);
            if (earlier) dir.write("g.tbc", earlier_parser);
            const auto result = run_murla(dir.path(), c.args);
            EXPECT_EQ(result.exit_code, c.exit_code);
            EXPECT_EQ(result.err, c.err);
            Names files = c.files;
            if (earlier && c.exit_code != 0) {
                EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
                files.push_back("g.tbc");
                std::sort(files.begin(), files.end());
            }
            EXPECT_EQ(dir.files(), files);
        }
    }
}

// Rules that conflict resolution leaves without a reduction: one line on
// standard error after the conflict count, and with -v the same facts, the
// grammar's own findings included, in the last section of the listing.
TEST(GrammarWarnings, RulesNeverReducedAndTheFindingsSection) {
    struct Case {
        std::string grammar;
        std::string err;
        std::string section;  // the listing from "\n\nfindings" on; empty: none
    };
    const std::vector<Case> cases = {
        // Every rule is reduced somewhere: no word, and no section.
        {"%token A\n%left '+'\n%%\ne : e '+' e | A ;\n", "", ""},
        // x -> A and y -> A on $: the earlier rule takes it.
        {"%token A\n%%\ns : x | y ;\nx : A ;\ny : A ;\n",
         "g.y contains 1 reduce/reduce conflict.\ng.y:5: warning: 1 rule never reduced\n",
         "\n\nfindings about the grammar\n\n"
         "    1 rule never reduced:\n"
         "         4  y  ->  A\n"},
        // The empty x loses to the shift of A in state 0; the line is that
        // of the first rule never reduced.
        {"%token A B\n%%\ns : x A | A | y B ;\nx : ;\ny : ;\n",
         "g.y contains 1 shift/reduce conflict.\ng.y:4: warning: 1 rule never reduced\n",
         "\n\nfindings about the grammar\n\n"
         "    1 rule never reduced:\n"
         "         4  x  ->\n"},
        // Settled by precedence, so no conflict is counted, but the rule
        // is gone all the same.
        {"%token A\n%right A\n%%\ns : x A | A ;\nx : %prec A ;\n",
         "g.y:5: warning: 1 rule never reduced\n",
         "\n\nfindings about the grammar\n\n"
         "    1 rule never reduced:\n"
         "         3  x  ->\n"},
        // Two rules of b, each beaten by a rule of a.
        {"%token ID X\n%%\ns : a | b ;\na : ID | X ;\nb : ID | X ;\n",
         "g.y contains 2 reduce/reduce conflicts.\ng.y:5: warning: 2 rules never reduced\n",
         "\n\nfindings about the grammar\n\n"
         "    2 rules never reduced:\n"
         "         5  b  ->  ID\n"
         "         6  b  ->  X\n"},
        // The grammar's findings come first, in the order of the warnings;
        // s -> s loses to the shifts it conflicts with.
        {"%token t\n%%\ns : s | t | u ;\nu : u t ;\nv : t ;\n",
         "g.y:3: warning: nonterminal s derives itself (rule 1): the parser may loop on some inputs\n"
         "g.y:4: warning: 1 nonterminal derives no string of tokens: u\n"
         "g.y:5: warning: 1 symbol never reached from the start symbol: v\n"
         "g.y contains 1 shift/reduce conflict.\n"
         "g.y:3: warning: 1 rule never reduced\n",
         "\n\nfindings about the grammar\n\n"
         "    nonterminal s derives itself (rule 1): the parser may loop on some inputs\n"
         "    1 nonterminal derives no string of tokens: u\n"
         "    1 symbol never reached from the start symbol: v\n"
         "    1 rule never reduced:\n"
         "         1  s  ->  s\n"},
        // The grammar's findings alone make the section too.
        {"%token t\n%%\ns : t ;\nv : t ;\n",
         "g.y:4: warning: 1 symbol never reached from the start symbol: v\n",
         "\n\nfindings about the grammar\n\n"
         "    1 symbol never reached from the start symbol: v\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grammar);
        TempDir dir;
        dir.write("g.y", c.grammar);
        const auto plain = run_murla(dir.path(), {"g.y"});
        EXPECT_EQ(plain.exit_code, 0);
        EXPECT_EQ(plain.err, c.err);
        const auto listed = run_murla(dir.path(), {"-v", "g.y"});
        EXPECT_EQ(listed.exit_code, 0);
        EXPECT_EQ(listed.err, c.err);
        const std::string listing = dir.read("g.out");
        const size_t at = listing.find("\n\nfindings");
        if (c.section.empty()) {
            EXPECT_EQ(at, std::string::npos) << listing;
            EXPECT_TRUE(listing.ends_with("NO ACTIONS\n")) << listing;
        } else {
            ASSERT_NE(at, std::string::npos) << listing;
            EXPECT_EQ(listing.substr(at), c.section);
        }
    }
}

// Under -W a rule never reduced ends the run after the conflict count: no
// parser, an earlier one kept; a listing asked for is complete, findings
// included, and so is a graph.
TEST(GrammarWarnings, DashWMakesRulesNeverReducedAnError) {
    const std::string grammar = "%token A\n%%\ns : x | y ;\nx : A ;\ny : A ;\n";
    const std::string err =
        "g.y contains 1 reduce/reduce conflict.\ng.y:5: error: 1 rule never reduced\n";
    struct Case {
        Names args;
        Names files;  // beside g.y and the earlier g.tbc
    };
    const std::vector<Case> cases = {
        {{"-W", "g.y"}, {}},
        {{"-vW", "g.y"}, {"g.out"}},
        {{"-gW", "g.y"}, {"g.dot"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front());
        TempDir dir;
        dir.write("g.y", grammar);
        dir.write("g.tbc", earlier_parser);
        const auto result = run_murla(dir.path(), c.args);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, err);
        EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
        Names files = c.files;
        files.insert(files.end(), {"g.tbc", "g.y"});
        std::sort(files.begin(), files.end());
        EXPECT_EQ(dir.files(), files);
        if (dir.exists("g.out")) {
            EXPECT_TRUE(dir.read("g.out").ends_with("         4  y  ->  A\n"));
        }
        if (dir.exists("g.dot")) {
            EXPECT_TRUE(dir.read("g.dot").ends_with("}\n"));
        }
    }
}
