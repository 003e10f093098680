// The mistakes murla_target() stops on with a message that says what to
// change: two grammars of one base name in a folder (at configure time),
// and a SEMANTIC option that does not match the grammar (checked right
// after murla runs: a grammar with %semantic_parser makes murla write a
// guard file).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_run.h"

namespace {

using test_support::RunResult;
using test_support::TempDir;

// CMake folds an error message over lines: the words with one blank
// between them.
std::string one_line(const std::string &text) {
    std::string words;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && (words.empty() || words.back() == ' ')) continue;
        words.push_back(blank ? ' ' : c);
    }
    return words;
}

RunResult check(TempDir &dir, bool guard_written, const char *semantic) {
    if (guard_written) dir.write("g.gdc", "/* guards */\n");
    const std::string command = std::string("'") + MURLA_CMAKE_COMMAND + "' -DNAME=Calc -DGRAMMAR=calc.y" +
                                " -DGUARD=" + dir.file("g.gdc") + " -DSEMANTIC=" + semantic + " -P '" +
                                MURLA_SOURCE_DIR + "/cmake/murla_mode_check.cmake' 2>&1";
    return test_support::run_shell(dir.path(), command);
}

TEST(PackageMurlaTarget, SemanticOptionMustMatchTheGrammar) {
    struct Case {
        bool guard_written;
        const char *semantic;
        const char *message;  // empty: the check passes
    };
    const Case cases[] = {
        {false, "OFF", ""},
        {true, "ON", ""},
        {true, "OFF", "murla_target(Calc): calc.y declares %semantic_parser: give murla_target() the SEMANTIC option"},
        {false, "ON", "murla_target(Calc): calc.y does not declare %semantic_parser: leave out the SEMANTIC option"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.guard_written ? "guard file, " : "no guard file, ") + c.semantic);
        TempDir dir;
        RunResult result = check(dir, c.guard_written, c.semantic);
        if (*c.message == '\0') {
            EXPECT_EQ(result.exit_code, 0) << result.out;
            EXPECT_EQ(result.out, "");
        } else {
            EXPECT_NE(result.exit_code, 0);
            EXPECT_NE(one_line(result.out).find(c.message), std::string::npos) << result.out;
        }
    }
}

// A configure-only project of `languages` that calls murla_target(P<k>
// <arguments>) for each element of `calls` and prints "P<k>: " and the
// file names of the parser's sources; murla itself is never run.
RunResult configure_calls(TempDir &dir, const std::vector<std::string> &calls, const std::string &languages = "NONE") {
    std::string project =
        "cmake_minimum_required(VERSION 3.25)\nproject(calls " + languages + ")\n"
        "add_executable(murla::murla IMPORTED)\n"
        "set_target_properties(murla::murla PROPERTIES IMPORTED_LOCATION /bin/true)\n"
        "include(\"" + std::string(MURLA_SOURCE_DIR) + "/cmake/murla_target.cmake\")\n"
        "function(show name)\n"
        "  set(names)\n"
        "  foreach(source ${MURLA_${name}_OUTPUT_SOURCE})\n"
        "    cmake_path(GET source FILENAME file)\n"
        "    list(APPEND names ${file})\n"
        "  endforeach()\n"
        "  list(JOIN names \" \" names)\n"
        "  message(STATUS \"${name}: ${names}\")\n"
        "endfunction()\n";
    for (size_t k = 0; k < calls.size(); ++k) {
        const std::string name = "P" + std::to_string(k);
        project += "murla_target(" + name + " " + calls[k] + ")\nshow(" + name + ")\n";
    }
    dir.write("CMakeLists.txt", project);
    return test_support::run_shell(dir.path(), std::string("'") + MURLA_CMAKE_COMMAND +
                                                   "' -S . -B build 2>&1");
}

