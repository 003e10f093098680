// The normal parser driver end to end: grammars are generated with murla,
// compiled with the C compiler and run on token sequences.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace parser_test;

struct Case {
    std::string input;
    std::string expected;  // standard output of the harness
};

// Builds `grammar` (strict C89, warnings are errors, plus `extra_flags`)
// and checks the output of each case.
void check_cases(const std::string &grammar, const std::vector<Case> &cases, const std::string &extra_flags = "",
                 const std::string &trailing = kHarness) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", grammar, trailing));
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror " + extra_flags, "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    for (const auto &each : cases) {
        RunResult run = run_on(dir, "g", each.input);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, each.expected) << "input: " << each.input;
    }
}

// Values, locations, reductions in order, mid-rule actions, empty rules and
// the exits an action can take.
const std::string kValues = prologue() + R"(
%token NUM
%%
top	: items			{ printf("sum %d\n", $1); }
	;
items	: item			{ printf("first %d\n", $1); }
	| items ',' item	{ $$ = $1 + $3; printf("add %d\n", $3); }
	;
item	: NUM
	| '(' { printf("open at %d\n", @1.first_column); } items ')'
		{ $$ = 10 * $3; printf("group %d-%d\n", @1.first_column, @4.last_column); }
	| '[' opt ']'
		{ $$ = $2;
		  printf("opt %d.%d-%d.%d\n", @2.first_line, @2.first_column, @2.last_line, @2.last_column); }
	| '!'			{ YYACCEPT; }
	| '?'			{ YYABORT; }
	;
opt	: /* empty */
	| NUM NUM
	;
)";

TEST(Driver, ValuesLocationsAndReductionOrder) {
    check_cases(kValues, {
        // $$ defaults to $1 (item : NUM, opt : NUM NUM), an empty rule has
        // the value 0 and an empty location at the end of the '[' before
        // it, a two-token rule spans both tokens, and the mid-rule action
        // counts as an element ($3 is the inner items, @4 the ')').
        {"1,(2,3),[],[4 56]",
         "first 1\nopen at 3\nfirst 2\nadd 3\ngroup 3-7\nadd 50\nopt 1.9-1.9\nadd 0\n"
         "opt 1.13-1.16\nadd 4\nsum 55\nresult 0 nerrs 0\n"},
        {"7", "first 7\nsum 7\nresult 0 nerrs 0\n"},
    });
}

TEST(Driver, AcceptRejectAndActionExits) {
    // After yyparse the exits are plain returns again, for trailing code.
    const std::string trailing = std::string(kHarness) + R"(
int leave_early(int why);
int leave_early(int why)
{
  if (why == 1)
    YYABORT;
  if (why == 2)
    YYERROR;
  YYACCEPT;
}
)";
    check_cases(kValues, {
        {"1,!,2", "first 1\nresult 0 nerrs 0\n"},                       // YYACCEPT
        {"1,?", "first 1\nresult 1 nerrs 0\n"},                         // YYABORT
        {"1,,2", "first 1\nerror: syntax error\nresult 1 nerrs 1\n"},   // no error rule
        {"", "error: syntax error\nresult 1 nerrs 1\n"},                // empty input
        // Default reductions run before the error shows.
        {"1 2", "first 1\nsum 1\nerror: syntax error\nresult 1 nerrs 1\n"},
        {"(1", "open at 1\nfirst 1\nerror: syntax error\nresult 1 nerrs 1\n"},  // end of input too early
    }, "", trailing);
}

