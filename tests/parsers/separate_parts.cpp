// Parsers built from parts in files of their own, as the users of parser generators build
// them: a scanner that includes only the -d header, two parsers with -p
// prefixes in one program, the trace of -t, and yyerror declared for the
// driver when the grammar leaves it to the trailing code.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace parser_test;

// A %union grammar with values and locations; the scanner is elsewhere.
// `prologue` is the %{ %} text.
std::string scanned_grammar(const std::string &prologue) {
    return "%{\n" + prologue + "%}\n" + R"(
%union { int number; const char *text; }
%token <number> NUM
%token <text> WORD
%%
list	: /* empty */
	| list NUM	{ printf("num %d at %d\n", $2, @2.first_column); }
	| list WORD	{ printf("word %s at %d\n", $2, @2.first_column); }
	;
%%
void yyerror(const char *message)
{
  printf("error: %s\n", message);
}

int main(void)
{
  return yyparse();
}
)";
}

// Returns NUM 42, WORD "hi", a raw '!' (an illegal token), then the end;
// each token's column is its place in that sequence.
const char *const kScannerBody = R"(
int yylex(void);

int yylex(void)
{
  static int next;
  yylloc.first_line = yylloc.last_line = 1;
  yylloc.first_column = yylloc.last_column = ++next;
  switch (next)
    {
    case 1:
      yylval.number = 42;
      return NUM;
    case 2:
      yylval.text = "hi";
      return WORD;
    case 3:
      return '!';
    default:
      return 0;
    }
}
)";

