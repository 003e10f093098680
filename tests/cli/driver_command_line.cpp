// The command line, end to end: options, warnings, errors and which output
// files a run leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "driver/options.h"
#include "support/cli_run.h"

using test_support::run_murla;
using test_support::TempDir;

namespace {

const char *const valid_grammar = "%token NUM\n%%\nline : NUM ;\n";
const char *const earlier_parser = "earlier parser\n";
// Follows every error of the command line.
const std::string usage =
    "usage: murla [-degltvWy] [-b file_prefix] [-o file] [-p sym_prefix] [--yacc] grammar.y\n"
    "       murla --help | --version\n";
const std::string repeated = "warning: repeated arguments ignored\n";
const std::string extra = "warning: extra arguments ignored\n";

using Names = std::vector<std::string>;

struct CommandLineCase {
    Names args;
    int exit_code;
    std::string err;
    Names files;  // every plain file in the directory afterwards, sorted
    std::string out = "";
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
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(dir.files(), c.files);
        if (c.exit_code != 0) {
            EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
        }
    }
}

}  // namespace

TEST(DriverCommandLine, OptionsSelectTheOutputFiles) {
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
        // Options after the grammar file count as well; other arguments
        // after it are ignored.
        {{"g.y", "-v"}, 0, "", {"g.out", "g.tbc", "g.y"}},
        {{"g.y", "x"}, 0, extra, {"g.tbc", "g.y"}},
        {{"-yY", "g.y", "x", "-d"}, 0, repeated + extra, {"g.y", "y.tbc", "y.tbh"}},
        // "--" ends the options.
        {{"--", "g.y"}, 0, "", {"g.tbc", "g.y"}},
        {{"-d", "--", "g.y", "-v"}, 0, extra, {"g.tbc", "g.tbh", "g.y"}},
        // -y names every output after y.y; the grammar is still g.y.
        {{"-Ydv", "g.y"}, 0, "", {"g.y", "y.out", "y.tbc", "y.tbh"}},
    });
}

// -b and -o name the outputs in both modes; an option's argument is
// attached to its letter or the next argument, never an option itself.
TEST(DriverCommandLine, NamingOptionsAndTheirArguments) {
    run_cases({
        {{"-b", "foo", "-dv", "g.y"}, 0, "", {"foo.output", "foo.tab.c", "foo.tab.h", "g.y"}},
        {{"-bfoo", "g.y"}, 0, "", {"foo.tab.c", "g.y"}},
        {{"-dbfoo", "g.y"}, 0, "", {"foo.tab.c", "foo.tab.h", "g.y"}},
        {{"-db", "foo", "g.y"}, 0, "", {"foo.tab.c", "foo.tab.h", "g.y"}},
        {{"g.y", "-B", "foo"}, 0, "", {"foo.tab.c", "g.y"}},
        {{"-b", "-v", "g.y"}, 0, "", {"-v.tab.c", "g.y"}},
        {{"-b", "--yacc", "g.y"}, 0, "", {"--yacc.tab.c", "g.y"}},
        // -b wins over -y, and -o over both; the first -b stays.
        {{"-y", "-b", "foo", "g.y"}, 0, "", {"foo.tab.c", "g.y"}},
        {{"-b", "a", "-b", "b", "g.y"}, 0, repeated, {"a.tab.c", "g.y"}},
        {{"-o", "out.c", "-dv", "g.y"}, 0, "", {"g.y", "out.c", "out.h", "out.output"}},
        {{"-oout", "-dv", "g.y"}, 0, "", {"g.y", "out", "out.h", "out.output"}},
        {{"-dvo", "p.tbc", "g.y"}, 0, "", {"g.y", "p.h", "p.output", "p.tbc"}},
        {{"-o", "x.c", "-b", "foo", "-dy", "g.y"}, 0, "", {"g.y", "x.c", "x.h"}},
        {{"-O", "g.c", "-d", "g.y"}, 0, "", {"g.c", "g.h", "g.y"}},
        // Parsed and accepted; what they change in the parser is not
        // written yet.
        {{"-l", "-t", "-p", "zz", "g.y"}, 0, "", {"g.tbc", "g.y"}},
        {{"-ltpzz", "g.y"}, 0, "", {"g.tbc", "g.y"}},
        {{"-ll", "-LT", "g.y"}, 0, repeated, {"g.tbc", "g.y"}},
        {{"--direct", "g.y", "--direct"}, 0, repeated, {"g.tbc", "g.y"}},
    });
}