// The ways a parse can end: the start symbol reached from state 0 directly
// (left recursion), through a state of its own (right recursion), or only
// by empty rules; and a %nonassoc operator whose second use is an explicit
// error entry in the tables.
TEST(Driver, AcceptStatesAndExplicitErrors) {
    check_cases(prologue() + R"(
%token NUM
%%
s	: s 'a'		{ printf("s a\n"); }
	| NUM		{ printf("num\n"); }
	;
)", {
        {"1", "num\nresult 0 nerrs 0\n"},
        {"1 a a", "num\ns a\ns a\nresult 0 nerrs 0\n"},
        {"a", "error: syntax error\nresult 1 nerrs 1\n"},
        {"1 1", "num\nerror: syntax error\nresult 1 nerrs 1\n"},
    });
    check_cases(prologue() + R"(
%token NUM
%%
s	: 'a' s		{ printf("a s\n"); }
	| NUM		{ printf("num\n"); }
	;
)", {
        {"a a 1", "num\na s\na s\nresult 0 nerrs 0\n"},
        {"a a", "error: syntax error\nresult 1 nerrs 1\n"},
        {"1 a", "num\nerror: syntax error\nresult 1 nerrs 1\n"},
    });
    check_cases(prologue() + R"(
%token NUM
%%
s	: /* empty */	{ printf("empty\n"); }
	;
)", {
        {"", "empty\nresult 0 nerrs 0\n"},
        {"1", "empty\nerror: syntax error\nresult 1 nerrs 1\n"},
    });
    check_cases(prologue() + R"(
%token NUM
%nonassoc '<'
%left '+'
%%
e	: e '<' e	{ $$ = $1 < $3; printf("less %d\n", $$); }
	| e '+' e	{ $$ = $1 + $3; }
	| NUM
	;
)", {
        {"1 + 1 < 3", "less 1\nresult 0 nerrs 0\n"},
        {"1 < 2 < 3", "error: syntax error\nresult 1 nerrs 1\n"},
    });
}

// Statements with error rules; YYERROR, yyerrok and YYRECOVERING().
const std::string kRecover = prologue() + R"(
%token NUM
%%
prog	: /* empty */
	| prog stmt
	;
stmt	: NUM ';'		{ printf("stmt %d\n", $1); }
	| NUM '=' NUM ';'	{ if ($1 != $3) YYERROR; printf("equal %d\n", $1); }
	| error ';'		{ printf("recovered %d\n", YYRECOVERING()); }
	| error '!'		{ yyerrok; printf("reset %d\n", YYRECOVERING()); }
	;
)";

TEST(Driver, ErrorRecovery) {
    check_cases(kRecover, {
        // An error in the middle: reported once, the rest is parsed.
        {"1 ; 2 2 ; 3 ;", "stmt 1\nerror: syntax error\nrecovered 1\nstmt 3\nresult 0 nerrs 1\n"},
        // Several states are popped to reach one that shifts error.
        {"1 ; 2 = + ; 3 ;", "stmt 1\nerror: syntax error\nrecovered 1\nstmt 3\nresult 0 nerrs 1\n"},
        // A second error before three tokens were shifted is not reported.
        {"1 ; 2 2 ; + ; 4 ;",
         "stmt 1\nerror: syntax error\nrecovered 1\nrecovered 1\nstmt 4\nresult 0 nerrs 1\n"},
        // After three shifted tokens the next error is reported again.
        {"2 2 ; 3 ; + ;", "error: syntax error\nrecovered 1\nstmt 3\nerror: syntax error\nrecovered 1\nresult 0 nerrs 2\n"},
        // yyerrok ends recovery at once.
        {"2 2 ! + ;", "error: syntax error\nreset 0\nerror: syntax error\nrecovered 1\nresult 0 nerrs 2\n"},
        // YYERROR recovers without a message and without counting an error.
        {"1 = 2 ; ; 3 ;", "recovered 1\nstmt 3\nresult 0 nerrs 0\n"},
        {"1 = 1 ;", "equal 1\nresult 0 nerrs 0\n"},
        // End of input while recovering ends the parse.
        {"1 ; 2", "stmt 1\nerror: syntax error\nresult 1 nerrs 1\n"},
        {"1 ; 2 2", "stmt 1\nerror: syntax error\nresult 1 nerrs 1\n"},
    });
}

