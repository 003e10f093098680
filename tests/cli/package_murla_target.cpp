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

// A configure-only project that calls murla_target() for each grammar
// named; murla itself is never run.
RunResult configure_calls(TempDir &dir, const std::vector<std::string> &grammars) {
    std::string project =
        "cmake_minimum_required(VERSION 3.25)\nproject(calls NONE)\n"
        "add_executable(murla::murla IMPORTED)\n"
        "set_target_properties(murla::murla PROPERTIES IMPORTED_LOCATION /bin/true)\n"
        "include(\"" + std::string(MURLA_SOURCE_DIR) + "/cmake/murla_target.cmake\")\n";
    for (size_t k = 0; k < grammars.size(); ++k)
        project += "murla_target(P" + std::to_string(k) + " " + grammars[k] + ")\n";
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

}  // namespace