// The scanner includes the header alone (twice), or the grammar's own
// declarations file first, which the grammar's prologue includes together
// with the header: the header's definitions give way to the earlier ones,
// and the parser's %union to the header's.
TEST(SeparateParts, ScannerOfItsOwnIncludesTheHeader) {
    struct Case {
        const char *name;
        std::string prologue;        // the grammar's %{ %} text
        std::string scanner_head;    // the scanner's includes
    };
    const std::string defs =
        "#include <stdio.h>\nstruct place { int first_line, first_column, last_line, last_column; };\n"
        "#define YYLTYPE struct place\nvoid yyerror(const char *);\n";
    const std::vector<Case> cases = {
        {"header alone", "#include <stdio.h>\nvoid yyerror(const char *);\n",
         "#include \"g.tbh\"\n#include \"g.tbh\"\n"},
        {"with the prologue", "#include \"defs.h\"\n#include \"g.tbh\"\n",
         "#include \"defs.h\"\n#include \"g.tbh\"\n#include \"defs.h\"\n#include \"g.tbh\"\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        TempDir dir;
        dir.write("defs.h", "#ifndef DEFS_H\n#define DEFS_H\n" + defs + "#endif\n");
        dir.write("g.y", scanned_grammar(each.prologue));
        dir.write("scan.c", each.scanner_head + kScannerBody);
        RunResult generated = test_support::run_murla(dir.path(), {"-d", "g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        const std::string c = "'" MURLA_C_COMPILER "' " + c_flags("c99") + " -Werror ";
        const std::string cxx = "'" MURLA_CXX_COMPILER "' -std=c++17 -Wall -Wextra -Wwrite-strings -Werror -x c++ ";
        std::vector<Build> builds = {
            {"c", c + "-c g.tbc -o g.o && " + c + "-c scan.c -o scan.o && '" MURLA_C_COMPILER
                  "' g.o scan.o -o c 2>&1"},
            {"cxx", cxx + "g.tbc scan.c -o cxx 2>&1"},
        };
        std::vector<RunResult> results = build_all(dir, builds);
        for (size_t k = 0; k < builds.size(); ++k) {
            ASSERT_EQ(results[k].exit_code, 0) << builds[k].command << "\n" << results[k].out;
            EXPECT_EQ(test_support::run_program(dir.path(), dir.file(builds[k].program), {}).out,
                      "num 42 at 1\nword hi at 2\nerror: syntax error\n")
                << builds[k].program;
        }
    }
}

// A grammar under -p <prefix>: its scanner and yyerror, in its trailing
// code, use the yy names and return the tokens of `input` in turn.
std::string prefixed_grammar(const std::string &name, const std::string &input) {
    return R"(%{
#include <stdio.h>
%}
%token WORD
%%
list	: /* empty */
	| list WORD	{ printf(")" + name + R"( word %d\n", yylval); }
	;
%%
static const int input[] = { )" + input + R"( };
static int next;

int yylex(void)
{
  yylval = next;
  return input[next++];
}

void yyerror(const char *message)
{
  printf(")" + name + R"(: %s (%d errors so far)\n", message, yynerrs);
}
)";
}

// Two parsers with different prefixes link into one program and keep
// their state apart; each parser's object file defines its prefixed names
// only (tests/parsers/linkage.cpp lists them).
TEST(SeparateParts, TwoPrefixedParsersInOneProgram) {
    TempDir dir;
    dir.write("a.y", prefixed_grammar("alpha", "WORD, WORD, 0"));
    dir.write("b.y", prefixed_grammar("beta", "WORD, ';', 0"));
    dir.write("main.c",
              "#include <stdio.h>\nint alphaparse(void);\nint betaparse(void);\n"
              "int main(void)\n{\n  int a = alphaparse();\n  int b = betaparse();\n"
              "  printf(\"%d %d\\n\", a, b);\n  return 0;\n}\n");
    for (const auto &[grammar, prefix] : {std::pair{"a.y", "alpha"}, {"b.y", "beta"}}) {
        RunResult generated = test_support::run_murla(dir.path(), {"-p", prefix, grammar});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
    }
    const std::string c = "'" MURLA_C_COMPILER "' " + c_flags("c89") + " -Werror ";
    RunResult built = test_support::run_shell(
        dir.path(), c + "-c a.tbc -o a.o && " + c + "-c b.tbc -o b.o && " + c +
                        "-c main.c -o main.o && '" MURLA_C_COMPILER "' a.o b.o main.o -o both 2>&1");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    EXPECT_EQ(test_support::run_program(dir.path(), dir.file("both"), {}).out,
              "alpha word 0\nalpha word 1\nbeta word 0\nbeta: syntax error (1 errors so far)\n0 1\n");
}

// -t compiles the trace in, unless the grammar or the compiler command
// says otherwise.
TEST(SeparateParts, TraceOptionDefinesYydebugUnlessDefinedElsewhere) {
    struct Case {
        const char *name;
        std::string declarations;
        std::string defines;
        bool traced;
    };
    const std::vector<Case> cases = {
        {"-t alone", "", "", true},
        {"grammar says 0", "#define YYDEBUG 0\n", "", false},
        {"compiler says 0", "", "-DYYDEBUG=0", false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        TempDir dir;
        dir.write("g.y", "%{\n" + each.declarations + prologue().substr(3) + "%token NUM\n%%\ns : NUM ;\n%%\n" +
                             kHarness);
        RunResult generated = test_support::run_murla(dir.path(), {"-t", "g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        RunResult built = compile(dir, MURLA_C_COMPILER, c_flags("c89") + " -Werror " + each.defines, "g.tbc", "g");
        ASSERT_EQ(built.exit_code, 0) << built.out;
        RunResult run = run_on(dir, "g", "7", true);
        EXPECT_EQ(run.out, "result 0 nerrs 0\n");
        EXPECT_EQ(run.err.find("Parse starts in state 0") != std::string::npos, each.traced) << run.err;
    }
}

// Trailing code with a scanner of NUM ';' ';' NUM ';' and a main that
// prints what yyparse returns and the errors it counted.
const char *const kTokensAndMain = R"(
static const int tokens[] = { NUM, ';', ';', NUM, ';', 0 };
static int next;

int yylex(void)
{
  return tokens[next++];
}

int main(void)
{
  int result = yyparse();
  printf("result %d nerrs %d\n", result, yynerrs);
  return 0;
}
)";

// A grammar that defines yyerror only in its trailing code, in any of the
// usual forms, or nowhere (a program that includes the parser defines
// it): every parser compiles under each standard with implicit
// declarations as errors, and as C++.
TEST(SeparateParts, YyerrorDeclaredForTheDriver) {
    struct Form {
        const char *name;
        std::string definition;  // in the trailing code
    };
    const std::vector<Form> forms = {
        {"void", "void yyerror(const char *message) { printf(\"error: %s\\n\", message); }\n"},
        {"static int on two lines",
         "/* the messages */\nstatic int\nyyerror (const char *message)\n{\n  printf(\"error: %s\\n\", message);\n"
         "  return 0;\n}\n"},
        {"variadic", "void yyerror(const char *message, ...) { printf(\"error: %s\\n\", message); }\n"},
    };
    const std::string grammar = "%{\n#include <stdio.h>\n%}\n%token NUM\n%%\n"
                                "list : /* empty */ | list NUM ';' | list error ';' ;\n";
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        TempDir dir;
        ASSERT_NO_FATAL_FAILURE(generate(dir, "g", grammar, kTokensAndMain + form.definition));
        std::vector<Build> builds;
        for (const char *standard : {"c89", "c99", "c11", "c17", "c2x"})
            builds.push_back({standard, "'" MURLA_C_COMPILER "' " + c_flags(standard) +
                                            " -Werror -Werror=implicit-function-declaration g.tbc -o " + standard +
                                            " 2>&1"});
        builds.push_back({"cxx", "'" MURLA_CXX_COMPILER "' -std=c++17 -Wall -Wextra -Werror -x c++ g.tbc -o cxx 2>&1"});
        std::vector<RunResult> results = build_all(dir, builds);
        for (size_t k = 0; k < builds.size(); ++k) {
            ASSERT_EQ(results[k].exit_code, 0) << builds[k].command << "\n" << results[k].out;
            EXPECT_EQ(test_support::run_program(dir.path(), dir.file(builds[k].program), {}).out,
                      "error: syntax error\nresult 0 nerrs 1\n");
        }
    }

    // No yyerror in the grammar: a C89 program may declare it its own way
    // and include the parser; C99 and later get the default declaration.
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", grammar, std::string("\n")));
    const std::string rest = "int yylex(void) { static int n; return ++n == 1 ? ';' : 0; }\n"
                             "int main(void) { return yyparse(); }\n";
    dir.write("main89.c", "#include <stdio.h>\nstatic void yyerror(char *message);\n#include \"g.tbc\"\n"
                          "static void yyerror(char *message) { printf(\"error: %s\\n\", message); }\n" + rest);
    dir.write("main99.c", "#include \"g.tbc\"\n"
                          "void yyerror(const char *message) { printf(\"error: %s\\n\", message); }\n" + rest);
    const std::string flags = " -pedantic -Wall -Wextra -Werror -Werror=implicit-function-declaration ";
    std::vector<RunResult> results = run_parallel(
        dir, {"'" MURLA_C_COMPILER "' -std=c89" + flags + "main89.c -o main89 2>&1",
              "'" MURLA_C_COMPILER "' -std=c99" + flags + "main99.c -o main99 2>&1"});
    for (const RunResult &built : results) EXPECT_EQ(built.exit_code, 0) << built.out;
    for (const char *program : {"main89", "main99"})
        EXPECT_EQ(test_support::run_program(dir.path(), dir.file(program), {}).out, "error: syntax error\n")
            << program;
}

}  // namespace
