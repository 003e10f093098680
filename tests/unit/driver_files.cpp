// How a run ends once its files are open: the semantic-parser switch, the
// parser file, and the cleanup of every ending.  Each run happens in a
// death-test child, since finish and internal_error end the process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "driver/diagnostics.h"
#include "driver/files.h"
#include "driver/options.h"
#include "support/cli_run.h"

using test_support::read_file;
using test_support::TempDir;
using testing::ExitedWithCode;

namespace {

using Names = std::vector<std::string>;

const char *const earlier_parser = "earlier parser\n";

// In the child: opens the files of a run on g.y in `dir`, as the start of a
// run does.
void start_run(const TempDir &dir, bool verbose = false) {
    if (chdir(dir.path().c_str()) != 0) std::_Exit(99);
    setenv("VEZUZERO", test_support::skeleton_dir().c_str(), 1);
    grammar_file_name = "g.y";
    verbose_flag = verbose ? 1 : 0;
    open_files();
}

std::string read_stream(FILE *stream) {
    std::string text;
    for (int c; (c = std::getc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
}

// Ends the run in the child the way main does for a RunEnd.
template <typename F>
void end_as_main_does(F body) {
    try {
        body();
    } catch (const RunEnd &end) {
        finish(end.code);
    }
}

int temporaries_in(const TempDir &dir) {
    int count = 0;
    for (const auto &name : dir.files()) {
        auto prefix = name.substr(0, 2);
        if (prefix == "ac" || prefix == "at" || prefix == "ta") ++count;
    }
    return count;
}

class DriverFinish : public testing::Test {
protected:
    void SetUp() override {
        dir.write("g.y", "%token NUM\n%%\nline : NUM ;\n");
        dir.write("g.tbc", earlier_parser);
    }
    TempDir dir;
};

}  // namespace

TEST_F(DriverFinish, SuccessCopiesTheTableStreamToTheParserFile) {
    EXPECT_EXIT(
        {
            start_run(dir);
            std::fputs("#define NUM 258\n", table_output);
            finish(0);
        },
        ExitedWithCode(0), "^$");
    EXPECT_EQ(dir.read("g.tbc"), "#define NUM 258\n");
    EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
}

// The .sth file starts with the attribute text written before the switch;
// a second switch must not reopen (and so empty) it.
TEST_F(DriverFinish, SemanticParserSwitchKeepsTheAttributeText) {
    const std::string semantic_skeleton = read_file(std::string(MURLA_SKELETONS) + "/murla.hai");
    EXPECT_EXIT(
        {
            start_run(dir);
            std::fputs("before\n", attrs_output);
            switch_to_semantic_parser();
            std::fputs("after\n", attrs_output);
            switch_to_semantic_parser();
            std::fputs("again\n", attrs_output);
            std::fputs("guard\n", guard_output);
            finish(read_stream(skeleton_input) == semantic_skeleton ? 0 : 9);
        },
        ExitedWithCode(0), "^$");
    EXPECT_EQ(dir.read("g.sth"), "before\nafter\nagain\n");
    EXPECT_EQ(dir.read("g.gdc"), "guard\n");
    EXPECT_EQ(dir.files(), (Names{"g.gdc", "g.sth", "g.tbc", "g.y"}));
}

TEST_F(DriverFinish, FatalErrorDeletesTheTemporariesAndKeepsTheEarlierParser) {
    EXPECT_EXIT(end_as_main_does([&] {
                    start_run(dir, true);
                    std::fputs("tables\n", table_output);
                    std::fputs("listing\n", report_output);
                    line_number = 3;
                    fatal_error("syntax error");
                }),
                ExitedWithCode(1), "^\"g.y\", line 3: syntax error\n$");
    EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
    // The listing opened so far stays, with what was written to it.
    EXPECT_EQ(dir.read("g.out"), "listing\n");
    EXPECT_EQ(dir.files(), (Names{"g.out", "g.tbc", "g.y"}));
}

// /dev/full accepts the open and fails every write.
TEST_F(DriverFinish, ParserFileThatCannotBeWrittenEndsWithCodeTwo) {
    EXPECT_EXIT(
        {
            start_run(dir);
            std::fputs("tables\n", table_output);
            release(parser_file_name);
            parser_file_name = join_name("/dev/full", 9, "");
            finish(0);
        },
        ExitedWithCode(2), "^murla: /dev/full: No space left on device\n$");
    EXPECT_EQ(temporaries_in(dir), 0);
}

TEST_F(DriverFinish, InternalErrorEndsAtOnceAndLeavesTheTemporaries) {
    EXPECT_EXIT(
        {
            start_run(dir);
            internal_error("map_goto");
        },
        ExitedWithCode(3), "^internal error, map_goto\nAbnormal program termination\n$");
    EXPECT_EQ(temporaries_in(dir), 3);
    EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
}
