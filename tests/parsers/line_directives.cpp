// The #line directives of the generated files end to end: after copied
// grammar text each generated file says where its own lines are again, so
// the C compiler names the right file and line for every part of it, and
// grammars with // comments compile as they are.
#include "parsers/parser_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/line_directives.h"

namespace {

using namespace parser_test;
using test_support::directives_naming;
using test_support::LineDirective;

// Checks that each directive of `text` that names `file` names its own
// next line, and that there are `count` of them.
void expect_directives_back(const std::string &text, const std::string &file, size_t count) {
    std::vector<LineDirective> back = directives_naming(text, file);
    EXPECT_EQ(back.size(), count) << file;
    for (const LineDirective &directive : back)
        EXPECT_EQ(directive.names, directive.line + 1) << file << " line " << directive.line;
}

// The line of `text` that `needle` starts on, from 1; 0 when it is absent.
int line_of(const std::string &text, const std::string &needle) {
    size_t at = text.find(needle);
    if (at == std::string::npos) return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// A grammar as real ones are written: // comments with apostrophes,
// quotes, braces and '$' in every place C text is copied.
const std::string kCommented = prologue("(lval).number = (v)") + R"(%{
// The sum's value isn't checked: "overflow" { is } the caller's $1 problem.
static int total; // it's file-local
%}
%union {
  int number; // it's a plain int, } not a struct
}
%token <number> NUM
%type <number> sum
%%
top	: sum		{ total = $1; // don't print here: main's job }
			  printf("total %d\n", total); }
	;
sum	: NUM
	| sum '+' NUM	{ $$ = $1 + $3; // "$$" isn't '$1' + @3 {
			}
	;
)";

// -l: no #line of murla's in any output, normal or semantic; a #line the
// grammar's own text holds is copied as it is.  The parsers compile.
TEST(LineDirectives, NoneUnderMinusL) {
    struct Case {
        const char *name;
        std::string grammar;
        std::vector<std::string> outputs;
        std::string build;  // the compile of the outputs
    };
    const std::string own = "#line 40 \"orig.y\"\n";
    const std::string rules = "%token NUM\n%%\ns : NUM { $$ = $1; } | error ;\n%%\n" + std::string(kHarness);
    const std::vector<Case> cases = {
        {"normal", prologue() + "%{\n" + own + "extern int copied;\n%}\n" + rules, {"g.tbc", "g.tbh"},
         "'" MURLA_C_COMPILER "' " + c_flags("c89") + " -Werror g.tbc -o g 2>&1"},
        {"semantic",
         "%semantic_parser\n%{\n#define HARNESS_NO_YYERROR\n%}\n" + prologue() + "%{\n" + own + "extern int copied;\n%}\n" +
             "%token NUM\n%%\ns : NUM %guard yyerror = $1 > 9 { $$ = $1; } | error ;\n%%\n" + kSemanticHarness,
         {"g.tbc", "g.tbh", "g.sth", "g.gdc"},
         "'" MURLA_C_COMPILER "' " + std::string(kSemanticFlags) + " -x c g.tbc -x c g.gdc -o g 2>&1"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        TempDir dir;
        dir.write("g.y", each.grammar);
        RunResult generated = test_support::run_murla(dir.path(), {"-l", "-d", "g.y"});
        ASSERT_EQ(generated.exit_code, 0) << generated.err;
        for (const std::string &output : each.outputs) {
            // The grammar's declarations text is in the parser file, or in
            // the .sth file of a semantic parser.
            const bool holds_own = output == (each.outputs.size() > 2 ? "g.sth" : "g.tbc");
            const std::string text = dir.read(output);
            const size_t first = text.find("#line");
            if (holds_own) {
                ASSERT_NE(first, std::string::npos) << output;
                EXPECT_EQ(text.substr(first, own.size()), own) << output;
            }
            EXPECT_EQ(text.find("#line", holds_own ? first + 1 : 0), std::string::npos) << output << "\n" << text;
        }
        RunResult built = test_support::run_shell(dir.path(), each.build);
        ASSERT_EQ(built.exit_code, 0) << built.out;
        EXPECT_EQ(run_on(dir, "g", "7").out, "result 0 nerrs 0\n");
    }
}

}  // namespace

