// Generated parsers compile without a warning as C89, C99, C11, C17 and
// C++17, in every mode of the driver, and behave the same in each.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace parser_test;

TEST(Standards, CalculatorCompilesCleanlyEverywhere) {
    TempDir dir;
    dir.write("calc.y", test_support::read_file(MURLA_SOURCE_DIR "/examples/calc/calc.y"));
    RunResult generated = test_support::run_murla(dir.path(), {"calc.y"});
    ASSERT_EQ(generated.exit_code, 0) << generated.err;

    std::vector<Build> builds = all_builds("calc.tbc", "plain", "", kCxxStrings);
    for (auto &each : all_builds("calc.tbc", "debug", "-DYYDEBUG=1 -DYYERROR_VERBOSE=1", kCxxStrings))
        builds.push_back(each);
    std::vector<RunResult> results = build_all(dir, builds);

    dir.write("input.txt", "1 + 2 * 3\n2 * * 3\n-(4 - 6) / 4\n");
    for (size_t k = 0; k < builds.size(); ++k) {
        ASSERT_EQ(results[k].exit_code, 0) << builds[k].command << "\n" << results[k].out;
        RunResult run = test_support::run_program(dir.path(), dir.file(builds[k].program), {"input.txt"});
        EXPECT_EQ(run.out, "7\n0.5\n") << builds[k].program;
        bool verbose = builds[k].program.rfind("debug", 0) == 0;
        EXPECT_EQ(run.err, std::string("line 2, column 5: syntax error") +
                               (verbose ? ", unexpected '*', expecting NUM or '-' or '('\n" : "\n"))
            << builds[k].program;
    }
}

// A grammar of many named tokens, and trailing code that reads the token
// names from yytname as C and C++ code does (as `const char *`): it
// prints two names, parses T1 T300 ';' and then T1 T2.
std::string many_tokens_grammar() {
    std::string grammar = "%{\n#include <stdio.h>\nvoid yyerror(const char *);\n%}\n%token";
    for (int k = 1; k <= 300; ++k) grammar += " T" + std::to_string(k);
    grammar += "\n%%\ns\t: T1 T300 ';'\t{ printf(\"ok\\n\"); }\n";
    for (int k = 2; k < 300; ++k) grammar += "\t| T" + std::to_string(k) + "\n";
    return grammar + "\t;\n";
}

const char *const kManyTokensTrailing = R"(
static const int tokens[] = { T1, T300, ';', 0, T1, T2, 0 };
static int next;

int yylex(void)
{
  return tokens[next++];
}

void yyerror(const char *message)
{
  printf("%s\n", message);
}

int main(void)
{
  const char *first = yytname[3];
  int result;
  printf("%s %s\n", first, yytname[302]);
  result = yyparse();
  return result + yyparse();
}
)";

