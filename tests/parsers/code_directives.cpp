// The directives that shape the parser's interface and add code to it,
// end to end: %parse-param and %lex-param reach yylex, yyerror and the
// actions; %destructor frees every value the parser throws away exactly
// once (under AddressSanitizer with leak detection); %code blocks land in
// their places in the parser and the header; @$ and %initial-action.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace parser_test;

// The scanner of these tests reads the text in `scan_text` from
// `scan_pos`: blanks separate tokens, a run of letters is WORD (its value
// a copy made with make_word, when the grammar defines WORD_VALUE), a
// run of digits NUM, any other character is returned as its code.  The
// location of a token is its column (from 1) on line 1.  A pure parser's
// yylex gets the pointers first; SCAN_PARAMS names the lex parameters.
const char *const kScanner = R"(
#include <ctype.h>
#include <string.h>

static const char *scan_text;
static int scan_pos;

#ifdef YYIMPURE
#define SCAN_LVAL (*scan_lvalp)
#define SCAN_LLOC (*scan_llocp)
int yylex(YYSTYPE *scan_lvalp, YYLTYPE *scan_llocp SCAN_PARAMS_AFTER)
#else
#define SCAN_LVAL yylval
#define SCAN_LLOC yylloc
int yylex(SCAN_PARAMS)
#endif
{
  int c;
  int start;
  SCAN_BODY_START
  while (scan_text[scan_pos] == ' ')
    scan_pos++;
  start = scan_pos;
  c = (unsigned char) scan_text[scan_pos];
  SCAN_LLOC.first_line = SCAN_LLOC.last_line = 1;
  SCAN_LLOC.first_column = scan_pos + 1;
  if (c == 0)
    {
      SCAN_LLOC.last_column = scan_pos + 1;
      return 0;
    }
  if (isalpha(c) || isdigit(c))
    {
      int digits = isdigit(c);
      while (isalnum((unsigned char) scan_text[scan_pos]))
        scan_pos++;
      SCAN_LLOC.last_column = scan_pos;
      if (digits)
        {
          SCAN_NUM_VALUE(SCAN_LVAL, atoi(scan_text + start));
          return NUM;
        }
      SCAN_WORD_VALUE(SCAN_LVAL, scan_text + start, scan_pos - start);
      return WORD;
    }
  scan_pos++;
  SCAN_LLOC.last_column = scan_pos;
  return c;
}
)";

// Runs `program` on `input` with leak detection on.
RunResult run_checked(const TempDir &dir, const std::string &program, const std::string &input,
                      bool trace = false) {
    return test_support::run_shell(dir.path(), "ASAN_OPTIONS=detect_leaks=1 timeout 20 ./" + program + " '" +
                                                   input + "'" + (trace ? " trace" : "") + " 2>&1");
}

const std::string kSanitize = " -fsanitize=address,undefined -fno-sanitize-recover=all";

struct Variant {
    const char *name;
    std::string directives;  // put before the grammar's own declarations
};

const Variant kKinds[] = {{"impure", ""}, {"pure", "%pure-parser\n"}};

// ---------------------------------------------------------------------
// Parameters.

// yyparse(ctx, bonus); yylex gets ctx after the pointers of a pure
// parser, and alone otherwise; yyerror gets ctx and bonus before the
// message; the actions use both.
const std::string kParameters = R"(
%{
#include <stdio.h>
#include <stdlib.h>
struct ctx { int lexed; int errors; int destroyed; };
void yyerror(struct ctx *, int, const char *);
#define SCAN_PARAMS struct ctx *ctx
#define SCAN_PARAMS_AFTER , struct ctx *ctx
#define SCAN_BODY_START ctx->lexed++;
#define SCAN_NUM_VALUE(lval, v) ((lval) = (v))
#define SCAN_WORD_VALUE(lval, text, length) ((lval) = (int) (length))
%}
%parse-param { struct ctx *ctx }
%parse_param {int bonus}
%lex-param { struct ctx *ctx }
%token NUM WORD
%destructor { ctx->destroyed += bonus; } WORD
%%
list	: /* empty */
	| list NUM ';'		{ printf("value %d\n", $2 + bonus); }
	| list error ';'	{ printf("recovered after %d tokens\n", ctx->lexed); }
	;
