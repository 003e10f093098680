// A full disk and exhausted memory, end to end: murla runs in a shell that
// limits the size of every file it writes (ulimit -f, with SIGXFSZ
// ignored, so a write past the limit fails as on a full disk) or its
// address space (ulimit -v).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/big_grammar_text.h"
#include "support/cli_run.h"

using test_support::Env;
using test_support::RunResult;
using test_support::TempDir;

namespace {

using Names = std::vector<std::string>;

const char *const earlier_parser = "earlier parser\n";

std::string example(const std::string &path) {
    return test_support::read_file(std::string(MURLA_SOURCE_DIR) + "/examples/" + path);
}

// Runs `limit_command` (a ulimit) and then murla with `args` in `dir`, in
// bash.  Standard error goes through a pipe, which no file-size limit
// cuts, so that the message survives a limit of 0.
RunResult run_limited(const TempDir &dir, const std::string &limit_command, const Names &args) {
    std::string command = "trap '' XFSZ; (" + limit_command + "; exec '" MURLA_EXE "'";
    for (const std::string &arg : args) command += " " + arg;
    command += ") 2>&1 | cat; exit ${PIPESTATUS[0]}";
    const Env env{{{"VEZUZERO", test_support::skeleton_dir()}}, {}};
    return test_support::run_program(dir.path(), "/bin/bash", {"-c", command}, env);
}

struct Outputs {
    Names names;                 // every file of the directory, sorted
    std::vector<std::string> texts;
};

Outputs outputs_of(const TempDir &dir) {
    Outputs outputs{dir.files(), {}};
    for (const std::string &name : outputs.names) outputs.texts.push_back(dir.read(name));
    return outputs;
}

// murla -dv on `grammar` under file-size limits of `blocks` KiB each, the
// largest last: every run either succeeds with the outputs of an unlimited
// run, or fails with code 2 and "murla: <file>: File too large", leaving
// the earlier parser and the grammar alone.  The largest limit must be
// enough.  Returns the files named by the failures.
std::set<std::string> expect_complete_or_failed(const std::string &grammar_name,
                                                const std::string &grammar,
                                                const std::vector<int> &blocks) {
    const std::string base = grammar_name.substr(0, grammar_name.size() - 2);
    TempDir reference;
    reference.write(grammar_name, grammar);
    const RunResult unlimited = test_support::run_murla(reference.path(), {"-dv", grammar_name});
    EXPECT_EQ(unlimited.exit_code, 0) << unlimited.err;
    const Outputs complete = outputs_of(reference);

    std::set<std::string> failed_files;
    bool last_succeeded = false;
    for (int limit : blocks) {
        SCOPED_TRACE("ulimit -f " + std::to_string(limit));
        TempDir dir;
        dir.write(grammar_name, grammar);
        dir.write(base + ".tbc", earlier_parser);
        const RunResult run = run_limited(dir, "ulimit -f " + std::to_string(limit),
                                          {"-dv", grammar_name});
        last_succeeded = run.exit_code == 0;
        if (run.exit_code == 0) {
            EXPECT_EQ(run.out, unlimited.err);
            const Outputs got = outputs_of(dir);
            EXPECT_EQ(got.names, complete.names);
            EXPECT_TRUE(got.texts == complete.texts);
            continue;
        }
        EXPECT_EQ(run.exit_code, 2) << run.out;
        const std::string prefix = "murla: ", suffix = ": File too large\n";
        if (!run.out.starts_with(prefix) || !run.out.ends_with(suffix)) {
            ADD_FAILURE() << "not a write failure: " << run.out;
            continue;
        }
        failed_files.insert(
            run.out.substr(prefix.size(), run.out.size() - prefix.size() - suffix.size()));
        EXPECT_EQ(dir.files(), (Names{base + ".tbc", grammar_name}));
        EXPECT_EQ(dir.read(base + ".tbc"), earlier_parser);
    }
    EXPECT_TRUE(last_succeeded);
    return failed_files;
}

// A grammar whose look-ahead sets take tens of megabytes: 6000 tokens, each
// the start of a rule with a nonterminal after it.
std::string memory_hungry_grammar() {
    const int tokens = 6000;
    std::string text = "%token";
    for (int i = 0; i < tokens; ++i) text += " T" + std::to_string(i);
    text += "\n%%\ns :";
    for (int i = 0; i < tokens; ++i)
        text += (i ? " | T" : " T") + std::to_string(i) + " e T" + std::to_string(i);
    text += " ;\ne :";
    for (int i = 0; i < tokens; i += 7) text += " T" + std::to_string(i) + " |";
    return text + " ;\n";
}

bool built_with_address_sanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// murla on big.y under "ulimit -v <kib>", beside an earlier big.tbc: the
// run must end with code 1 and leave big.tbc as it was and big.y, and
// nothing else.  Returns what it wrote.
std::string run_out_of_memory(const std::string &grammar, int kib) {
    TempDir dir;
    dir.write("big.y", grammar);
    dir.write("big.tbc", earlier_parser);
    const RunResult run = run_limited(dir, "ulimit -v " + std::to_string(kib), {"big.y"});
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_EQ(dir.files(), (Names{"big.tbc", "big.y"}));
    EXPECT_EQ(dir.read("big.tbc"), earlier_parser);
    return run.out;
}

}  // namespace