TEST(PackageMurlaTarget, TwoGrammarsOfOneBaseNameInAFolder) {
    TempDir apart;
    RunResult different = configure_calls(apart, {"calc.y", "sub/expr.y"});
    EXPECT_EQ(different.exit_code, 0) << different.out;

    TempDir clash;
    RunResult same = configure_calls(clash, {"calc.y", "sub/calc.y"});
    EXPECT_NE(same.exit_code, 0);
    EXPECT_NE(one_line(same.out).find("murla_target(P1): murla_target(P0) in this folder already "
                                      "writes calc.c; give one of the grammars another file name"),
              std::string::npos)
        << same.out;
}

// LANGUAGE picks C (<base>.c) or C++ (<base>.cpp) for the parser; without
// it a project that enables C++ and not C gets C++, every other project
// C.  A language the project does not enable, any other value, and a
// semantic parser (old-style C) as C++ stop the configure.
TEST(PackageMurlaTarget, LanguageOfTheParser) {
    struct Case {
        const char *languages;
        std::vector<std::string> calls;
        const char *expected;  // a line of the output, or the error message
    };
    const std::string not_enabled = ", but the project does not enable ";
    const std::string before = ": name it in project() or enable_language() before murla_target()";
    const std::string semantic = "murla_target(P0): a semantic parser is old-style C, which cannot be compiled as C++: ";
    const std::string c_missing = "murla_target(P0): LANGUAGE C" + not_enabled + "C" + before;
    const std::string cxx_missing = "murla_target(P0): LANGUAGE CXX" + not_enabled + "CXX" + before;
    const std::string clash =
        "murla_target(P1): murla_target(P0) in this folder already writes calc.cpp; give one of the grammars "
        "another file name";
    const std::string semantic_needs_c = semantic + "enable C in the project";
    const std::string semantic_not_cxx = semantic + "leave out LANGUAGE CXX";
    const Case cases[] = {
        {"C", {"calc.y"}, "P0: calc.c"},
        {"CXX", {"calc.y"}, "P0: calc.cpp"},
        {"C CXX", {"calc.y"}, "P0: calc.c"},
        {"C CXX", {"calc.y LANGUAGE CXX DEFINES"}, "P0: calc.cpp"},
        {"CXX", {"calc.y LANGUAGE CXX"}, "P0: calc.cpp"},
        {"C CXX", {"calc.y LANGUAGE C"}, "P0: calc.c"},
        {"C CXX", {"calc.y SEMANTIC"}, "P0: calc.c calc_guard.c"},
        {"CXX", {"calc.y LANGUAGE C"}, c_missing.c_str()},
        {"C", {"calc.y LANGUAGE CXX"}, cxx_missing.c_str()},
        {"C", {"calc.y LANGUAGE FORTRAN"}, "murla_target(P0): LANGUAGE FORTRAN is neither C nor CXX"},
        {"C", {"calc.y LANGUAGE"}, "murla_target(P0): LANGUAGE needs a value, C or CXX"},
        {"CXX", {"calc.y SEMANTIC"}, semantic_needs_c.c_str()},
        {"C CXX", {"calc.y SEMANTIC LANGUAGE CXX"}, semantic_not_cxx.c_str()},
        {"CXX", {"calc.y", "sub/calc.y"}, clash.c_str()},
        {"C", {"calc.y DIRECT"}, "P0: calc.c"},
        {"C", {"calc.y SEMANTIC DIRECT"},
         "murla_target(P0): a semantic parser has no direct form: leave out DIRECT or SEMANTIC"},
    };
    for (const Case &c : cases) {
        std::string calls;
        for (const auto &call : c.calls) calls += "(" + call + ")";
        SCOPED_TRACE(std::string(c.languages) + ": " + calls);
        TempDir dir;
        RunResult result = configure_calls(dir, c.calls, c.languages);
        const bool fails = std::string(c.expected).rfind("P0: ", 0) != 0;
        EXPECT_EQ(result.exit_code != 0, fails) << result.out;
        EXPECT_NE((fails ? one_line(result.out) : result.out).find(c.expected), std::string::npos) << result.out;
    }
}

