// The check that murla_target() runs right after murla: a grammar with
// %semantic_parser (murla wrote a guard file) needs the SEMANTIC option,
// and a plain grammar must not have it.  Each way round the build stops
// with a message that says what to change.
#include <gtest/gtest.h>

#include <string>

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

TEST(PackageModeCheck, TheOptionMustMatchTheGrammar) {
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

}  // namespace
