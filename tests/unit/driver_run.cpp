// Several runs in one process, through run(): each must behave exactly as
// a separate process of the built murla does on the same command line, in
// its exit code, its standard output and error and every file it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/run.h"
#include "support/cli_run.h"

using test_support::RunResult;
using test_support::Scene;
using test_support::TempDir;

namespace {

using Names = std::vector<std::string>;

// Precedence settles '+' and '<'; '*' has none, so conflicts stay.
const char *const expression_grammar =
    "%token NUM\n%left '+'\n%nonassoc '<'\n%%\n"
    "e : e '+' e | e '<' e | e '*' e | NUM ;\n"
    "%%\nint main(void) { return 0; }\n";

// An error found once every file is open.
const char *const broken_grammar = "%token A\n%%\na : A //x\n;\n";

struct Step {
    std::string grammar_name;  // written into the run's directory ...
    std::string grammar_text;  // ... with this text, unless empty
    Names args;                // after the program name
};

// The directory of one run holds its grammar and an earlier g.tbc.
void prepare(const TempDir &dir, const Step &step) {
    if (!step.grammar_text.empty()) dir.write(step.grammar_name, step.grammar_text);
    dir.write("g.tbc", "earlier parser\n");
}

RunResult run_in_process(const TempDir &dir, const Names &args) {
    std::vector<std::string> words = {"murla"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    Scene scene(dir.path(), {{"VEZUZERO", test_support::skeleton_dir().c_str()}});
    RunResult result;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result.exit_code = run(static_cast<int>(words.size()), argv.data());
    result.err = testing::internal::GetCapturedStderr();
    result.out = testing::internal::GetCapturedStdout();
    return result;
}

std::string describe(const Step &step) {
    std::string text = "murla";
    for (const auto &arg : step.args) text += " " + arg;
    return text;
}

// Runs the steps one after another in this process, each in a fresh
// directory, and compares every step with a process of its own.
void expect_same_as_processes(const std::vector<Step> &steps) {
    for (const Step &step : steps) {
        SCOPED_TRACE(describe(step));
        TempDir in_process, own_process;
        prepare(in_process, step);
        prepare(own_process, step);
        const RunResult got = run_in_process(in_process, step.args);
        const RunResult want = test_support::run_murla(own_process.path(), step.args);
        EXPECT_EQ(got.exit_code, want.exit_code);
        EXPECT_EQ(got.out, want.out);
        EXPECT_EQ(got.err, want.err);
        const Names files = own_process.files();
        EXPECT_EQ(in_process.files(), files);
        for (const std::string &name : files)
            EXPECT_EQ(in_process.read(name), own_process.read(name)) << name;
    }
}

std::string example(const std::string &path) {
    return test_support::read_file(std::string(MURLA_SOURCE_DIR) + "/examples/" + path);
}

}  // namespace

// Errors first and in between; options that a run sets must not carry
// over to the next; the semantic-parser switch happens in every run that
// asks for it.
TEST(DriverRun, RunsInOneProcessBehaveLikeSeparateProcesses) {
    const std::string semantic = example("semantic/bytes.y");
    const std::string calculator = example("calc/calc.y");
    expect_same_as_processes({
        {"g.y", broken_grammar, {"-dv", "g.y"}},
        {"g.y", expression_grammar, {"-dv", "g.y"}},
        {"g.y", semantic, {"-y", "-d", "g.y"}},
        {"g.y", expression_grammar, {"g.y"}},
        {"g.y", calculator, {"-dx", "g.y"}},
        {"g.y", semantic, {"g.y", "extra"}},
        {"g.y", calculator, {"-v", "g.y"}},
        {"g.y", "", {"missing.y"}},
        {"g.y", calculator, {}},
        {"g.y", calculator, {"--version"}},
        {"g.y", calculator, {"-d", "-d", "g.y"}},
        {"g.y", calculator, {"--yacc", "-dv", "g.y"}},
        {"g.y", semantic, {"-b", "p", "g.y", "-d"}},
        {"g.y", calculator, {"-V", "--yacc"}},
        {"g.y", calculator, {"-o", "out.c", "-dv", "g.y"}},
        {"g.y", calculator, {"g.y", "-b"}},
        {"g.y", calculator, {"-v", "g.y"}},
    });
}
