// Parsers made from grammars in the dialect other parser generators accept, compiled
// and run: token strings in messages and in the trace, %debug,
// %error-verbose and %define parse.error, %token-table, %define api.pure,
// %ident, character escapes, and %{ %} blocks, // comments and extra ';'
// between the rules.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace parser_test;

struct Case {
    std::string input;
    std::string out;  // the harness's standard output
};

// Generates and compiles `grammar` (strict C89 with `flags`) into ./g.
void build(const TempDir &dir, const std::string &grammar, const std::string &flags = "") {
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", grammar));
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror " + flags, "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
}

void check_cases(const TempDir &dir, const std::vector<Case> &cases) {
    for (const auto &each : cases) EXPECT_EQ(run_on(dir, "g", each.input).out, each.out) << each.input;
}

// Tokens without a number of their own are numbered from 258, in every
// grammar: NUM 258, ADD 259, ODD 260.  ODD's string holds a quote and a backslash, which
// the name table holds as written.
const std::string kAliases = prologue() + R"(
%token NUM
%token ADD "ADD" ODD "*\"q"
%left "ADD"
%%
s	: e	{ printf("value %d last %s\n", $1, yytname[YYNTOKENS - 1]); }
	;
e	: e "ADD" e	{ $$ = $1 + $3; }
	| NUM
	;
)";

TEST(Dialect, TokenStringsNameTheTokensInMessagesAndTheTrace) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(build(dir, "%error-verbose\n%debug\n%token-table\n" + kAliases));
    check_cases(dir, {
        {"1 #259 2 #259 3", "value 6 last \"*\\\"q\"\nresult 0 nerrs 0\n"},
        {"1 #259 #259", "error: syntax error, unexpected \"ADD\", expecting NUM\nresult 1 nerrs 1\n"},
        {"1 #260", "error: syntax error, unexpected \"*\\\"q\", expecting end of input or \"ADD\"\n"
                 "result 1 nerrs 1\n"},
    });
    RunResult traced = run_on(dir, "g", "1 #259 2", true);
    EXPECT_NE(traced.err.find("Reading \"ADD\" in state"), std::string::npos) << traced.err;
    EXPECT_NE(traced.err.find("Shifting \"ADD\", entering state"), std::string::npos) << traced.err;
}

// %debug and %error-verbose define YYDEBUG and YYERROR_VERBOSE unless the
// compiler's command line does; parse.error verbose is %error-verbose.
TEST(Dialect, DebugAndVerboseDirectivesCompileTheirPartsIn) {
    struct Row {
        std::string directives;
        std::string flags;
        bool traced;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"%debug\n", "", true, "syntax error"},
        {"%debug\n", "-DYYDEBUG=0", false, "syntax error"},
        {"%error-verbose\n", "", false, "syntax error, unexpected \"ADD\", expecting NUM"},
        {"%error_verbose\n", "-DYYERROR_VERBOSE=0", false, "syntax error"},
        {"%define parse.error verbose\n", "", false, "syntax error, unexpected \"ADD\", expecting NUM"},
        {"%define parse.error simple\n", "", false, "syntax error"},
        {"%token-table\n", "", false, "syntax error"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.directives + row.flags);
        TempDir dir;
        ASSERT_NO_FATAL_FAILURE(build(dir, row.directives + "%token-table\n" + kAliases, row.flags));
        RunResult run = run_on(dir, "g", "1 #259 #259", true);
        EXPECT_EQ(run.out, "error: " + row.message + "\nresult 1 nerrs 1\n");
        EXPECT_EQ(run.err.find("Parse starts in state 0") != std::string::npos, row.traced) << run.err;
    }
}

TEST(Dialect, PureParserSpellings) {
    for (const char *directive : {"%pure-parser\n", "%define api.pure full\n", "%define api.pure {true}\n"}) {
        SCOPED_TRACE(directive);
        TempDir dir;
        ASSERT_NO_FATAL_FAILURE(build(dir, directive + std::string("%token-table\n") + kAliases));
        EXPECT_NE(dir.read("g.tbc").find("#define YYIMPURE 1\n"), std::string::npos);
        check_cases(dir, {{"1 #259 2", "value 3 last \"*\\\"q\"\nresult 0\n"}});
    }
}

TEST(Dialect, IdentLinesOpenTheParser) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", "%ident \"v1.0\"\n%ident \"two\"\n%token-table\n" + kAliases));
    const std::string parser = dir.read("g.tbc");
    EXPECT_EQ(parser.substr(0, parser.find("#define")),
              "\n/*  A Murla parser, made from g.y  */\n\n#ident \"v1.0\"\n#ident \"two\"\n");
    // #ident is an extension to C, which -pedantic would name.
    RunResult built = compile(dir, MURLA_C_COMPILER, "-Wall -Wextra -Werror -x c", "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
}

TEST(Dialect, CharacterLiteralsTakeEveryCEscape) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(build(dir, prologue() + "%token NUM\n%%\ns : '\\x41' '\\a' '\\v' '\\101' '\\?' '\\x7f' "
                                                    "{ printf(\"matched\\n\"); } ;\n"));
    check_cases(dir, {
        {"#65 #7 #11 #65 #63 #127", "matched\nresult 0 nerrs 0\n"},
        {"#65 #7 #12", "error: syntax error\nresult 1 nerrs 1\n"},
    });
}