TEST(Driver, TraceAndVerboseMessages) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", kRecover));
    RunResult built = compile(dir, MURLA_C_COMPILER,
                              c_flags("c89") + " -Werror -DYYDEBUG=1 -DYYERROR_VERBOSE=1", "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;

    // The verbose message names the token and what the state expects; the
    // trace is off until yydebug is set.
    RunResult quiet = run_on(dir, "g", "2 2 ; 3 ;");
    EXPECT_EQ(quiet.out,
              "error: syntax error, unexpected NUM, expecting ';' or '='\nrecovered 1\nstmt 3\n"
              "result 0 nerrs 1\n");
    EXPECT_EQ(quiet.err, "");

    RunResult traced = run_on(dir, "g", "2 2 ; 3 ;", true);
    EXPECT_EQ(traced.out, quiet.out);
    // "stmt : error ';'" is rule 5, on line 16 of g.y.
    // Without YYPRINT a token read is its name and the state.
    for (const char *line : {"Reading NUM in state 1\n", "Shifting NUM, entering state", "Syntax error in state", "on NUM",
                             "Error recovery pops state", "Shifting error, entering state",
                             "Discarding NUM", "Reducing by rule 5 (line 16)", "Parse ends with 0"})
        EXPECT_NE(traced.err.find(line), std::string::npos) << line << "\n" << traced.err;

    RunResult first = run_on(dir, "g", "; 1 ;");
    EXPECT_EQ(first.out.substr(0, first.out.find('\n')),
              "error: syntax error, unexpected ';', expecting end of input or NUM");
}

// Scanner values that the grammar does not know: end of input for every
// value <= 0, the illegal token for every other unknown value, both with
// the identity translation and with a translation table; compiled with the
// sanitizers so that any read outside a table fails the run.
TEST(Driver, OutOfRangeScannerValues) {
    const std::string identity = prologue() + R"(
%token NUM OTHER
%%
s	: NUM OTHER	{ printf("ok\n"); }
	;
)";
    const std::string table = prologue() + R"(
%token NUM
%%
s	: NUM 'x'	{ printf("ok\n"); }
	;
)";
    const std::string flags = "-DYYERROR_VERBOSE=1 -fsanitize=address,undefined -fno-sanitize-recover=all";
    // A number the grammar does not know is named as a character up to 255.
    auto illegal = [](const std::string &name) { return "error: syntax error, unexpected " + name + ", expecting "; };
    const std::string end = "error: syntax error, unexpected end of input, expecting ";
    const std::string failed = "result 1 nerrs 1\n";

    // No literal: NUM 258, OTHER 259 all the same.  The internal numbers
    // (NUM 3, OTHER 4, error 1) and the nonterminal's (5) are raw
    // characters to the parser, illegal like any other.
    check_cases(identity, {
        {"1 #259", "ok\nresult 0 nerrs 0\n"},
        {"1 #260", illegal("token number 260") + "OTHER\n" + failed},
        {"1 #4", illegal("character code 4") + "OTHER\n" + failed},
        {"1 #5", illegal("character code 5") + "OTHER\n" + failed},
        {"1 #1", illegal("character code 1") + "OTHER\n" + failed},
        {"1 #7", illegal("character code 7") + "OTHER\n" + failed},
        {"1 #32767", illegal("token number 32767") + "OTHER\n" + failed},
        {"1 #2147483647", illegal("token number 2147483647") + "OTHER\n" + failed},
        {"1 #-1", end + "OTHER\n" + failed},
        {"1 #-2147483648", end + "OTHER\n" + failed},
        {"#258 #259", "ok\nresult 0 nerrs 0\n"},
        {"#3 #4", illegal("character code 3") + "NUM\n" + failed},
    }, flags);

    // User numbers: error 256, $illegal. 257, NUM 258, 'x' 120; the table
    // has 259 entries.
    check_cases(table, {
        {"1 x", "ok\nresult 0 nerrs 0\n"},
        {"1 #120", "ok\nresult 0 nerrs 0\n"},
        {"1 #121", illegal("character 'y'") + "'x'\n" + failed},
        {"1 #7", illegal("character code 7") + "'x'\n" + failed},
        {"1 #39", illegal("character '\\''") + "'x'\n" + failed},
        {"1 #92", illegal("character '\\\\'") + "'x'\n" + failed},
        {"1 #200", illegal("character code 200") + "'x'\n" + failed},
        {"1 #257", illegal("token number 257") + "'x'\n" + failed},
        {"1 #259", illegal("token number 259") + "'x'\n" + failed},
        {"1 #100000", illegal("token number 100000") + "'x'\n" + failed},
        {"1 #2147483647", illegal("token number 2147483647") + "'x'\n" + failed},
        {"1 #0", end + "'x'\n" + failed},
        {"1 #-200", end + "'x'\n" + failed},
        {"#258 x", "ok\nresult 0 nerrs 0\n"},
    }, flags);

    // With 127 tokens or more the translation table holds shorts.  T1 to
    // T130 take the user numbers 259 to 388.
    std::string many = prologue() + "%token NUM";
    for (int k = 1; k <= 130; ++k) many += " T" + std::to_string(k);
    many += "\n%%\ns\t: NUM 'x' T130\t{ printf(\"ok\\n\"); }\n";
    for (int k = 1; k < 130; ++k) many += "\t| T" + std::to_string(k) + "\n";
    many += "\t;\n";
    check_cases(many, {
        {"1 x #388", "ok\nresult 0 nerrs 0\n"},
        {"1 x #389", illegal("token number 389") + "T130\n" + failed},
        {"1 x #70000", illegal("token number 70000") + "T130\n" + failed},
        {"1 x #-1", end + "T130\n" + failed},
    }, flags);

    // The same numbers read after a reduction, where the direct parser
    // reads them with its own code, switching on the scanner's number.
    const std::string after_reduction = prologue() + R"(
