// Error recovery in the normal, the pure and the semantic parser: after an
// error the parser shifts `error` once, tokens that cannot follow are
// dropped without shifting it again, so an error rule's action runs once
// for each error; an error within three shifted tokens starts recovery
// over without a message; yyclearin, yyerrok and YYRECOVERING() act from
// error rules.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace parser_test;

// `stmt : error` is reduced as soon as `error` is shifted, so every shift
// of `error` runs its action; `'{' error '}'` waits for its token, and
// `'?' error` clears the look-ahead and ends recovery.
const std::string kRules = R"(
%token NUM
%%
prog	: /* empty */
	| prog stmt
	;
stmt	: NUM ';'		{ printf("stmt %d\n", $1); }
	| error			{ printf("error rule, recovering %d\n", YYRECOVERING()); }
	| '{' error '}'		{ printf("block\n"); }
	| '?' error		{ yyclearin; yyerrok; printf("cleared, recovering %d\n", YYRECOVERING()); }
	;
)";

struct Case {
    const char *input;
    const char *output;  // the harness's output up to its result line
    int result;
    int errors;
};

const Case kCases[] = {
    // Three bad tokens in a row: one message, one run of the error rule.
    {"1 ; + + + 2 ;", "stmt 1\nerror: syntax error\nerror rule, recovering 1\nstmt 2\n", 0, 1},
    // The same inside a block, where `error` waits for '}'.
    {"{ + + + } 3 ;", "error: syntax error\nblock\nstmt 3\n", 0, 1},
    // An error after one shifted token, and after two: recovery starts
    // over (the error rule runs again) without a message.
    {"+ 1 + 2 ;", "error: syntax error\nerror rule, recovering 1\nerror rule, recovering 1\nstmt 2\n", 0, 1},
    {"+ 1 ; + 5 ;", "error: syntax error\nerror rule, recovering 1\nstmt 1\nerror rule, recovering 1\nstmt 5\n", 0,
     1},
    // After three shifted tokens the next error is reported.
    {"+ 1 ; 2 + 3 ;",
     "error: syntax error\nerror rule, recovering 1\nstmt 1\nerror: syntax error\nerror rule, recovering 1\n"
     "stmt 3\n",
     0, 2},
    // yyclearin drops the bad '+' and yyerrok reports the next one at once.
    {"? + + 6 ;", "error: syntax error\ncleared, recovering 0\nerror: syntax error\nerror rule, recovering 1\nstmt 6\n",
     0, 2},
    // End of input while recovering: accepted where it may follow, the
    // end of the parse where it may not (it is never discarded).
    {"1 ; + +", "stmt 1\nerror: syntax error\nerror rule, recovering 1\n", 0, 1},
    {"{ + +", "error: syntax error\n", 1, 1},
    {"{", "error: syntax error\n", 1, 1},
};

struct Mode {
    const char *name;
    std::string grammar;
    std::string trailing;
    std::string compile;  // compiler flags and sources
    bool counts_errors;   // the harness prints yynerrs
};

const std::string kSanitize = " -fsanitize=address,undefined -fno-sanitize-recover=all";

std::vector<Mode> modes() {
    return {
        {"normal", prologue() + kRules, kHarness, c_flags("c89") + " -Werror" + kSanitize + " g.tbc", true},
        {"pure", "%pure_parser\n" + prologue() + kRules, kHarness, c_flags("c89") + " -Werror" + kSanitize + " g.tbc",
         false},
        {"semantic", "%semantic_parser\n%{\n#define HARNESS_NO_YYERROR\n%}\n" + prologue() + kRules, kSemanticHarness,
         std::string(kSemanticFlags) + kSanitize + " -x c g.tbc -x c g.gdc", true},
    };
}

std::string result_line(const Mode &mode, const Case &c) {
    std::string line = "result " + std::to_string(c.result);
    if (mode.counts_errors) line += " nerrs " + std::to_string(c.errors);
    return line + "\n";
}

TEST(Recovery, ErrorRuleRunsOncePerErrorInEveryDriver) {
    for (const Mode &mode : modes()) {
        SCOPED_TRACE(mode.name);
        TempDir dir;
        ASSERT_NO_FATAL_FAILURE(generate(dir, "g", mode.grammar, mode.trailing));
        RunResult built = compile(dir, MURLA_C_COMPILER, mode.compile, "", "g");
        ASSERT_EQ(built.exit_code, 0) << built.out;
        for (const Case &c : kCases) {
            RunResult run = run_on(dir, "g", c.input);
            EXPECT_EQ(run.exit_code, 0) << c.input << "\n" << run.err;
            EXPECT_EQ(run.out, c.output + result_line(mode, c)) << c.input;
        }
    }
}

// The trace shows one shift of `error` and a line for every token dropped
// after it (the grammar has no '+': it is the illegal token); with the
// verbose messages the parse goes the same way.
TEST(Recovery, TraceShowsOneErrorShiftAndEachDiscardedToken) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", prologue() + kRules));
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror -DYYDEBUG=1 -DYYERROR_VERBOSE=1",
                              "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    RunResult traced = run_on(dir, "g", "1 ; + + + 2 ;", true);
    EXPECT_EQ(traced.out,
              "stmt 1\nerror: syntax error, unexpected character '+', expecting end of input or NUM or '{' or '?'\n"
              "error rule, recovering 1\nstmt 2\nresult 0 nerrs 1\n");
    auto count = [&](const std::string &text) {
        int n = 0;
        for (auto at = traced.err.find(text); at != std::string::npos; at = traced.err.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Shifting error, entering state"), 1) << traced.err;
    EXPECT_EQ(count("Discarding character '+' in state"), 3) << traced.err;
    EXPECT_EQ(count("Syntax error in state"), 1) << traced.err;
    EXPECT_EQ(count("Parse ends with 0\n"), 1) << traced.err;
}

}  // namespace