%%
)" + std::string(kScanner) + R"(
void yyerror(struct ctx *ctx, int bonus, const char *message)
{
  ctx->errors++;
  printf("error %s, bonus %d\n", message, bonus);
}

int main(int argc, char **argv)
{
  struct ctx first = {0, 0, 0}, second = {0, 0, 0};
  int result;
  (void) argc;
  scan_text = argv[1];
  result = yyparse(&first, 100);
  printf("result %d lexed %d errors %d destroyed %d\n", result, first.lexed, first.errors, first.destroyed);
  scan_pos = 0;
  result = yyparse(&second, 7);
  printf("result %d lexed %d errors %d destroyed %d\n", result, second.lexed, second.errors, second.destroyed);
  return 0;
}
)";

TEST(CodeDirectives, ParametersReachScannerErrorReportAndActions) {
    for (const Variant &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TempDir dir;
        dir.write("g.y", kind.directives + kParameters);
        RunResult generated = test_support::run_murla(dir.path(), {"g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        std::vector<Build> builds = all_builds("g.tbc", "g", "", kCxxStrings);
        builds.push_back({"g_verbose", "'" MURLA_C_COMPILER "' " + c_flags("c89") +
                                           " -Werror -DYYERROR_VERBOSE=1 -DYYDEBUG=1 g.tbc -o g_verbose 2>&1"});
        std::vector<RunResult> built = build_all(dir, builds);
        for (size_t i = 0; i < builds.size(); ++i) ASSERT_EQ(built[i].exit_code, 0) << built[i].out;

        // The WORD x is a syntax error: the error rule takes it and the ';'
        // after it, 4 tokens in; the whole input is 7 tokens and the end.
        // Its destructor, thrown away in recovery, adds the bonus.
        const std::string parsed = "value 101\nerror syntax error, bonus 100\nrecovered after 4 tokens\nvalue 102\n"
                                   "result 0 lexed 7 errors 1 destroyed 100\n"
                                   "value 8\nerror syntax error, bonus 7\nrecovered after 4 tokens\nvalue 9\n"
                                   "result 0 lexed 7 errors 1 destroyed 7\n";
        for (const Build &build : builds) {
            RunResult run = run_checked(dir, build.program, "1 ; x ; 2 ;");
            if (build.program == "g_verbose")
                EXPECT_EQ(run.out, "value 101\nerror syntax error, unexpected WORD, expecting end of input or NUM, bonus 100\n"
                                   "recovered after 4 tokens\nvalue 102\nresult 0 lexed 7 errors 1 destroyed 100\n"
                                   "value 8\nerror syntax error, unexpected WORD, expecting end of input or NUM, bonus 7\n"
                                   "recovered after 4 tokens\nvalue 9\nresult 0 lexed 7 errors 1 destroyed 7\n")
                    << build.program;
            else
                EXPECT_EQ(run.out, parsed) << build.program;
        }
    }
}

// A parameter's name is the one its declaration declares, also in a
// function pointer or an array; the prototypes and calls take the
// declarations as written and pass the names.
TEST(CodeDirectives, ParameterNamesOfPointersAndArrays) {
    TempDir dir;
    dir.write("g.y", "%{\nvoid yyerror(int (*)(int), const char *[], const char *);\n%}\n"
                     "%parse-param { int (*report)(int) }\n%parse-param {const char *names[ ]}\n"
                     "%lex-param { const char *names[ ] }\n"
                     "%%\ns : 'a' { report(names[0][0]); } ;\n%%\n");
    RunResult generated = test_support::run_murla(dir.path(), {"g.y"});
    ASSERT_EQ(generated.exit_code, 0) << generated.err;
    const std::string parser = dir.read("g.tbc");
    for (const char *text : {"int yylex(YYSTYPE *, YYLTYPE *, const char *names[ ]);\n",
                             "#define YYLEX yylex(&yylval, &yylloc, names)\n",
                             "int yylex(const char *names[ ]);\n#define YYLEX yylex(names)\n",
                             "int yyparse(int (*report)(int), const char *names[ ]);\n",
                             "\nyyparse(int (*report)(int), const char *names[ ])\n{",
                             "yyerror(report, names, \"syntax error\");",
                             "yyreport_unexpected(yyss, yyssp, yychar, (int) yytoken, report, names);"})
        EXPECT_NE(parser.find(text), std::string::npos) << text;
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror -DYYERROR_VERBOSE=1 -c", "g.tbc", "g.o");
    EXPECT_EQ(built.exit_code, 0) << built.out;
}

// ---------------------------------------------------------------------
// Destructors.

// Every WORD value is a string on the heap; an item is a WORD, or one in
// parentheses; a pair of items is joined into a new string.  The <s>
// destructor frees what the parser throws away, NUM's own destructor
// (which names it, and so wins over <*>) shows its int value, and <>
// counts the symbols without a type that are thrown away.  Actions free
// what they take.  The empty rule `mark` makes a value too, pushed after
// a reduction.
const std::string kDestructors = R"(
%{
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static int allocated, freed, untyped;
static char *make_word(const char *text, int length)
{
  char *word = (char *) malloc((size_t) length + 1);
  memcpy(word, text, (size_t) length);
  word[length] = 0;
  allocated++;
  return word;
}
static void drop(char *word)
{
  freed++;
  free(word);
}
void yyerror(const char *);
#define SCAN_PARAMS void
#define SCAN_PARAMS_AFTER
#define SCAN_BODY_START
#define SCAN_NUM_VALUE(lval, v) ((lval).n = (v))
#define SCAN_WORD_VALUE(lval, text, length) ((lval).s = make_word(text, length))
%}
%union { char *s; int n; }
%token <s> WORD
%token <n> NUM
%type <s> item pair mark
%destructor { printf("free %s at %d\n", $$, @$.first_column); drop($$); } <*>
%destructor { printf("drop number %d\n", $$); } NUM
%destructor { untyped++; } <>
%%
list	: /* empty */
	| list pair ';'		{ printf("pair %s\n", $2); drop($2); }
	| list error ';'	{ printf("recovered\n"); }
	;
pair	: item item		{ $$ = make_word($1, (int) strlen($1)); printf("joined %s %s\n", $1, $2);
				  drop($1); drop($2); }
	| item
	;
item	: WORD
	| NUM			{ $$ = make_word("n", 1); }
	| '(' item ')'		{ $$ = $2; }
	| '?'			{ YYABORT; }
	| '?' '?'		{ $$ = make_word("qq", 2); }
	| '='			{ YYACCEPT; }
	| '[' mark item ']'	{ $$ = $3; drop($2); }
	;
mark	: /* empty */		{ $$ = make_word("m", 1); }
	;
%%
)" + std::string(kScanner) + R"(
void yyerror(const char *message)
{
  printf("error %s\n", message);
}

int main(int argc, char **argv)
{
  int result;
  scan_text = argv[1];
#if YYDEBUG
  yydebug = argc > 2;
#else
  (void) argc;
#endif
  result = yyparse();
  printf("result %d allocated %d freed %d untyped %d\n", result, allocated, freed, untyped);
  return 0;
}
)";

struct DestructorCase {
    const char *input;
    const char *output;
};

const DestructorCase kDestructorCases[] = {
    // Nothing is thrown away: no destructor runs, and on accepting, the
    // start symbol (untyped here) is not destroyed.
    {"a b ; c ;", "joined a b\npair a\npair c\nresult 0 allocated 4 freed 4 untyped 0\n"},
    // Recovery pops the pair "d" (the error is on the WORD after it),
    // throws away that WORD and the NUM after it, and then shifts ';'.
    {"a ; d e f 7 ; g ;",
     "pair a\njoined d e\nerror syntax error\nfree d at 5\nfree f at 9\ndrop number 7\nrecovered\npair g\n"
     "result 0 allocated 6 freed 6 untyped 0\n"},
    // Popped in recovery: the item, the '(' and the item below them.
    {"a ( b ! ;",
     "error syntax error\nfree b at 5\nfree a at 1\nrecovered\nresult 0 allocated 2 freed 2 untyped 1\n"},
    // An unrecovered error at the end of input: the stack is popped to
    // the error rule, and what is left (list, error) goes at the return.
    {"a ( b",
     "error syntax error\nfree b at 5\nfree a at 1\nresult 1 allocated 2 freed 2 untyped 2\n"},
    // YYABORT in the action of item : '?', which read the WORD after it:
    // the look-ahead and the stack below the rule are destroyed, the '?'
    // that the action took is not.
    {"a ( ? b", "free b at 7\nfree a at 1\nresult 1 allocated 2 freed 2 untyped 2\n"},
    // YYACCEPT in an action, with no look-ahead read: the stack below.
    {"a ( =", "free a at 1\nresult 0 allocated 1 freed 1 untyped 2\n"},
};

TEST(CodeDirectives, DestructorsFreeEveryDiscardedValueOnce) {
    for (const Variant &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TempDir dir;
        dir.write("g.y", kind.directives + kDestructors);
        RunResult generated = test_support::run_murla(dir.path(), {"g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        std::vector<RunResult> built = run_parallel(dir, {
            "'" MURLA_C_COMPILER "' " + c_flags("c89") + " -Werror" + kSanitize + " g.tbc -o g 2>&1",
            // Stacks of 2 entries at first and 8 at most.
            "'" MURLA_C_COMPILER "' " + c_flags("c89") + " -Werror" + kSanitize +
                " -DYYINITDEPTH=2 -DYYMAXDEPTH=8 -DYYDEBUG=1 g.tbc -o small 2>&1",
            "'" MURLA_CXX_COMPILER "' -std=c++17 -Wall -Wextra -Werror -Wwrite-strings" + kSanitize +
                " -x c++ g.tbc -o gxx 2>&1",
        });
        for (const RunResult &each : built) ASSERT_EQ(each.exit_code, 0) << each.out;
        for (const DestructorCase &c : kDestructorCases) {
            for (const char *program : {"g", "gxx"}) {
                RunResult run = run_checked(dir, program, c.input);
                EXPECT_EQ(run.exit_code, 0) << c.input << "\n" << run.out;
                EXPECT_EQ(run.out, c.output) << program << ": " << c.input;
            }
        }

        // On stacks that overflow at 8 entries, whatever was pushed and the
        // entry that found them full are destroyed, at every depth: the
        // overflow comes at a shift of '(', '[' or the WORD, or at the push
        // of a mark after its reduction.
        std::string trace;
        for (const char open : {'(', '['}) {
            for (int depth = 1; depth <= 8; ++depth) {
                const std::string input = "a " + std::string(static_cast<size_t>(depth), open) + " b";
                RunResult run = run_checked(dir, "small", input, true);
                EXPECT_EQ(run.exit_code, 0) << input << "\n" << run.out;
                int result = -1, allocated = -1, freed = -2;
                const size_t counts = run.out.rfind("result ");
                ASSERT_NE(counts, std::string::npos) << run.out;
                sscanf(run.out.c_str() + counts, "result %d allocated %d freed %d", &result, &allocated, &freed);
                EXPECT_EQ(allocated, freed) << input << "\n" << run.out;
                // Under the list and the item, each '(' takes one entry and
                // each '[' two, with its mark; the WORD one more.
                const int fitting = open == '(' ? 4 : 2;
                EXPECT_EQ(result, depth <= fitting ? 1 : 2) << input << "\n" << run.out;
                trace += run.out;
            }
        }
        for (const char *line : {"Destroying WORD (not pushed)\n", "Destroying '(' (not pushed)\n",
                                 "Destroying mark (not pushed)\n"})
            EXPECT_NE(trace.find(line), std::string::npos) << line;
    }
}

// Under the trace each destructor call is shown with the symbol's name
// and why the symbol was thrown away.
TEST(CodeDirectives, TraceShowsEveryDestructorCall) {
    TempDir dir;
    dir.write("g.y", kDestructors);
    RunResult generated = test_support::run_murla(dir.path(), {"g.y"});
    ASSERT_EQ(generated.exit_code, 0) << generated.err;
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror -DYYDEBUG=1" + kSanitize, "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    RunResult recovered = run_checked(dir, "g", "a ; d e f 7 ; g ;", true);
    for (const char *line : {"Destroying pair (popped by error recovery)\n", "Destroying WORD (discarded look-ahead)\n",
                             "Destroying NUM (discarded look-ahead)\n"})
        EXPECT_NE(recovered.out.find(line), std::string::npos) << line << "\n" << recovered.out;
    RunResult aborted = run_checked(dir, "g", "a ( ? b", true);
    for (const char *line : {"Destroying WORD (look-ahead left)\n", "Destroying '(' (left on the stack)\n",
                             "Destroying item (left on the stack)\n", "Destroying list (left on the stack)\n"})
        EXPECT_NE(aborted.out.find(line), std::string::npos) << line << "\n" << aborted.out;
    EXPECT_EQ(aborted.out.find("Destroying '?'"), std::string::npos) << aborted.out;
}

// ---------------------------------------------------------------------
// %code.

// Each block names its place; requires defines the type the %union uses,
// provides declares a variable of YYSTYPE, plain code uses both.
const std::string kCodeBlocks = R"(%code requires { /* requires 1 */ struct point { int x, y; }; }
%{
#include <stdio.h>
void yyerror(const char *);
%}
%code provides { /* provides 1 */ extern YYSTYPE provided_value; }
%code { /* plain */ YYSTYPE provided_value; static int plain_point_x(void) { return provided_value.p.x; } }
%code top { /* top 1 */ }
%union { struct point p; int n; }
%code requires { /* requires 2 */ }
%code top { /* top 2 */ }
%code provides { /* provides 2 */ }
%token <n> NUM
%%
s	: NUM	{ provided_value.p.x = $1; printf("x %d\n", plain_point_x()); }
	;
%%
int yylex(void)
{
  static int done;
  yylval.n = 42;
  return done++ ? 0 : NUM;
}
void yyerror(const char *message) { printf("%s\n", message); }
int main(void) { return yyparse(); }
)";