// In the normal parser: one directive after the declarations text and
// one after the actions spliced into the skeleton, each naming its next
// line; the trailing code keeps the last #line, to the grammar.  The
// parser compiles without a warning wherever // is C, and runs.
TEST(LineDirectives, NormalParserSaysWhereItsLinesAre) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir, "g", kCommented));
    std::string parser = dir.read("g.tbc");
    expect_directives_back(parser, "g.tbc", 2);
    std::vector<LineDirective> all = test_support::line_directives(parser);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().file, "g.y");

    std::vector<std::string> commands;
    for (const char *standard : {"c99", "c11", "c17"})
        commands.push_back("'" MURLA_C_COMPILER "' " + c_flags(standard) + " -Werror g.tbc -o " + standard +
                           " 2>&1");
    commands.push_back("'" MURLA_CXX_COMPILER "' -std=c++17 -Wall -Wextra -Werror -Wwrite-strings -x c++ "
                       "g.tbc -o cxx 2>&1");
    std::vector<RunResult> builds = run_parallel(dir, commands);
    for (size_t k = 0; k < builds.size(); ++k) {
        ASSERT_EQ(builds[k].exit_code, 0) << commands[k] << "\n" << builds[k].out;
        EXPECT_EQ(run_on(dir, k < 3 ? std::vector<std::string>{"c99", "c11", "c17"}[k] : "cxx", "1 + 2 + 39").out,
                  "total 42\nresult 0 nerrs 0\n");
    }
}

// In the semantic mode the parser file, the .sth file and the .gdc file
// each say where their own lines are after the text copied into them.
TEST(LineDirectives, SemanticFilesSayWhereTheirLinesAre) {
    TempDir dir;
    dir.write("g.y",
              "%semantic_parser\n%{\nint declared;\n%}\n%token NUM\n%%\n"
              "s : NUM %guard yyerror = $1 < 0 { $$ = $1; } ;\n"
              "%%\nint trailing;\n");
    RunResult run = test_support::run_murla(dir.path(), {"g.y"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    expect_directives_back(dir.read("g.tbc"), "g.tbc", 1);
    expect_directives_back(dir.read("g.sth"), "g.sth", 1);
    expect_directives_back(dir.read("g.gdc"), "g.gdc", 1);
}

// The C compiler reports an error by the place it stands: in the
// prologue, an action and the trailing code at the grammar's lines, in
// the driver before and after the actions at the parser file's own lines.
// Names with a quote and a backslash come out exactly as well.
TEST(LineDirectives, CompilerNamesTheFileAndLineOfEachError) {
    for (const std::string folder : {"", "q\"b\\s/"}) {
        SCOPED_TRACE(folder);
        TempDir dir;
        dir.write("skeletons/murla.sim", "int before;\n#error in the driver before the actions\n"
                                         "int f(int yyn) {\n$\n  return 0; }\n#error in the driver after them\n");
        dir.write(folder + "g.y",
                  "%{\n#error in the prologue\n%}\n%token x\n%%\n"
                  "s : x {\n#error in an action\n  } ;\n%%\n#error in the trailing code\n");
        test_support::Env env;
        env.set["VEZUZERO"] = dir.file("skeletons");
        RunResult run = test_support::run_murla(dir.path(), {folder + "g.y"}, env);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const std::string parser_name = folder + "g.tbc";
        const std::string parser = dir.read(parser_name);
        RunResult built =
            test_support::run_shell(dir.path(), "'" MURLA_C_COMPILER "' -x c -c '" + parser_name + "' 2>&1");
        EXPECT_NE(built.exit_code, 0);
        const std::vector<std::pair<std::string, int>> errors = {
            {folder + "g.y:2", 0},
            {folder + "g.y:7", 0},
            {folder + "g.y:10", 0},
            {parser_name, line_of(parser, "#error in the driver before")},
            {parser_name, line_of(parser, "#error in the driver after")},
        };
        const std::vector<std::string> texts = {"in the prologue", "in an action", "in the trailing code",
                                                "in the driver before the actions", "in the driver after them"};
        for (size_t k = 0; k < errors.size(); ++k) {
            std::string place = errors[k].first;
            if (errors[k].second) place += ":" + std::to_string(errors[k].second);
            EXPECT_NE(built.out.find(place + ":2: error: #error " + texts[k] + "\n"), std::string::npos)
                << place << "\n" << built.out;
        }
    }
}
