// Generated parsers compile without a warning as C89, C99, C11, C17 and
// C++17, in every mode of the driver, and behave the same in each.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace parser_test;

TEST(Standards, CalculatorCompilesCleanlyEverywhere) {
    TempDir dir;
    dir.write("calc.y", test_support::read_file(MURLA_SOURCE_DIR "/examples/calc/calc.y"));
    RunResult generated = test_support::run_murla(dir.path(), {"calc.y"});
    ASSERT_EQ(generated.exit_code, 0) << generated.err;

    std::vector<Build> builds = all_builds("calc.tbc", "plain", "", kCxxTableWarning);
    for (auto &each : all_builds("calc.tbc", "debug", "-DYYDEBUG=1 -DYYERROR_VERBOSE=1", kCxxTableWarning))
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

// Without -Wno-write-strings, C++ warns about the yytname table and about
// nothing else.
TEST(Standards, OnlyTheNameTableWarnsInCxx) {
    TempDir dir;
    dir.write("calc.y", test_support::read_file(MURLA_SOURCE_DIR "/examples/calc/calc.y"));
    ASSERT_EQ(test_support::run_murla(dir.path(), {"calc.y"}).exit_code, 0);
    RunResult built = compile(dir, MURLA_CXX_COMPILER, "-std=c++17 -Wall -Wextra -O2 -x c++", "calc.tbc", "calc");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    std::istringstream lines(built.out);
    std::string line;
    int warnings = 0;
    while (std::getline(lines, line)) {
        if (line.find("warning:") == std::string::npos) continue;
        ++warnings;
        EXPECT_NE(line.find("[-Wwrite-strings]"), std::string::npos) << line;
    }
    EXPECT_GT(warnings, 0) << "the yytname table no longer warns: drop -Wno-write-strings from these tests";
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
    std::vector<Build> builds = all_builds("g.tbc", "pure", "", kCxxTableWarning);
    for (auto &each : all_builds("g.tbc", "pure_debug", "-DYYDEBUG=1 -DYYERROR_VERBOSE=1", kCxxTableWarning))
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
