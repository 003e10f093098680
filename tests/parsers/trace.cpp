// The trace (YYDEBUG and yydebug) line by line, and the rule texts it
// takes from the parser file.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace parser_test;

// YYPRINT shows a NUM's value and the code of any other token.
const std::string kStatements = prologue() + R"(%{
#define YYPRINT(file, token, value) \
  ((token) == NUM ? fprintf(file, "%d", value) : fprintf(file, "code %d", token))
%}
%token NUM
%left '+'
%%
list	: /* empty */
	| list stmt
	;
stmt	: expr ';'	{ printf("= %d\n", $1); }
	| error ';'	{ printf("recovered\n"); }
	;
expr	: expr '+' expr	{ $$ = $1 + $3; }
	| NUM
	;
)";

// A sum, an error on the second NUM of "3 3 @ ;" (the '@' is a character
// the grammar does not know) and one statement after it; every C standard
// and C++ give the same trace.
TEST(Trace, ShortParseWithRecoveryLineByLine) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", kStatements));
    const std::vector<Build> builds = all_builds("g.tbc", "g", "-DYYDEBUG=1", kCxxStrings);
    const std::vector<RunResult> built = build_all(dir, builds);
    // The rules start on line 15 of g.y.  States: 1 list, 2 error, 3 NUM, 4 stmt, 5 expr, 6 error ';', 7 '+',
    // 8 expr ';', 9 expr '+' expr, 10 end of input.
    const std::string trace =
        "Parse starts in state 0\n"
        "Reducing by rule 1 (line 15): list: (empty)\n"
        "Stack now 0 1\n"
        "Reading NUM (1) in state 1\n"
        "Shifting NUM, entering state 3\n"
        "Stack now 0 1 3\n"
        "Reducing by rule 6 (line 22): expr: NUM\n"
        "Stack now 0 1 5\n"
        "Reading '+' (code 43) in state 5\n"
        "Shifting '+', entering state 7\n"
        "Stack now 0 1 5 7\n"
        "Reading NUM (2) in state 7\n"
        "Shifting NUM, entering state 3\n"
        "Stack now 0 1 5 7 3\n"
        "Reducing by rule 6 (line 22): expr: NUM\n"
        "Stack now 0 1 5 7 9\n"
        "Reducing by rule 5 (line 21): expr: expr '+' expr\n"
        "Stack now 0 1 5\n"
        "Reading ';' (code 59) in state 5\n"
        "Shifting ';', entering state 8\n"
        "Stack now 0 1 5 8\n"
        "Reducing by rule 3 (line 18): stmt: expr ';'\n"
        "Stack now 0 1 4\n"
        "Reducing by rule 2 (line 16): list: list stmt\n"
        "Stack now 0 1\n"
        "Reading NUM (3) in state 1\n"
        "Shifting NUM, entering state 3\n"
        "Stack now 0 1 3\n"
        "Reducing by rule 6 (line 22): expr: NUM\n"
        "Stack now 0 1 5\n"
        "Reading NUM (3) in state 5\n"
        "Syntax error in state 5 on NUM\n"
        "Error recovery pops state 5\n"
        "Shifting error, entering state 2\n"
        "Stack now 0 1 2\n"
        "Discarding NUM in state 2\n"
        "Reading character '@' (code 64) in state 2\n"
        "Discarding character '@' in state 2\n"
        "Reading ';' (code 59) in state 2\n"
        "Shifting ';', entering state 6\n"
        "Stack now 0 1 2 6\n"
        "Reducing by rule 4 (line 19): stmt: error ';'\n"
        "Stack now 0 1 4\n"
        "Reducing by rule 2 (line 16): list: list stmt\n"
        "Stack now 0 1\n"
        "Reading NUM (4) in state 1\n"
        "Shifting NUM, entering state 3\n"
        "Stack now 0 1 3\n"
        "Reducing by rule 6 (line 22): expr: NUM\n"
        "Stack now 0 1 5\n"
        "Reading ';' (code 59) in state 5\n"
        "Shifting ';', entering state 8\n"
        "Stack now 0 1 5 8\n"
        "Reducing by rule 3 (line 18): stmt: expr ';'\n"
        "Stack now 0 1 4\n"
        "Reducing by rule 2 (line 16): list: list stmt\n"
        "Stack now 0 1\n"
        "Reading end of input in state 1\n"
        "Shifting end of input, entering state 10\n"
        "Stack now 0 1 10\n"
        "Parse ends with 0\n";
    for (size_t k = 0; k < builds.size(); ++k) {
        ASSERT_EQ(built[k].exit_code, 0) << builds[k].command << "\n" << built[k].out;
        RunResult run = run_on(dir, builds[k].program, "1 + 2 ; 3 3 @ ; 4 ;", true);
        EXPECT_EQ(run.out, "= 3\nerror: syntax error\nrecovered\n= 4\nresult 0 nerrs 1\n") << builds[k].program;
        EXPECT_EQ(run.err, trace) << builds[k].program;
    }

    // An error one token after the shift of ';' that ended the first one
    // is not reported; state 1 shifts error again at once.
    RunResult again = run_on(dir, builds[0].program, "3 3 ; @ 4 ;", true);
    EXPECT_EQ(again.out, "error: syntax error\nrecovered\nrecovered\nresult 0 nerrs 1\n");
    EXPECT_NE(again.err.find("Reading character '@' (code 64) in state 1\n"
                             "Syntax error in state 1 on character '@', not reported while recovering\n"
                             "Shifting error, entering state 2\n"
                             "Stack now 0 1 2\n"
                             "Discarding character '@' in state 2\n"
                             "Reading NUM (4) in state 2\n"
                             "Discarding NUM in state 2\n"),
              std::string::npos)
        << again.err;
}

// Rule texts hold the names the trace gives tokens elsewhere, escaped as C
// strings, a mid-rule action's symbol, and "(empty)"; a text longer than
// 500 characters is cut to 500, ending with " ...", so that the parser
// stays within C89's string length (the compile is -std=c89 -pedantic).
TEST(Trace, RuleTextsEscapedAndCut) {
    std::string grammar = prologue() + "%token NUM\n%%\ntop\t: t long\n\t;\n"
                          "t\t: '\"' '\\\\' '?' { printf(\"mid\\n\"); } ';' NUM\n\t;\nlong\t:";
    std::string long_text = "long:";
    std::string input = "\" \\ ? ; 5";
    for (int k = 0; k < 130; ++k) {
        grammar += " 'x'";
        long_text += " 'x'";
        input += " x";
    }
    grammar += "\n\t;\n";
    ASSERT_GT(long_text.size(), 500u);
    long_text = long_text.substr(0, 496) + " ...";

    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", grammar));
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror -DYYDEBUG=1", "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    RunResult run = run_on(dir, "g", input, true);
    EXPECT_EQ(run.out, "mid\nresult 0 nerrs 0\n");
    for (const std::string &line : std::vector<std::string>{"Shifting '\"', entering state", "Shifting '\\\\', entering state",
                                   "Reducing by rule 2 (line 12): @1: (empty)\n",
                                   "Reducing by rule 3 (line 12): t: '\"' '\\\\' '?' @1 ';' NUM\n",
                                   "Reducing by rule 4 (line 14): " + long_text + "\n",
                                   "Reducing by rule 1 (line 10): top: t long\n"})
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
}

}  // namespace