// The parsers of the examples that are not semantic (that one is
// old-style C) and one with 300 token names compile as C++17 without a
// single warning, string literals included; the token names still read
// the same from C.
TEST(Standards, CxxParsersDrawNoWarning) {
    TempDir dir;
    for (const char *example : {"calc/calc.y", "reentrant/nested.y"}) {
        const std::string name = std::filesystem::path(example).filename().string();
        dir.write(name, test_support::read_file(MURLA_SOURCE_DIR "/examples/" + std::string(example)));
        RunResult generated = test_support::run_murla(dir.path(), {name});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
    }
    ASSERT_NO_FATAL_FAILURE(generate(dir, "many", many_tokens_grammar(), kManyTokensTrailing));

    const std::string cxx = "'" MURLA_CXX_COMPILER "' -std=c++17 -Wall -Wextra -Wwrite-strings -Werror -x c++ ";
    std::vector<Build> builds;
    for (const char *stem : {"calc", "nested", "many"})
        for (const char *defines : {"", "-DYYDEBUG=1 -DYYERROR_VERBOSE=1 "}) {
            const std::string program = std::string(stem) + (*defines ? "_verbose" : "_plain");
            builds.push_back({program, cxx + defines + stem + ".tbc -o " + program + " 2>&1"});
        }
    builds.push_back({"many_c", "'" MURLA_C_COMPILER "' " + c_flags("c89") + " -Werror many.tbc -o many_c 2>&1"});
    std::vector<RunResult> results = build_all(dir, builds);
    for (size_t k = 0; k < builds.size(); ++k) {
        EXPECT_EQ(results[k].exit_code, 0) << builds[k].command << "\n" << results[k].out;
        EXPECT_EQ(results[k].out, "") << builds[k].command;
    }

    for (const char *program : {"many_plain", "many_c"})
        EXPECT_EQ(test_support::run_program(dir.path(), dir.file(program), {}).out,
                  "T1 T300\nok\nsyntax error\n")
            << program;
    EXPECT_EQ(test_support::run_program(dir.path(), dir.file("many_verbose"), {}).out,
              "T1 T300\nok\nsyntax error, unexpected T2, expecting T300\n");
    dir.write("input.txt", "1 + 2\n");
    EXPECT_EQ(test_support::run_program(dir.path(), dir.file("calc_verbose"), {"input.txt"}).out, "3\n");
    EXPECT_EQ(test_support::run_program(dir.path(), dir.file("nested_plain"), {"1 @2", "2 3"}).out,
              "input 1: 1\n  input 2: 2\n  input 2: 3\n  input 2: sum 5\ninput 1: sum 6\n");
}

// The pure driver and the token-level harness in every language mode: the
// parse of a sequence with values, locations and a mid-rule action comes
// out the same.
TEST(Standards, PureParserCompilesCleanlyEverywhere) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", "%pure_parser\n" + prologue() + R"(
%token NUM
%%
top	: items			{ printf("sum %d at %d-%d\n", $1, @1.first_column, @1.last_column); }
	;
items	: item
	| items ',' item	{ $$ = $1 + $3; }
	;
item	: NUM
	| '(' { printf("open\n"); } items ')'	{ $$ = 10 * $3; }
	| error
	;
)"));
    std::vector<Build> builds = all_builds("g.tbc", "pure", "", kCxxStrings);
    for (auto &each : all_builds("g.tbc", "pure_debug", "-DYYDEBUG=1 -DYYERROR_VERBOSE=1", kCxxStrings))
        builds.push_back(each);
    std::vector<RunResult> results = build_all(dir, builds);
    for (size_t k = 0; k < builds.size(); ++k) {
        ASSERT_EQ(results[k].exit_code, 0) << builds[k].command << "\n" << results[k].out;
        RunResult run = run_on(dir, builds[k].program, "1,(2,3), ,4");
        bool verbose = builds[k].program.rfind("pure_debug", 0) == 0;
        EXPECT_EQ(run.out, std::string("open\n") +
                               (verbose ? "error: syntax error, unexpected ',', expecting NUM or '('\n"
                                        : "error: syntax error\n") +
                               "sum 55 at 1-11\nresult 0\n")
            << builds[k].program;
    }
}

}  // namespace

