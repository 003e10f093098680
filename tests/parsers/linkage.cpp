// What a generated parser gives the rest of the program: its object file
// defines the parser's conventional interface and nothing else (the
// tables, the arrays filled on the first call and the driver's helpers
// are static), in each mode and with the trace and the verbose messages
// compiled in; under -p the same names with the prefix.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace parser_test;

// Rules with an error rule, precedence and a mid-rule action; the
// grammars define no functions of their own.
const std::string kRules = R"(
%token NUM
%left '+'
%%
e	: e '+' e		{ $$ = $1 + $3; }
	| '(' { $$ = 0; } e ')'	{ $$ = $3; }
	| NUM
	| error
	;
)";

// The names with external linkage that `object` defines (nm -P: the name
// comes first on each line).
std::set<std::string> defined_symbols(const TempDir &dir, const std::string &object) {
    RunResult listed = test_support::run_shell(dir.path(), "nm -P -g --defined-only " + object);
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    std::set<std::string> names;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) names.insert(line.substr(0, line.find(' ')));
    return names;
}

struct Mode {
    const char *name;
    std::string grammar;
    std::string flags;
    std::set<std::string> symbols;  // without the trace's yydebug
};

TEST(Linkage, ParsersDefineOnlyTheirInterface) {
    const std::string strict = c_flags("c89") + " -Werror";
    const std::vector<Mode> modes = {
        {"normal", "%{\nvoid yyerror(const char *);\n%}\n" + kRules, strict,
         {"yyparse", "yychar", "yylval", "yylloc", "yynerrs"}},
        {"pure", "%pure_parser\n%{\nvoid yyerror(const char *);\n%}\n" + kRules, strict, {"yyparse"}},
        {"semantic", "%semantic_parser\n" + kRules, std::string(kSemanticFlags) + " -x c",
         {"yyparse", "yychar", "yylval", "yylloc", "yynerrs", "yyval", "yyerror", "yycost", "yymsg"}},
    };
    for (const Mode &mode : modes) {
        SCOPED_TRACE(mode.name);
        TempDir dir;
        dir.write("g.y", mode.grammar);
        RunResult generated = test_support::run_murla(dir.path(), {"g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        const std::string compile = "'" MURLA_C_COMPILER "' " + mode.flags + " -c ";
        std::vector<RunResult> builds = run_parallel(dir, {
            compile + "g.tbc -o plain.o 2>&1",
            compile + "-DYYDEBUG=1 -DYYERROR_VERBOSE=1 g.tbc -o traced.o 2>&1",
        });
        for (const auto &built : builds) ASSERT_EQ(built.exit_code, 0) << built.out;

        EXPECT_EQ(defined_symbols(dir, "plain.o"), mode.symbols);
        std::set<std::string> traced = mode.symbols;
        traced.insert("yydebug");
        EXPECT_EQ(defined_symbols(dir, "traced.o"), traced);

        // Under -p every one of them takes the prefix in place of yy.
        generated = test_support::run_murla(dir.path(), {"-p", "calc_", "g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        RunResult built = test_support::run_shell(dir.path(), compile + "-DYYDEBUG=1 g.tbc -o prefixed.o 2>&1");
        ASSERT_EQ(built.exit_code, 0) << built.out;
        std::set<std::string> prefixed;
        for (const std::string &name : traced) prefixed.insert("calc_" + name.substr(2));
        EXPECT_EQ(defined_symbols(dir, "prefixed.o"), prefixed);

        // %name-prefix renames the same way, and -p wins over it.
        dir.write("g.y", "%name-prefix \"gram_\"\n" + mode.grammar);
        generated = test_support::run_murla(dir.path(), {"g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        built = test_support::run_shell(dir.path(), compile + "-DYYDEBUG=1 g.tbc -o directive.o 2>&1");
        ASSERT_EQ(built.exit_code, 0) << built.out;
        std::set<std::string> by_directive;
        for (const std::string &name : traced) by_directive.insert("gram_" + name.substr(2));
        EXPECT_EQ(defined_symbols(dir, "directive.o"), by_directive);
        generated = test_support::run_murla(dir.path(), {"-p", "calc_", "g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        built = test_support::run_shell(dir.path(), compile + "-DYYDEBUG=1 g.tbc -o both.o 2>&1");
        ASSERT_EQ(built.exit_code, 0) << built.out;
        EXPECT_EQ(defined_symbols(dir, "both.o"), prefixed);
    }
}

// The guard file of a semantic parser defines the guard function, which
// the parser calls, and nothing else.
TEST(Linkage, SemanticGuardFileDefinesOnlyTheGuard) {
    TempDir dir;
    dir.write("g.y", "%semantic_parser\n%token NUM\n%%\ns\t: NUM NUM %guard yyerror = $1 > $2 { $$ = $2; }\n\t;\n");
    RunResult generated = test_support::run_murla(dir.path(), {"g.y"});
    ASSERT_EQ(generated.exit_code, 0) << generated.err;
    RunResult built = compile(dir, MURLA_C_COMPILER, std::string(kSemanticFlags) + " -c -x c", "g.gdc", "g.o");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    EXPECT_EQ(defined_symbols(dir, "g.o"), std::set<std::string>{"yyguard"});

    // Under -p the guard file takes the renaming from the .sth file it
    // includes.
    generated = test_support::run_murla(dir.path(), {"-p", "sem", "g.y"});
    ASSERT_EQ(generated.exit_code, 0) << generated.err;
    built = compile(dir, MURLA_C_COMPILER, std::string(kSemanticFlags) + " -c -x c", "g.gdc", "g.o");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    EXPECT_EQ(defined_symbols(dir, "g.o"), std::set<std::string>{"semguard"});
}

}  // namespace