%token NUM
%%
s	: e NUM 'x'	{ printf("ok\n"); }
	;
e	: /* empty */
	;
)";
    check_cases(after_reduction, {
        {"1 x", "ok\nresult 0 nerrs 0\n"},
        {"#258 #120", "ok\nresult 0 nerrs 0\n"},
        {"#257", illegal("token number 257") + "NUM\n" + failed},
        {"#2", illegal("character code 2") + "NUM\n" + failed},
        {"1 #121", illegal("character 'y'") + "'x'\n" + failed},
        {"1 #259", illegal("token number 259") + "'x'\n" + failed},
        {"1 #2147483647", illegal("token number 2147483647") + "'x'\n" + failed},
        {"1 #-7", end + "'x'\n" + failed},
        {"#0", end + "NUM\n" + failed},
    }, flags);
}

// Nesting that needs deep stacks: the stacks grow from YYINITDEPTH up to
// YYMAXDEPTH and the parse stops with 2 beyond that.
const std::string kDeep = prologue() + R"(
%token NUM
%%
top	: s		{ printf("depth %d\n", $1); }
	;
s	: '(' s ')'	{ $$ = $2 + 1; }
	| NUM
	;
)";

std::string nested(int depth) { return std::string(depth, '(') + "0" + std::string(depth, ')'); }

// g.tbc built as C89 under the sanitizers, its stacks starting at 2
// entries and growing up to `max_depth`.
RunResult compile_with_small_stacks(const TempDir &dir, int max_depth) {
    return compile(dir, MURLA_C_COMPILER,
                   c_flags("c89") + " -Werror -fsanitize=address,undefined -fno-sanitize-recover=all "
                                    "-DYYINITDEPTH=2 -DYYMAXDEPTH=" + std::to_string(max_depth),
                   "g.tbc", "g");
}