TEST(DriverCommandLine, PosixModeFromTheOption) {
    const std::string version = "murla " MURLA_VERSION "\n";
    run_cases({
        {{"--yacc", "g.y"}, 0, "", {"g.y", "y.tab.c"}},
        {{"--yacc", "-dv", "g.y"}, 0, "", {"g.y", "y.output", "y.tab.c", "y.tab.h"}},
        {{"-dv", "g.y", "--yacc"}, 0, "", {"g.y", "y.output", "y.tab.c", "y.tab.h"}},
        {{"--yacc", "-y", "g.y"}, 0, "", {"g.y", "y.tab.c"}},
        {{"--yacc", "-e", "g.y"}, 0, "", {"g.y", "y.tab.c"}},
        {{"--yacc", "-b", "foo", "-d", "g.y"}, 0, "", {"foo.tab.c", "foo.tab.h", "g.y"}},
        {{"--yacc", "-vo", "out.c", "g.y"}, 0, "", {"g.y", "out.c", "out.output"}},
        {{"--yacc", "--yacc", "g.y"}, 0, "", {"g.y", "y.tab.c"}},
        {{"--direct", "-d", "g.y", "--yacc"}, 0, "", {"g.y", "y.tab.c", "y.tab.h"}},
        // The mode decides how the letters before --yacc read, too.
        {{"--yacc", "-V"}, 0, "", {"g.y"}, version},
        {{"-dV", "g.y", "--yacc"}, 0, "", {"g.y"}, version},
        {{"--yacc", "-D", "g.y"}, 1, "murla: illegal option:  -D\n" + usage, {"g.tbc", "g.y"}},
        {{"-vY", "--yacc", "g.y"}, 1, "murla: illegal option:  -vY\n" + usage, {"g.tbc", "g.y"}},
        {{"--yacc", "-B", "x", "g.y"}, 1, "murla: illegal option:  -B\n" + usage, {"g.tbc", "g.y"}},
        {{"--yacc", "g.y", "-o"}, 1, "murla: option requires an argument -- 'o'\n" + usage,
         {"g.tbc", "g.y"}},
        {{"--yacc"}, 1, "murla: grammar file not specified\n" + usage, {"g.tbc", "g.y"}},
    });
}

TEST(DriverCommandLine, ErrorsStopTheRunBeforeAnyFileIsOpened) {
    const std::string missing = "murla: grammar file not specified\n" + usage;
    const Names untouched = {"g.tbc", "g.y"};
    run_cases({
        {{}, 1, missing, untouched},
        {{"-dv"}, 1, missing, untouched},
        // After "--", "-v" is the grammar file's name.
        {{"--", "-v"}, 2, "murla: -v: No such file or directory\n", untouched},
        {{"--"}, 1, missing, untouched},
        // The repeat warning comes before the missing-file check.
        {{"-dd", "-"}, 1, repeated + missing, untouched},
        {{"-dx", "g.y"}, 1, "murla: illegal option:  -dx\n" + usage, untouched},
        {{"g.y", "-q"}, 1, "murla: illegal option:  -q\n" + usage, untouched},
        {{"--yac", "g.y"}, 1, "murla: illegal option:  --yac\n" + usage, untouched},
        // An illegal letter stops the scan, so no repeat warning is given.
        {{"-dd", "-vQy", "g.y"}, 1, "murla: illegal option:  -vQy\n" + usage, untouched},
        {{"-d", "-", "-q"}, 1, "murla: illegal option:  -q\n" + usage, untouched},
        // An option without its argument, in the case it was typed.
        {{"g.y", "-b"}, 1, "murla: option requires an argument -- 'b'\n" + usage, untouched},
        {{"-dB"}, 1, "murla: option requires an argument -- 'B'\n" + usage, untouched},
        {{"-dd", "g.y", "-p"}, 1, "murla: option requires an argument -- 'p'\n" + usage,
         untouched},
    });
}