// A %{ %} block between rules is copied with the declarations, after a
// #line to its own line, so the actions before it may use what it defines.
TEST(Dialect, FormsBetweenRules) {
    const std::string grammar = prologue("(lval).n = (v)") + R"(%token NUM
%type <n> s
%union { int n; }
%%
s	: NUM	{ $$ = TWICE($<n>1); printf("%d\n", $$); } ; ;
// a comment of its own line
%type <n> s
%{
#define TWICE(x) ((x) * 2)
%}
)";
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(build(dir, grammar));
    EXPECT_NE(dir.read("g.tbc").find("#line 15 \"g.y\"\n\n#define TWICE(x) ((x) * 2)\n"), std::string::npos);
    check_cases(dir, {{"21", "42\nresult 0 nerrs 0\n"}});
}

}  // namespace

namespace {

// YYEOF in a rule, undeclared, is the end of input: input that ends inside
// a statement reaches the rule `stmt : error YYEOF` once, and the end of
// input is read once (it stays the look-ahead after its shift inside the
// rule, up to the accept).  The actions see YYEOF, YYerror and YYUNDEF.
const std::string kEndOfInputRule = prologue() + R"(%token NUM
%%
list	: list stmt
	|
	;
stmt	: NUM NUM ';'
	| error ';'	{ printf("error ;\n"); }
	| error YYEOF	{ printf("at end %d %d %d\n", YYEOF, YYerror, YYUNDEF); }
	;
)";

TEST(Dialect, YyeofInARuleIsTheEndOfInput) {
    const std::vector<Case> cases = {
        {"1 2 ;", ""},
        {"1 2 ; 3", "error: syntax error\nat end 0 256 257\n"},
        {"1", "error: syntax error\nat end 0 256 257\n"},
        {"1 ; 1 2 ;", "error: syntax error\nerror ;\n"},
        {"#256 ;", "error ;\n"},
        {"#257", "error: syntax error\nat end 0 256 257\n"},
    };
    // The harness of a pure parser prints no yynerrs.
    for (const bool pure : {false, true}) {
        TempDir dir;
        ASSERT_NO_FATAL_FAILURE(build(dir, (pure ? "%pure_parser\n" : "") + kEndOfInputRule));
        for (const Case &each : cases) {
            const bool error = each.out.find("syntax error") != std::string::npos;
            const std::string result = pure ? "result 0\n" : error ? "result 0 nerrs 1\n" : "result 0 nerrs 0\n";
            EXPECT_EQ(run_on(dir, "g", each.input).out, each.out + result) << each.input << " pure " << pure;
        }
    }
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(build(dir, "%debug\n" + kEndOfInputRule));
    const std::string trace = run_on(dir, "g", "1 2 ; 3", true).err;
    size_t reads = 0;
    for (size_t at = 0; (at = trace.find("Reading end of input", at)) != std::string::npos; ++at) ++reads;
    EXPECT_EQ(reads, 1u) << trace;
    EXPECT_NE(trace.find("Shifting end of input, entering state"), std::string::npos) << trace;
    EXPECT_NE(trace.find("): stmt: error $\n"), std::string::npos) << trace;
}

// YYEOF right after the start symbol: the state that shifts it in the
// rule also shifts it to accept, and the accept wins the conflict, so the
// parse ends rather than shifting end of input for ever.
TEST(Dialect, YyeofAfterTheStartSymbolEndsTheParse) {
    TempDir dir;
    dir.write("g.y", prologue() + "%token NUM\n%%\ns\t: s YYEOF\t{ printf(\"again\\n\"); }\n\t| NUM\n\t;\n%%\n" +
                         kHarness);
    RunResult run = test_support::run_murla(dir.path(), {"g.y"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.err.find("1 shift/reduce conflict"), std::string::npos) << run.err;
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror", "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    check_cases(dir, {{"1", "result 0 nerrs 0\n"}, {"1 1", "error: syntax error\nresult 1 nerrs 1\n"}});
}

// A grammar that declares YYEOF keeps it as a token of its own (259 here);
// the end of input is then not a symbol of any rule, and the parser's
// own name for the end of input does not redefine the grammar's YYEOF.
TEST(Dialect, DeclaredYyeofIsAnOrdinaryToken) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", prologue() + "%token NUM YYEOF\n%%\ns\t: NUM YYEOF\t{ printf(\"ok %d\\n\", YYEOF); }\n\t;\n"));
    EXPECT_NE(dir.read("g.tbc").find("#define\tYYEOF\t259\n"), std::string::npos);
    EXPECT_EQ(dir.read("g.tbc").find("YYerror"), std::string::npos);
    RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror", "g.tbc", "g");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    check_cases(dir, {
        {"1 #259", "ok 259\nresult 0 nerrs 0\n"},
        {"1", "error: syntax error\nresult 1 nerrs 1\n"},
    });
}

}  // namespace