TEST(Driver, StackGrowthAndLimit) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", kDeep));
    const std::string sanitize = " -Werror -fsanitize=address,undefined -fno-sanitize-recover=all";
    std::vector<RunResult> builds = run_parallel(dir, {
        "'" MURLA_C_COMPILER "' " + c_flags("c89") + sanitize + " g.tbc -o default 2>&1",
        "'" MURLA_C_COMPILER "' " + c_flags("c89") + sanitize + " -DYYMAXDEPTH=250000 g.tbc -o large 2>&1",
        "'" MURLA_C_COMPILER "' " + c_flags("c89") + sanitize + " -DYYINITDEPTH=2 -DYYMAXDEPTH=20 g.tbc -o small 2>&1",
    });
    for (const auto &built : builds) ASSERT_EQ(built.exit_code, 0) << built.out;

    const std::string overflow = "error: parser stack overflow\nresult 2 nerrs 0\n";
    // The default limit of 10000 entries.
    EXPECT_EQ(run_on(dir, "default", nested(9990)).out, "depth 9990\nresult 0 nerrs 0\n");
    EXPECT_EQ(run_on(dir, "default", nested(100000)).out, overflow);
    // A raised limit lets 100,000 levels through.
    EXPECT_EQ(run_on(dir, "large", nested(100000)).out, "depth 100000\nresult 0 nerrs 0\n");
    // Small stacks grow 2, 4, 8, 16 and then stop at 20 entries: state 0,
    // the parentheses, the NUM and the s above it.
    EXPECT_EQ(run_on(dir, "small", nested(17)).out, "depth 17\nresult 0 nerrs 0\n");
    EXPECT_EQ(run_on(dir, "small", nested(18)).out, overflow);
}

// A parse whose stacks have grown comes back to the top level and then
// nests deeper than the C stack could take one call for every level: the
// direct parser's state functions hand over to the table driver every so
// many calls deep, and take over again at its next reduction.
TEST(Driver, DeepNestingAfterTheStacksHaveGrown) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", prologue() + R"(
%token NUM
%%
top	: list		{ printf("levels %d\n", $1); }
	;
list	: s
	| list s	{ $$ = $1 > $2 ? $1 : $2; }
	;
s	: '(' s ')'	{ $$ = $2 + 1; }
	| NUM		{ $$ = 0; }
	;
)"));
    RunResult built = compile(dir, MURLA_C_COMPILER,
                              c_flags("c89") + " -Werror -fsanitize=address,undefined -fno-sanitize-recover=all "
                                               "-DYYMAXDEPTH=1000000",
                              "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    EXPECT_EQ(run_on(dir, "g", nested(100000) + nested(300000)).out, "levels 300000\nresult 0 nerrs 0\n");
}

// Empty rules push without popping: in this grammar every growth of the
// stacks, and the overflow at ten levels, comes at the push after a
// reduction (the shift of ')' overflows at nine).  Each level takes two
// entries, '(' and e, on top of state 0; the NUM and the ')' one more each.
TEST(Driver, StackGrowthAfterEmptyReductions) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", prologue() + R"(
%token NUM
%%
top	: s		{ printf("depth %d\n", $1); }
	;
s	: '(' e s ')'	{ $$ = $3 + 1; }
	| NUM		{ $$ = 0; }
	;
e	: /* empty */
	;
)"));
    RunResult built = compile_with_small_stacks(dir, 20);
    ASSERT_EQ(built.exit_code, 0) << built.out;
    const std::string overflow = "error: parser stack overflow\nresult 2 nerrs 0\n";
    EXPECT_EQ(run_on(dir, "g", nested(8)).out, "depth 8\nresult 0 nerrs 0\n");
    EXPECT_EQ(run_on(dir, "g", nested(9)).out, overflow);
    EXPECT_EQ(run_on(dir, "g", nested(10)).out, overflow);
}

// When an empty rule's push finds the stacks full, the value and location
// its action set wait aside while the stacks grow: each level adds the 1
// of its e only if both arrive.
TEST(Driver, EmptyRuleValueAndLocationSurviveStackGrowth) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", prologue() + R"(
%token NUM
%%
top	: s		{ printf("depth %d\n", $1); }
	;
s	: '(' e s ')'	{ $$ = $3 + ($2 == 1 && @2.first_line == 50 ? 1 : 100); }
	| NUM		{ $$ = 0; }
	;
e	: /* empty */	{ $$ = 1; yyloc.first_line = 50; }
	;
)"));
    RunResult built = compile_with_small_stacks(dir, 40);
    ASSERT_EQ(built.exit_code, 0) << built.out;
    EXPECT_EQ(run_on(dir, "g", nested(12)).out, "depth 12\nresult 0 nerrs 0\n");
}