// The positions of the texts in `text`, which must be there and in this
// order, each after a #line to its line of g.y.
void expect_in_order(const std::string &text, const std::vector<std::pair<std::string, int>> &marks) {
    size_t last = 0;
    for (const auto &[mark, line] : marks) {
        const std::string directive = "#line " + std::to_string(line) + " \"g.y\"\n";
        const size_t at = text.find(directive + mark, last);
        ASSERT_NE(at, std::string::npos) << directive << mark << "\n" << text.substr(0, 3000);
        last = at;
    }
}

TEST(CodeDirectives, CodeBlocksInTheirPlacesOfBothFiles) {
    TempDir dir;
    dir.write("g.y", kCodeBlocks);
    RunResult generated = test_support::run_murla(dir.path(), {"-d", "g.y"});
    ASSERT_EQ(generated.exit_code, 0) << generated.err;
    const std::string parser = dir.read("g.tbc");
    // top first (after the opening comment), requires before the %{ %}
    // block and the %union, provides and plain code after the
    // declarations, before the tables.
    expect_in_order(parser, {{" /* top 1 */", 8}, {" /* top 2 */", 11}, {" /* requires 1 */", 1},
                             {" /* requires 2 */", 10}, {"\n#include <stdio.h>", 2}, {"typedef union { struct point p;", 9},
                             {" /* provides 1 */", 6}, {" /* provides 2 */", 12}, {" /* plain */", 7}});
    EXPECT_LT(parser.find("/* top 1 */"), parser.find("#define\tNUM"));
    EXPECT_LT(parser.find("#define YYLTYPE yyltype"), parser.find("/* provides 1 */"));
    EXPECT_LT(parser.find("/* plain */"), parser.find("#define\tYYFINAL"));
    // Each run of blocks is followed by a #line back to the parser file.
    const size_t after_top = parser.find("/* top 2 */");
    const size_t back = parser.find('\n', after_top) + 1;
    EXPECT_EQ(parser.substr(back, parser.find('\n', back) - back), "#line 9 \"g.tbc\"")
        << parser.substr(0, after_top + 100);

    // The header: requires before the token defines, provides after them.
    const std::string header = dir.read("g.tbh");
    expect_in_order(header, {{" /* requires 1 */", 1}, {" /* requires 2 */", 10}, {" /* provides 1 */", 6},
                             {" /* provides 2 */", 12}});
    EXPECT_LT(header.find("/* requires 2 */"), header.find("#define\tNUM"));
    EXPECT_GT(header.find("/* provides 1 */"), header.find("#define\tNUM"));
    EXPECT_EQ(header.find("/* top"), std::string::npos);
    EXPECT_EQ(header.find("/* plain */"), std::string::npos);

    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror", "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    EXPECT_EQ(test_support::run_shell(dir.path(), "./g").out, "x 42\n");
}

