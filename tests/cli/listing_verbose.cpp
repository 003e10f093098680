// The conflict summary and the -v listing of the built murla, end to end.
// Expected texts are derived by hand in the comments beside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/listing_text.h"

using test_support::listing_head;
using test_support::run_murla;
using test_support::state_text;
using test_support::TempDir;

namespace {

// The run of the overview: '+' is left associative, so in state 4
// (expr -> expr '+' expr . and expr -> expr . '+' expr) the tie on '+'
// reduces and the shift goes, leaving only the blank line after the
// (removed) shifts.  The character literal gives user numbers: '+' 43,
// error 256, $illegal. 257 (not listed), NUM 258.  State 2 is entered by
// the start symbol and shifts end of input to the added state 5.
TEST(ListingVerbose, CalculatorListingInFull) {
    TempDir dir;
    dir.write("calc.y", "%token NUM\n%left '+'\n%%\nexpr : expr '+' expr | NUM ;\n");
    auto result = run_murla(dir.path(), {"-v", "calc.y"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.read("calc.out"),
              "Conflict in state 4 between rule 1 and token '+' resolved as reduce.\n"
              "\n\ntoken types:\n"
              " type -1 is $\n"
              " type 43 is '+'\n"
              " type 256 is error\n"
              " type 258 is NUM\n"
              "\n\nstate 0\n\n"
              "    NUM \tshift  1\n\n"
              "    expr\tgoto  2\n\n"
              "\n\nstate 1\n\n"
              "    expr  ->  NUM .   (2)\n\n"
              "    $default\treduce  2  (expr)\n\n"
              "\n\nstate 2\n\n"
              "    expr  ->  expr . '+' expr   (1)\n\n"
              "    $   \tshift  5\n"
              "    '+' \tshift  3\n\n"
              "\n\nstate 3\n\n"
              "    expr  ->  expr '+' . expr   (1)\n\n"
              "    NUM \tshift  1\n\n"
              "    expr\tgoto  4\n\n"
              "\n\nstate 4\n\n"
              "    expr  ->  expr . '+' expr   (1)\n"
              "    expr  ->  expr '+' expr .   (1)\n\n"
              "\n"
              "    $default\treduce  1  (expr)\n\n"
              "\n\nstate 5\n\n"
              "    $   \tshift  6\n\n"
              "\n\nstate 6\n\n"
              "    NO ACTIONS\n");
}

struct SummaryCase {
    const char *what;
    const char *grammar;
    const char *total;         // stderr, with and without -v
    const char *listing_head;  // what the listing holds before the token table
};

TEST(ListingVerbose, ConflictSummaryWithAndWithoutVerbose) {
    const std::vector<SummaryCase> cases = {
        // State 5 (after IF COND THEN stmt) reduces rule 1 on {$ ELSE} and
        // shifts ELSE.
        {"dangling else",
         "%token IF THEN ELSE OTHER COND\n%%\n"
         "stmt : IF COND THEN stmt | IF COND THEN stmt ELSE stmt | OTHER ;\n",
         "g.y contains 1 shift/reduce conflict.\n",
         "State 5 contains 1 shift/reduce conflict.\n"},
        // Rule 1 takes THEN's level 1; ELSE at level 2 binds tighter.
        {"dangling else settled",
         "%token IF OTHER COND\n%nonassoc THEN\n%nonassoc ELSE\n%%\n"
         "stmt : IF COND THEN stmt | IF COND THEN stmt ELSE stmt | OTHER ;\n",
         "",
         "Conflict in state 5 between rule 1 and token ELSE resolved as shift.\n"},
        // States 6, 7, 8 reduce rules 1, 2, 3 on {$ '<' '+' '^'} against
        // shifts of the three operators; levels '<' 1, '+' 2, '^' 3.
        {"all three associativities",
         "%token NUM\n%nonassoc '<'\n%left '+'\n%right '^'\n%%\n"
         "e : e '<' e | e '+' e | e '^' e | NUM ;\n",
         "",
         "Conflict in state 6 between rule 1 and token '<' resolved as an error.\n"
         "Conflict in state 6 between rule 1 and token '+' resolved as shift.\n"
         "Conflict in state 6 between rule 1 and token '^' resolved as shift.\n"
         "Conflict in state 7 between rule 2 and token '<' resolved as reduce.\n"
         "Conflict in state 7 between rule 2 and token '+' resolved as reduce.\n"
         "Conflict in state 7 between rule 2 and token '^' resolved as shift.\n"
         "Conflict in state 8 between rule 3 and token '<' resolved as reduce.\n"
         "Conflict in state 8 between rule 3 and token '+' resolved as reduce.\n"
         "Conflict in state 8 between rule 3 and token '^' resolved as shift.\n"},
        // Symbols IF 3 .. ID 7, stmt 8, a 9, b 10.  State 0 shifts IF to 1,
        // ID to 2, a to 3, b to 4; IF COND THEN leads to 6 and stmt from
        // there to 7.  State 2 reduces a -> ID and b -> ID, both on
        // Follow(stmt) = {$ ELSE}: two reduce/reduce conflicts; state 7
        // is the dangling else.
        {"both kinds",
         "%token IF THEN ELSE COND ID\n%%\n"
         "stmt : IF COND THEN stmt | IF COND THEN stmt ELSE stmt | a | b ;\n"
         "a : ID ;\nb : ID ;\n",
         // b -> ID loses both conflicts, to a -> ID.
         "g.y contains 1 shift/reduce conflict and 2 reduce/reduce conflicts.\n"
         "g.y:5: warning: 1 rule never reduced\n",
         "State 2 contains 2 reduce/reduce conflicts.\n"
         "State 7 contains 1 shift/reduce conflict.\n"},
        // State 1 (after ID) reduces a -> ID and b -> ID on {$}, state 2
        // (after X) a -> X and b -> X on {$}.
        {"reduce/reduce only",
         "%token ID X\n%%\ns : a | b ;\na : ID | X ;\nb : ID | X ;\n",
         "g.y contains 2 reduce/reduce conflicts.\n"
         "g.y:5: warning: 2 rules never reduced\n",
         "State 1 contains 1 reduce/reduce conflict.\n"
         "State 2 contains 1 reduce/reduce conflict.\n"},
    };
    for (const SummaryCase &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir quiet;
        quiet.write("g.y", c.grammar);
        auto plain = run_murla(quiet.path(), {"g.y"});
        EXPECT_EQ(plain.exit_code, 0);
        EXPECT_EQ(plain.err, c.total);
        EXPECT_EQ(quiet.files(), (std::vector<std::string>{"g.tbc", "g.y"}));

        TempDir verbose;
        verbose.write("g.y", c.grammar);
        auto listed = run_murla(verbose.path(), {"-v", "g.y"});
        EXPECT_EQ(listed.exit_code, 0);
        EXPECT_EQ(listed.err, c.total);
        EXPECT_EQ(listing_head(verbose.read("g.out")), c.listing_head);
    }
}

// Without character literals or token numbers the table lists the numbers
// the scanner returns all the same, from 258.  The grammar file name is
// written as typed.
TEST(ListingVerbose, ScannerTokenNumbersAndTypedFileName) {
    TempDir dir;
    dir.write("sub/two.y", "%token A B\n%%\ns : x | y ;\nx : A ;\ny : A ;\n");
    auto result = run_murla(dir.path(), {"-v", "./sub/two.y"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "./sub/two.y contains 1 reduce/reduce conflict.\n"
                          "./sub/two.y:5: warning: 1 rule never reduced\n");
    const std::string listing = dir.read("sub/two.out");
    const std::string table = " type -1 is $\n type 256 is error\n type 258 is A\n type 259 is B\n";
    EXPECT_NE(listing.find("\n\ntoken types:\n" + table + "\n\nstate 0\n\n"), std::string::npos)
        << listing;
    // State 1 (after A) reduces rules 3 and 4 on $; rule 3 is the default.
    EXPECT_EQ(state_text(listing, 1),
              "    x  ->  A .   (3)\n"
              "    y  ->  A .   (4)\n"
              "\n"
              "    $   \treduce  3  (x)\n"
              "    $   \t[reduce  4  (y)]\n"
              "    $default\treduce  3  (x)\n"
              "\n");
}

// e -> e Oi e for 182 tokens Oi without precedence: each of the 182
// states after e Oi e shifts every Oi and may reduce on it, so there are
// 182 * 182 = 33124 shift/reduce conflicts, more than a signed 16-bit
// count holds.
TEST(ListingVerbose, ConflictTotalBeyondSixteenBits) {
    std::string grammar = "%token NUM";
    std::string rules;
    for (int i = 0; i < 182; ++i) {
        grammar += " O" + std::to_string(i);
        rules += "e : e O" + std::to_string(i) + " e ;\n";
    }
    grammar += "\n%%\n" + rules + "e : NUM ;\n";
    TempDir dir;
    dir.write("g.y", grammar);
    auto result = run_murla(dir.path(), {"g.y"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "g.y contains 33124 shift/reduce conflicts.\n");
}

}  // namespace