// The calculator's outputs are 36 bytes (.tbh), about 5 KiB (.out) and
// 24 KiB (the parser file): the limits cut each of them, and the last ones
// none.  No temporary file is written on the way.
TEST(DriverExhaustion, FileSizeLimitsEndTheRunOrLeaveCompleteOutputs) {
    const std::set<std::string> failed = expect_complete_or_failed(
        "calc.y", example("calc/calc.y"), {0, 1, 2, 4, 5, 8, 16, 23, 24, 64});
    EXPECT_EQ(failed, (std::set<std::string>{"calc.out", "calc.tbc", "calc.tbh"}));
}

// The semantic parser writes .sth and .gdc as well.
TEST(DriverExhaustion, FileSizeLimitsInTheSemanticMode) {
    const std::set<std::string> failed = expect_complete_or_failed(
        "bytes.y", example("semantic/bytes.y"), {0, 1, 2, 8, 22, 23, 64});
    EXPECT_EQ(failed, (std::set<std::string>{"bytes.out", "bytes.tbc", "bytes.tbh"}));
}

// The same semantic grammar with a long comment in its %{ %} block, which
// goes to the .sth file (about 15 KiB), and one in its guard, which goes to
// the .gdc file (about 9 KiB): the limits between cut those two as well.
// The files are checked in a fixed order at the end, .gdc before .sth, so
// the .sth file is named where it alone is cut.
TEST(DriverExhaustion, FileSizeLimitsCutTheSemanticParsersOwnFiles) {
    std::string grammar = example("semantic/bytes.y");
    const std::string prologue = "%{\n", guard = "%guard yyerror = $1 > 255";
    ASSERT_NE(grammar.find(prologue), std::string::npos);
    grammar.insert(grammar.find(prologue) + prologue.size(), "/* " + std::string(15000, 'p') + " */\n");
    ASSERT_NE(grammar.find(guard), std::string::npos);
    grammar.insert(grammar.find(guard) + guard.size(), " /* " + std::string(9000, 'g') + " */");
    const std::set<std::string> failed =
        expect_complete_or_failed("big.y", grammar, {4, 12, 20, 48});
    EXPECT_EQ(failed, (std::set<std::string>{"big.gdc", "big.sth", "big.tbc"}));
}

// Address-space limits that stop the run in different phases: each ends
// with "storage limit exceeded" and code 1 and touches no output.  The smallest limit still lets murla start (it needs
// about 6 MiB); the grammar needs more than 40 MiB.
TEST(DriverExhaustion, ExhaustedMemoryEndsTheRunWithCodeOne) {
    if (built_with_address_sanitizer())
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space at start, "
                        "so no ulimit -v leaves it room to run";
    const std::string grammar = memory_hungry_grammar();
    for (int kib : {12000, 20000, 30000}) {
        SCOPED_TRACE("ulimit -v " + std::to_string(kib));
        const std::string out = run_out_of_memory(grammar, kib);
        // The conflict count comes first when the report was made already.
        const std::string message = "storage limit exceeded\n";
        EXPECT_TRUE(out == message || out == "big.y contains 858 shift/reduce conflicts.\n" + message)
            << out;
    }
}

// The same past the 16-bit counts: about 65600 states and 98400 items,
// which an unlimited run builds in about 50 MiB.
TEST(DriverExhaustion, ExhaustedMemoryOnAGrammarPastSixteenBitCounts) {
    if (built_with_address_sanitizer())
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space at start, "
                        "so no ulimit -v leaves it room to run";
    const std::string grammar = test_support::many_states_grammar("", 16400);
    for (int kib : {12000, 25000, 40000}) {
        SCOPED_TRACE("ulimit -v " + std::to_string(kib));
        EXPECT_EQ(run_out_of_memory(grammar, kib), "storage limit exceeded\n");
    }
    // With room enough the same run succeeds, so the limits above are what
    // stopped it.
    TempDir dir;
    dir.write("big.y", grammar);
    EXPECT_EQ(run_limited(dir, "ulimit -v 400000", {"big.y"}).exit_code, 0);
}
