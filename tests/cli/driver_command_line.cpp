// The command line, end to end: options, warnings, errors and which output
// files a run leaves behind.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/cli_run.h"

using test_support::run_murla;
using test_support::TempDir;

namespace {

const char *const valid_grammar = "%token NUM\n%%\nline : NUM ;\n";
const char *const earlier_parser = "earlier parser\n";

using Names = std::vector<std::string>;

struct CommandLineCase {
    Names args;
    int exit_code;
    std::string err;
    Names files;  // every plain file in the directory afterwards, sorted
};

std::string describe(const Names &args) {
    std::string text = "murla";
    for (const auto &arg : args) text += " [" + arg + "]";
    return text;
}

// Runs each case in a fresh directory holding g.y.  A failing run finds an
// earlier g.tbc there, which must come out unchanged.
void run_cases(const std::vector<CommandLineCase> &cases) {
    for (const auto &c : cases) {
        SCOPED_TRACE(describe(c.args));
        TempDir dir;
        dir.write("g.y", valid_grammar);
        if (c.exit_code != 0) dir.write("g.tbc", earlier_parser);
        auto result = run_murla(dir.path(), c.args);
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(dir.files(), c.files);
        if (c.exit_code != 0) {
            EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
        }
    }
}

}  // namespace

TEST(DriverCommandLine, OptionsSelectTheOutputFiles) {
    const std::string repeated = "warning: repeated arguments ignored";
    const std::string extra = "warning: extra arguments ignored";
    run_cases({
        {{"g.y"}, 0, "", {"g.tbc", "g.y"}},
        {{"-dv", "g.y"}, 0, "", {"g.out", "g.tbc", "g.tbh", "g.y"}},
        {{"-d", "-v", "g.y"}, 0, "", {"g.out", "g.tbc", "g.tbh", "g.y"}},
        {{"-V", "-D", "g.y"}, 0, "", {"g.out", "g.tbc", "g.tbh", "g.y"}},
        // A lone '-' is an empty group and is skipped.
        {{"-", "-v", "g.y"}, 0, "", {"g.out", "g.tbc", "g.y"}},
        // However many letters repeat, the warning comes once.
        {{"-dd", "g.y"}, 0, repeated, {"g.tbc", "g.tbh", "g.y"}},
        {{"-dd", "-vv", "-d", "g.y"}, 0, repeated, {"g.out", "g.tbc", "g.tbh", "g.y"}},
        // Arguments after the grammar file are never options.
        {{"g.y", "-v"}, 0, extra, {"g.tbc", "g.y"}},
        {{"-yY", "g.y", "x", "-d"}, 0, repeated + extra, {"g.y", "y.tbc"}},
        // -y names every output after y.y; the grammar is still g.y.
        {{"-Ydv", "g.y"}, 0, "", {"g.y", "y.out", "y.tbc", "y.tbh"}},
    });
}

TEST(DriverCommandLine, ErrorsStopTheRunBeforeAnyFileIsOpened) {
    const std::string missing = "\"(null)\", line 0: grammar file not specified\n";
    const Names untouched = {"g.tbc", "g.y"};
    run_cases({
        {{}, 1, missing, untouched},
        {{"-dv"}, 1, missing, untouched},
        // The repeat warning comes before the missing-file check, unended.
        {{"-dd", "-"}, 1, "warning: repeated arguments ignored" + missing, untouched},
        {{"-dx", "g.y"}, 1, "\"(null)\", line 0: illegal option:  -dx\n", untouched},
        {{"--", "g.y"}, 1, "\"(null)\", line 0: illegal option:  --\n", untouched},
        // An illegal letter stops the scan, so no repeat warning is given.
        {{"-dd", "-vQy", "g.y"}, 1, "\"(null)\", line 0: illegal option:  -vQy\n", untouched},
        {{"-d", "-", "-q"}, 1, "\"(null)\", line 0: illegal option:  -q\n", untouched},
    });
}

TEST(DriverCommandLine, LongIllegalOptionIsCutToTheMessageBuffer) {
    TempDir dir;
    const std::string option = "-" + std::string(300, 'x');
    auto result = run_murla(dir.path(), {option, "g.y"});
    EXPECT_EQ(result.exit_code, 1);
    // 199 characters of message fit in the 200-byte buffer.
    std::string message = ("illegal option:  " + option).substr(0, 199);
    EXPECT_EQ(result.err, "\"(null)\", line 0: " + message + "\n");
}

// The conflict count goes to stderr, but the run still succeeds.
TEST(DriverCommandLine, UnresolvedConflictsStillEndWithCodeZero) {
    TempDir dir;
    dir.write("g.y", "%token NUM\n%%\ne : e '+' e | NUM ;\n");
    auto result = run_murla(dir.path(), {"g.y"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
}

// --help and --version answer on standard output only as the single
// argument; anywhere else they are options like any other.
TEST(DriverCommandLine, HelpAndVersionAreAnsweredAlone) {
    TempDir dir;
    auto help = run_murla(dir.path(), {"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: murla [-devy] grammar.y\n", 0), 0u) << help.out;
    for (const char *option : {"\n  -d ", "\n  -e ", "\n  -v ", "\n  -y ", "\n  --help ", "\n  --version "})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    auto version = run_murla(dir.path(), {"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, "murla " MURLA_VERSION "\n");
    EXPECT_TRUE(std::regex_match(version.out, std::regex("murla [0-9]+\\.[0-9]+\\.[0-9]+\n")));
    EXPECT_EQ(dir.files(), Names{});

    run_cases({
        {{"--help", "g.y"}, 1, "\"(null)\", line 0: illegal option:  --help\n", {"g.tbc", "g.y"}},
        {{"-d", "--version"}, 1, "\"(null)\", line 0: illegal option:  --version\n", {"g.tbc", "g.y"}},
        {{"-help"}, 1, "\"(null)\", line 0: illegal option:  -help\n", {"g.tbc", "g.y"}},
        {{"g.y", "--help"}, 0, "warning: extra arguments ignored", {"g.tbc", "g.y"}},
    });
}

TEST(DriverCommandLine, HelpThatCannotBeWrittenEndsWithCodeTwo) {
    TempDir dir;
    auto result = test_support::run_shell(dir.path(), std::string(MURLA_EXE) + " --help >/dev/full");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, "murla: standard output: No space left on device\n");
}