// Every field of the default location that the scanner sets reaches the
// actions, the name's pointer among them.  The empty e comes first, so
// that the tokens after it are shifted by the direct code, which takes
// over at the table driver's first reduction.
TEST(Driver, EveryFieldOfTheDefaultLocationReachesTheActions) {
    const std::string grammar = prologue() + R"(
%token A B
%%
s	: e A B	{ printf("%d %d %d %d %d %s | %d %d %d %d %d %s\n",
		         @2.timestamp, @2.first_line, @2.first_column, @2.last_line, @2.last_column, @2.text,
		         @3.timestamp, @3.first_line, @3.first_column, @3.last_line, @3.last_column, @3.text); }
	;
e	: /* empty */
	;
)";
    const std::string trailing = R"(
static char harness_words[][6] = {"alpha", "beta"};
static int harness_count;

int yylex(void)
{
  if (harness_count == 2)
    return 0;
  yylloc.timestamp = 10 + harness_count;
  yylloc.first_line = 20 + harness_count;
  yylloc.first_column = 30 + harness_count;
  yylloc.last_line = 40 + harness_count;
  yylloc.last_column = 50 + harness_count;
  yylloc.text = harness_words[harness_count];
  return harness_count++ == 0 ? A : B;
}

void yyerror(const char *message)
{
  printf("error: %s\n", message);
}

int main(void)
{
  printf("result %d\n", yyparse());
  return 0;
}
)";
    check_cases(grammar, {{"", "10 20 30 40 50 alpha | 11 21 31 41 51 beta\nresult 0\n"}}, "", trailing);
}

// An action may parse in turn (here up to a ';', which ends the input of
// an inner parse): the outer parse goes on where it was once its action
// has put back its look-ahead.
TEST(Driver, AnActionThatCallsYyparseAgain) {
    const std::string grammar = prologue() + R"(
%{
static int depth;
%}
%token NUM
%%
list	: /* empty */		{ $$ = 0; }
	| list item		{ $$ = $1 + $2; }
	;
item	: NUM			{ printf("%*snum %d\n", 2 * depth, "", $1); }
	| '(' 
		{
		  int look_ahead = yychar;
		  YYSTYPE value = yylval;
		  int result;
		  ++depth;
		  result = yyparse();
		  --depth;
		  yychar = look_ahead;
		  yylval = value;
		  printf("%*sinner %d\n", 2 * depth, "", result);
		}
	  ')'			{ $$ = 100; }
	;
)";
    const std::string trailing = R"(
static const char *text;

int yylex(void)
{
  int c = *text;
  if (c == 0)
    return 0;
  text++;
  if (c == ';')
    return 0;
  if (c >= '0' && c <= '9')
    {
      yylval = c - '0';
      return NUM;
    }
  return c;
}

void yyerror(const char *message)
{
  printf("error: %s\n", message);
}

int main(void)
{
  int result;
  text = "1(2(3;)4;)5";
  result = yyparse();
  printf("result %d\n", result);
  return 0;
}
)";
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", grammar, trailing));
    RunResult built = compile(dir, MURLA_C_COMPILER,
                              c_flags("c89") + " -Werror -fsanitize=address,undefined -fno-sanitize-recover=all",
                              "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    // The inner parse's stacks are gone when it returns: the sanitizer
    // finds any use of them.
    RunResult run =
        test_support::run_shell(dir.path(), "ASAN_OPTIONS=detect_stack_use_after_return=1 timeout 20 ./g");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "num 1\n  num 2\n    num 3\n  inner 0\n  num 4\ninner 0\nnum 5\nresult 0\n");
}

}  // namespace