// A semantic parser takes its requires and provides blocks from the .sth
// file, which both of its C files include (so they hold what may be
// repeated), and its top and plain blocks in the parser file.
TEST(CodeDirectives, CodeBlocksOfASemanticParser) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", "%semantic_parser\n%code requires {\n#define REQUIRED_WIDTH 3\n}\n"
                                               "%{\n#define HARNESS_NO_YYERROR\n%}\n" + prologue() +
                                               "%code provides { int provided_width(void); }\n"
                                               "%code top { /* semantic top */ }\n"
                                               "%code { int provided_width(void) { return REQUIRED_WIDTH; } }\n"
                                               "%token NUM\n%%\ns : NUM { printf(\"width %d\\n\", provided_width()); } ;\n",
                                     kSemanticHarness));
    const std::string attrs = dir.read("g.sth");
    expect_in_order(attrs, {{"\n#define REQUIRED_WIDTH 3", 2}, {"\n#define HARNESS_NO_YYERROR", 5},
                            {" int provided_width(void);", 15}});
    const std::string parser = dir.read("g.tbc");
    expect_in_order(parser, {{" /* semantic top */", 16}, {" int provided_width(void) {", 17}});
    EXPECT_LT(parser.find("/* semantic top */"), parser.find("#define\tNUM"));
    EXPECT_LT(parser.find("#include \"g.sth\""), parser.find("int provided_width(void) {"));
    EXPECT_EQ(parser.find("#define REQUIRED_WIDTH"), std::string::npos);
    RunResult built = compile(dir, MURLA_C_COMPILER, std::string(kSemanticFlags) + " -x c g.tbc -x c g.gdc", "", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    EXPECT_EQ(run_on(dir, "g", "5").out, "width 3\nresult 0 nerrs 0\n");
}