// The grammar declares yyerror, in any of the forms real grammars use, and
// may declare its scanner static or without a prototype: the parser
// declares only yylex, after the grammar's declarations, so none of them
// conflicts with it.  Each grammar builds as a normal and as a pure parser
// in every C standard, and its yyerror gets the messages.
TEST(Standards, GrammarsDeclareYyerrorAndYylexTheirOwnWay) {
    // The pure scanner's prototype needs the value and location types
    // before the parser defines its defaults.
    const std::string pure_types =
        "#define YYSTYPE int\nstruct place { int first_line, first_column, last_line, last_column; };\n"
        "#define YYLTYPE struct place\n";
    struct Form {
        std::string name;
        std::string normal_declarations;  // the %{ %} text of the normal grammar
        std::string pure_declarations;    // and of the pure one
        std::string definition;           // yyerror, in the trailing code
        bool prototypes;                  // the declarations draw no -Wstrict-prototypes
    };
    const std::string plain_yyerror = "void yyerror(const char *);\n";
    const std::string plain_definition = "void yyerror(const char *message) { printf(\"error: %s\\n\", message); }\n";
    const std::vector<Form> forms = {
        {"int result", "int yyerror(const char *);\n", "int yyerror(const char *);\n",
         "int yyerror(const char *message) { printf(\"error: %s\\n\", message); return 0; }\n", true},
        {"static int", "static int yyerror(const char *);\n", "static int yyerror(const char *);\n",
         "static int yyerror(const char *message) { printf(\"error: %s\\n\", message); return 0; }\n", true},
        {"char pointer", "void yyerror(char *);\n", "void yyerror(char *);\n",
         "void yyerror(char *message) { printf(\"error: %s\\n\", message); }\n", true},
        {"static variadic", "static void yyerror(const char *, ...);\n", "static void yyerror(const char *, ...);\n",
         "static void yyerror(const char *message, ...) { printf(\"error: %s\\n\", message); }\n", true},
        {"int variadic", "int yyerror(const char *, ...);\n", "int yyerror(const char *, ...);\n",
         "int yyerror(const char *message, ...) { printf(\"error: %s\\n\", message); return 0; }\n", true},
        {"static yylex", plain_yyerror + "static int yylex(void);\n",
         plain_yyerror + pure_types + "static int yylex(YYSTYPE *, YYLTYPE *);\n", plain_definition, true},
        // An old-style declaration is not a prototype, which
        // -Wstrict-prototypes says about the grammar's own line.
        {"old-style yylex", plain_yyerror + "int yylex();\n", plain_yyerror + "int yylex();\n", plain_definition,
         false},
    };
    const std::string rules = R"(
%token NUM
%%
list	: /* empty */
	| list NUM ';'		{ printf("num %d\n", $2); }
	| list error ';'
	;
)";
    for (const Form &form : forms)
        for (bool pure : {false, true}) {
            SCOPED_TRACE(form.name + (pure ? ", pure" : ", normal"));
            TempDir dir;
            const std::string declarations = pure ? form.pure_declarations : form.normal_declarations;
            ASSERT_NO_FATAL_FAILURE(generate(dir, "g",
                                             std::string(pure ? "%pure_parser\n" : "") +
                                                 "%{\n#define HARNESS_NO_YYERROR\n" + declarations + "%}\n" +
                                                 prologue() + rules,
                                             kHarness + form.definition));
            std::vector<Build> builds;
            for (const char *standard : {"c89", "c99", "c11", "c17"}) {
                std::string flags = c_flags(standard) + " -Werror";
                if (!form.prototypes) flags.replace(flags.find(" -Wstrict-prototypes"), 20, "");
                builds.push_back({standard, "'" MURLA_C_COMPILER "' " + flags + " g.tbc -o " + standard + " 2>&1"});
                if (standard == std::string("c17"))
                    builds.push_back({"verbose", "'" MURLA_C_COMPILER "' " + flags +
                                                     " -DYYERROR_VERBOSE=1 g.tbc -o verbose 2>&1"});
            }
            std::vector<RunResult> results = build_all(dir, builds);
            const std::string result = pure ? "result 0\n" : "result 0 nerrs 1\n";
            for (size_t k = 0; k < builds.size(); ++k) {
                ASSERT_EQ(results[k].exit_code, 0) << builds[k].command << "\n" << results[k].out;
                const bool verbose = builds[k].program == "verbose";
                EXPECT_EQ(run_on(dir, builds[k].program, "1 ; ; 2 ;").out,
                          std::string("num 1\nerror: syntax error") +
                              (verbose ? ", unexpected ';', expecting end of input or NUM" : "") + "\nnum 2\n" +
                              result)
                    << builds[k].program;
            }
        }
}