// A grammar whose actions and trailing code are C++: it prints the sum of
// the digits in its first argument.
const char *const kCxxSum = R"(%{
#include <cstdio>
#include <string>
static std::string text;
static std::string::size_type position;
void yyerror(const char *message);
%}
%token NUM
%%
top	: sum		{ std::printf("%s%d\n", PREFIX, $1); }
	;
sum	: NUM
	| sum '+' NUM	{ $$ = $1 + $3; }
	;
%%
int yylex(void)
{
  while (position < text.size() && text[position] == ' ')
    position++;
  if (position == text.size())
    return 0;
  char c = text[position++];
  if (c < '0' || c > '9')
    return c;
  yylval = c - '0';
  return NUM;
}

void yyerror(const char *message)
{
  std::printf("%s\n", message);
}

int main(int argc, char **argv)
{
  text = argc > 1 ? argv[1] : "";
  return yyparse();
}
)";

// A project that enables only C++ builds its parsers with the murla built
// here, and they link and run: one without LANGUAGE, one with LANGUAGE
// CXX, its header and the automaton written as code (DIRECT).
TEST(PackageMurlaTarget, ProjectWithOnlyCxxBuildsItsParsers) {
    TempDir dir;
    dir.write("plain.y", std::string("%{\n#define PREFIX \"plain \"\n%}\n") + kCxxSum);
    dir.write("chosen.y", std::string("%{\n#define PREFIX \"chosen \"\n%}\n") + kCxxSum);
    dir.write("CMakeLists.txt",
              "cmake_minimum_required(VERSION 3.25)\nproject(cxx_only CXX)\n"
              "add_executable(murla::murla IMPORTED)\n"
              "set_target_properties(murla::murla PROPERTIES IMPORTED_LOCATION \"" MURLA_EXE "\")\n"
              "include(\"" + std::string(MURLA_SOURCE_DIR) + "/cmake/murla_target.cmake\")\n"
              "add_compile_options(-Wall -Wextra -Wwrite-strings -Werror)\n"
              "murla_target(Plain plain.y)\n"
              "add_executable(plain ${MURLA_Plain_OUTPUT_SOURCE})\n"
              "murla_target(Chosen chosen.y LANGUAGE CXX DEFINES DIRECT)\n"
              "add_executable(chosen ${MURLA_Chosen_OUTPUT_SOURCE})\n");
    const std::string cmake = std::string("'") + MURLA_CMAKE_COMMAND + "'";
    RunResult configured = test_support::run_shell(dir.path(), cmake + " -S . -B build 2>&1");
    ASSERT_EQ(configured.exit_code, 0) << configured.out;
    RunResult built = test_support::run_shell(dir.path(), cmake + " --build build -j 2 2>&1");
    ASSERT_EQ(built.exit_code, 0) << built.out;
    EXPECT_TRUE(dir.exists("build/plain.cpp"));
    EXPECT_TRUE(dir.exists("build/chosen.h"));
    const std::string direct_jump = "#define YYDIRECT_DEFAULT_LTYPE 1";
    EXPECT_EQ(dir.read("build/plain.cpp").find(direct_jump), std::string::npos);
    EXPECT_NE(dir.read("build/chosen.cpp").find(direct_jump), std::string::npos);
    EXPECT_EQ(test_support::run_program(dir.path(), dir.file("build/plain"), {"1 + 2 + 3"}).out, "plain 6\n");
    EXPECT_EQ(test_support::run_program(dir.path(), dir.file("build/chosen"), {"4 + 5"}).out, "chosen 9\n");
    EXPECT_EQ(test_support::run_program(dir.path(), dir.file("build/chosen"), {"4 +"}).out, "syntax error\n");
}

}  // namespace