// A grammar whose name starts with '-' is read after "--"; the one left
// over after "--" is an extra argument.
TEST(DriverCommandLine, AfterTheEndOfTheOptionsEveryArgumentIsAName) {
    TempDir dir;
    dir.write("-g.y", valid_grammar);
    auto result = run_murla(dir.path(), {"-d", "--", "-g.y", "-v"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, extra);
    EXPECT_EQ(dir.files(), (Names{"-g.tbc", "-g.tbh", "-g.y"}));
}

TEST(DriverCommandLine, LongIllegalOptionIsCutToTheMessageBuffer) {
    TempDir dir;
    const std::string option = "-" + std::string(300, 'x');
    auto result = run_murla(dir.path(), {option, "g.y"});
    EXPECT_EQ(result.exit_code, 1);
    // 199 characters of message fit in the 200-byte buffer.
    std::string message = ("illegal option:  " + option).substr(0, 199);
    EXPECT_EQ(result.err, "murla: " + message + "\n" + usage);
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
    EXPECT_EQ(help.out.rfind(usage + "\n", 0), 0u) << help.out;
    for (const char *option : {"\n  -b prefix ", "\n  -d ", "\n  -e ", "\n  -l ", "\n  -o file ",
                               "\n  -p prefix ", "\n  -t ", "\n  -v ", "\n  -y ", "\n  -V ",
                               "\n  --yacc ", "\n  --help ", "\n  --version "})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    auto version = run_murla(dir.path(), {"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, "murla " MURLA_VERSION "\n");
    EXPECT_TRUE(std::regex_match(version.out, std::regex("murla [0-9]+\\.[0-9]+\\.[0-9]+\n")));
    EXPECT_EQ(dir.files(), Names{});

    run_cases({
        {{"--help", "g.y"}, 1, "murla: illegal option:  --help\n" + usage, {"g.tbc", "g.y"}},
        {{"-d", "--version"}, 1, "murla: illegal option:  --version\n" + usage, {"g.tbc", "g.y"}},
        {{"-help"}, 1, "murla: illegal option:  -help\n" + usage, {"g.tbc", "g.y"}},
        {{"g.y", "--help"}, 1, "murla: illegal option:  --help\n" + usage, {"g.tbc", "g.y"}},
    });
}

TEST(DriverCommandLine, HelpThatCannotBeWrittenEndsWithCodeTwo) {
    TempDir dir;
    for (const char *args : {" --help", " --yacc -V"}) {
        auto result = test_support::run_shell(dir.path(), std::string(MURLA_EXE) + args + " >/dev/full");
        EXPECT_EQ(result.exit_code, 2) << args;
        EXPECT_EQ(result.err, "murla: standard output: No space left on device\n") << args;
    }
}

// Run under the POSIX command's name, through a link or as a copy, murla
// is in POSIX mode: POSIX names, letters in one case, -V, and the grammar read only
// as named, while outside POSIX mode a bare name is searched for.
TEST(DriverCommandLine, PosixModeFromTheProgramName) {
    namespace fs = std::filesystem;
    TempDir programs, elsewhere;
    const std::string linked = programs.file(posix_command_name);
    const std::string copied = programs.file(std::string("copy/") + posix_command_name);
    fs::create_symlink(MURLA_EXE, linked);
    fs::create_directories(programs.file("copy"));
    fs::copy_file(MURLA_EXE, copied);
    elsewhere.write("far.y", valid_grammar);
    const test_support::Env env{{{"VEZUZERO", test_support::skeleton_dir() + ";" + elsewhere.path()}}, {}};
    for (const std::string &program : {linked, copied}) {
        SCOPED_TRACE(program);
        const auto run = [&](const TempDir &dir, const Names &args) {
            return test_support::run_program(dir.path(), program, args, env);
        };
        TempDir dir;
        dir.write("g.y", valid_grammar);
        auto written = run(dir, {"-dv", "g.y"});
        EXPECT_EQ(written.exit_code, 0) << written.err;
        EXPECT_EQ(dir.files(), (Names{"g.y", "y.output", "y.tab.c", "y.tab.h"}));

        auto version = run(dir, {"-V"});
        EXPECT_EQ(version.exit_code, 0);
        EXPECT_EQ(version.out, "murla " MURLA_VERSION "\n");

        auto upper = run(dir, {"-Dv", "g.y"});
        EXPECT_EQ(upper.exit_code, 1);
        EXPECT_EQ(upper.err, "murla: illegal option:  -Dv\n" + usage);

        auto far = run(dir, {"far.y"});
        EXPECT_EQ(far.exit_code, 2);
        EXPECT_EQ(far.err, "murla: far.y: No such file or directory\n");
    }
    TempDir dir;
    auto as_murla = run_murla(dir.path(), {"far.y"}, env);
    EXPECT_EQ(as_murla.exit_code, 0) << as_murla.err;
    EXPECT_EQ(dir.files(), (Names{"far.tbc"}));
    auto with_option = run_murla(dir.path(), {"--yacc", "far.y"}, env);
    EXPECT_EQ(with_option.exit_code, 2);
    EXPECT_EQ(with_option.err, "murla: far.y: No such file or directory\n");
}

// An output named as the grammar file (also through another path, or a
// link) stops the run before anything is written: the grammar and the
// other files stay as they were.  Where the name is one the run would not
// write (the listing without -v), nothing stops it.
TEST(DriverCommandLine, OutputOverTheGrammarFileIsRefused) {
    struct Case {
        Names args;
        std::string grammar;  // the file holding the grammar
        std::string output;   // the output named as it, or empty
    };
    const std::vector<Case> cases = {
        {{"-o", "g.y", "g.y"}, "g.y", "g.y"},
        {{"g.y", "-o./g.y"}, "g.y", "./g.y"},
        {{"-o", "link.y", "g.y"}, "g.y", "link.y"},
        {{"-d", "-o", "g.c", "g.h"}, "g.h", "g.h"},
        {{"-v", "-o", "g.c", "g.output"}, "g.output", "g.output"},
        {{"-b", "p", "p.tab.c"}, "p.tab.c", "p.tab.c"},
        {{"--yacc", "y.tab.c"}, "y.tab.c", "y.tab.c"},
        {{"-o", "g.c", "g.output"}, "g.output", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(describe(c.args));
        TempDir dir;
        dir.write(c.grammar, valid_grammar);
        std::filesystem::create_symlink(c.grammar, dir.file("link.y"));
        auto result = run_murla(dir.path(), c.args);
        EXPECT_EQ(dir.read(c.grammar), valid_grammar);
        if (c.output.empty()) {
            EXPECT_EQ(result.exit_code, 0) << result.err;
            continue;
        }
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.err, "murla: " + c.output + ": the output would overwrite the grammar file " +
                                  c.grammar + "\n" + usage);
        Names left = {c.grammar, "link.y"};
        std::sort(left.begin(), left.end());
        EXPECT_EQ(dir.files(), left);
    }
}

// -p takes a C name only: anything else would not compile.
TEST(DriverCommandLine, SymbolPrefixMustBeACName) {
    run_cases({
        {{"-p", "1x", "g.y"}, 1, "murla: -p 1x: the prefix is not a C name\n" + usage, {"g.tbc", "g.y"}},
        {{"-pa-b", "g.y"}, 1, "murla: -p a-b: the prefix is not a C name\n" + usage, {"g.tbc", "g.y"}},
        {{"-p", "", "g.y"}, 1, "murla: -p : the prefix is not a C name\n" + usage, {"g.tbc", "g.y"}},
        {{"-p", "_p2", "g.y"}, 0, "", {"g.tbc", "g.y"}},
    });
}
