// The semantic parser driver: guards run before each reduction with the
// stacks placed at the rule's first element, a guard that sets yyerror
// makes a syntax error reported through yyreport, and actions run in
// yyaction.  The fixed texts are old-style C, so this mode compiles as
// c89; their own warnings are switched off.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace parser_test;

const std::string kGuarded = "%semantic_parser\n%{\n#define HARNESS_NO_YYERROR\n%}\n" + prologue() + R"(
%token NUM
%%
prog	: /* empty */
	| prog stmt
	;
stmt	: pair ';'	{ printf("pair %d\n", $1); }
	| quot ';'	{ printf("quotient %d\n", $1); }
	| error ';'	{ printf("recovered\n"); }
	;
pair	: NUM NUM
	  %guard yyerror = $1 > $2
		{ $$ = 100 * $1 + $2; printf("pair at %d-%d\n", @1.first_column, @2.last_column); }
	;
quot	: NUM '/' NUM
	  %guard yyerror = $3 == 0, yymsg = "division by zero"
		{ $$ = $1 / $3; }
	;
)";

TEST(Semantic, GuardsRefuseReductionsAsSyntaxErrors) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", kGuarded, kSemanticHarness));
    EXPECT_TRUE(dir.exists("g.sth"));
    ASSERT_TRUE(dir.exists("g.gdc"));
    RunResult built = compile(dir, MURLA_C_COMPILER, kSemanticFlags, "-x c g.tbc -x c g.gdc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;

    struct Case {
        const char *input;
        const char *expected;
    } cases[] = {
        // Accepted pairs and quotients; the guard reads $1, $2 and $3.
        {"1 2 ; 6 / 2 ; 7 7 ;", "pair at 1-3\npair 102\nquotient 3\npair at 15-17\npair 707\nresult 0 nerrs 0\n"},
        // A refusal without a message reports "syntax error", one with a
        // message reports it; both recover through "error ';'" and the
        // statements after them still parse.
        {"1 2 ; 5 3 ; 6 / 2 ; 6 / 0 ; 4 5 ;",
         "pair at 1-3\npair 102\nerror: syntax error\nrecovered\nquotient 3\n"
         "error: division by zero\nrecovered\npair at 29-31\npair 405\nresult 0 nerrs 2\n"},
        // A plain syntax error goes the same way.
        {"1 ; 2 3 ;", "error: syntax error\nrecovered\npair at 5-7\npair 203\nresult 0 nerrs 1\n"},
        // A refusal at the end of input cannot be recovered from.
        {"9 1", "error: syntax error\nresult 1 nerrs 1\n"},
    };
    for (const auto &each : cases) {
        RunResult run = run_on(dir, "g", each.input);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, each.expected) << each.input;
    }

    // The trace and the verbose messages work here too; a guard's own
    // message is reported as it is.
    built = compile(dir, MURLA_C_COMPILER, std::string(kSemanticFlags) + " -DYYDEBUG=1 -DYYERROR_VERBOSE=1",
                    "-x c g.tbc -x c g.gdc", "traced");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    RunResult traced = run_on(dir, "traced", "1 ; 6 / 0 ; 2 3 ;", true);
    EXPECT_EQ(traced.out,
              "error: syntax error, unexpected ';', expecting NUM or '/'\nrecovered\n"
              "error: division by zero\nrecovered\npair at 13-15\npair 203\nresult 0 nerrs 2\n");
    for (const char *line : {"The guard refuses rule", "Reducing by rule", "Shifting error", "Parse ends with 0"})
        EXPECT_NE(traced.err.find(line), std::string::npos) << line << "\n" << traced.err;

    // The refused reduction did not happen: the error is found in the state
    // on top of the stack, not in the one the reduction would go to.
    const std::size_t refused = traced.err.find("The guard refuses rule");
    const std::size_t stack = traced.err.rfind("Stack now", refused);
    ASSERT_NE(stack, std::string::npos) << traced.err;
    const std::size_t stack_end = traced.err.find('\n', stack);
    const std::size_t top = traced.err.rfind(' ', stack_end);
    const std::string state = traced.err.substr(top + 1, stack_end - top - 1);
    EXPECT_EQ(traced.err.find("Syntax error in state ", refused),
              traced.err.find("Syntax error in state " + state + " on ';'", refused))
        << traced.err;
}

// Actions run in yyaction, outside yyparse, and still see the parser's
// state: yyerrok ends recovery (the second error is reported at once),
// YYRECOVERING() tells whether errors are held back, and yynerrs and
// yylloc can be read.
TEST(Semantic, ActionsUseTheRecoveryMacros) {
    const std::string grammar = "%semantic_parser\n%{\n#define HARNESS_NO_YYERROR\n%}\n" + prologue() + R"(
%token NUM
%%
prog	: /* empty */
	| prog stmt
	;
stmt	: NUM NUM ';'	{ printf("pair, recovering %d\n", YYRECOVERING()); }
	| error ';'	{ printf("recovered, recovering %d, errors %d, at %d\n", YYRECOVERING(), yynerrs,
				 yylloc.first_column); yyerrok; }
	;
)";
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "r", grammar, kSemanticHarness));
    RunResult built = compile(dir, MURLA_C_COMPILER, kSemanticFlags, "-x c r.tbc -x c r.gdc", "r");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    EXPECT_EQ(run_on(dir, "r", "1 ; 2 ; 3 4 ;").out,
              "error: syntax error\nrecovered, recovering 1, errors 1, at 3\n"
              "error: syntax error\nrecovered, recovering 1, errors 2, at 7\n"
              "pair, recovering 0\nresult 0 nerrs 2\n");
}

// The declarations file is included twice in the parser; with a %union the
// second copy of the union gets another name.  With and without %union,
// and with a %union on several lines and with comments, the parser and the
// guard file compile.
TEST(Semantic, DeclarationsIncludedTwiceCompile) {
    const std::string with_union = "%semantic_parser\n%{\n#define HARNESS_NO_YYERROR\n%}\n" +
                                   prologue("(lval).n = (v)") + R"(
%union {
  int n;   /* the value of NUM */
  long total;
}
%token <n> NUM
%type <total> sum
%%
sum	: NUM		{ $$ = $1; }
	| sum '+' NUM	%guard yyerror = $3 > 99 { $$ = $1 + $3; printf("%ld\n", $$); }
	;
)";
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "u", with_union, kSemanticHarness));
    RunResult built = compile(dir, MURLA_C_COMPILER, kSemanticFlags, "-x c u.tbc -x c u.gdc", "u");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    EXPECT_EQ(run_on(dir, "u", "1 + 2 + 3").out, "3\n6\nresult 0 nerrs 0\n");
    EXPECT_EQ(run_on(dir, "u", "1 + 200").out, "error: syntax error\nresult 1 nerrs 1\n");
}

}  // namespace