// ---------------------------------------------------------------------
// @$ and %initial-action.

// The initial action sets yylval and yylloc (as $$ and @$) at the start
// of each yyparse; the empty rule `start`, reduced before any token is
// read, shows them.  @$ is the rule's location: the span of its right
// side by default, and what an action sets it to is the location the
// rule's symbol has further up.
const std::string kLocations = R"(
%{
#include <stdio.h>
#include <stdlib.h>
static int starts;
void yyerror(const char *);
#define SCAN_PARAMS void
#define SCAN_PARAMS_AFTER
#define SCAN_BODY_START
#define SCAN_NUM_VALUE(lval, v) ((lval) = (v))
#define SCAN_WORD_VALUE(lval, text, length) ((lval) = (int) (length))
%}
%locations
%initial-action { starts++; $$ = 10 * starts; @$.first_line = 40 + starts; }
%token NUM WORD
%%
s	: start items	{ printf("items %d-%d, s %d-%d\n", @2.first_column, @2.last_column,
				 @$.first_column, @$.last_column); }
	;
start	: /* empty */	{ printf("initial %d line %d\n", yylval, yylloc.first_line); }
	;
items	: NUM
	| items NUM	{ printf("span %d-%d\n", @$.first_column, @$.last_column); @$.last_column = 90 + $2; }
	;
%%
)" + std::string(kScanner) + R"(
void yyerror(const char *message) { printf("%s\n", message); }

int main(int argc, char **argv)
{
  (void) argc;
  scan_text = argv[1];
  printf("result %d\n", yyparse());
  scan_pos = 0;
  printf("result %d\n", yyparse());
  return 0;
}
)";

TEST(CodeDirectives, RuleLocationAndInitialAction) {
    for (const Variant &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TempDir dir;
        dir.write("g.y", kind.directives + kLocations);
        RunResult generated = test_support::run_murla(dir.path(), {"g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror" + kSanitize, "g.tbc", "g");
        ASSERT_EQ(built.exit_code, 0) << built.out;
        // "1 22 3": items spans 1-4 after the second NUM, then 1-6; the
        // last action moves the end of items to 93, and s spans from the
        // empty start (at 0, the very start) to there.
        const std::string once = "span 1-4\nspan 1-6\nitems 1-93, s 0-93\nresult 0\n";
        EXPECT_EQ(run_checked(dir, "g", "1 22 3").out,
                  "initial 10 line 41\n" + once + "initial 20 line 42\n" + once);
    }
}

}  // namespace
