// How a run ends once its files are open: the semantic-parser switch, the
// parser file, and the cleanup of every ending.  Each run happens
// in-process; only the internal error, which ends the process, needs a
// death-test child.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/files.h"
#include "driver/options.h"
#include "support/cli_run.h"
#include "support/diagnostics.h"

using test_support::read_file;
using test_support::Scene;
using test_support::TempDir;
using testing::ExitedWithCode;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

using Names = std::vector<std::string>;

const char *const earlier_parser = "earlier parser\n";

Options options_for_g(bool verbose = false) {
    Options options;
    options.grammar_file_name = "g.y";
    options.verbose_flag = verbose;
    return options;
}

std::string read_stream(FILE *stream) {
    std::string text;
    for (int c; (c = std::getc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
}

int temporaries_in(const TempDir &dir) {
    int count = 0;
    for (const auto &name : dir.files()) {
        auto prefix = name.substr(0, 2);
        if (prefix == "ac" || prefix == "at" || prefix == "ta") ++count;
    }
    return count;
}

// A run on g.y in a scratch directory that holds an earlier g.tbc; the
// search finds the skeletons through VEZUZERO.
class DriverFinish : public testing::Test {
protected:
    void SetUp() override {
        dir.write("g.y", "%token NUM\n%%\nline : NUM ;\n");
        dir.write("g.tbc", earlier_parser);
    }
    TempDir dir;
    Scene scene{dir.path(), {{"VEZUZERO", test_support::skeleton_dir().c_str()}}};
};

}  // namespace

TEST_F(DriverFinish, SuccessCopiesTheTableStreamToTheParserFile) {
    DriverFiles files;
    files.open(options_for_g());
    EXPECT_EQ(temporaries_in(dir), 3);
    std::fputs("#define NUM 258\n", files.table_output);
    CaptureStderr();
    EXPECT_EQ(files.finish(0), 0);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(dir.read("g.tbc"), "#define NUM 258\n");
    EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
}

// The .sth file starts with the attribute text written before the switch;
// a second switch must not reopen (and so empty) it.
TEST_F(DriverFinish, SemanticParserSwitchKeepsTheAttributeText) {
    const std::string semantic_skeleton = read_file(std::string(MURLA_SKELETONS) + "/murla.hai");
    DriverFiles files;
    files.open(options_for_g());
    std::fputs("before\n", files.attrs_output);
    files.switch_to_semantic_parser();
    std::fputs("after\n", files.attrs_output);
    files.switch_to_semantic_parser();
    std::fputs("again\n", files.attrs_output);
    std::fputs("guard\n", files.guard_output);
    EXPECT_EQ(read_stream(files.skeleton_input), semantic_skeleton);
    EXPECT_EQ(files.finish(0), 0);
    EXPECT_EQ(dir.read("g.sth"), "before\nafter\nagain\n");
    EXPECT_EQ(dir.read("g.gdc"), "guard\n");
    EXPECT_EQ(dir.files(), (Names{"g.gdc", "g.sth", "g.tbc", "g.y"}));
}

TEST_F(DriverFinish, FatalErrorDeletesTheTemporariesAndKeepsTheEarlierParser) {
    DriverFiles files;
    files.open(options_for_g(true));
    std::fputs("tables\n", files.table_output);
    std::fputs("listing\n", files.report_output);
    CaptureStderr();
    int code = 0;
    try {
        fatal_error({"g.y", 3}, "syntax error");
    } catch (const RunEnd &end) {
        code = files.finish(end.code);
    }
    EXPECT_EQ(GetCapturedStderr(), "\"g.y\", line 3: syntax error\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
    // The listing opened so far stays, with what was written to it.
    EXPECT_EQ(dir.read("g.out"), "listing\n");
    EXPECT_EQ(dir.files(), (Names{"g.out", "g.tbc", "g.y"}));
}

// /dev/full accepts the open and fails every write.
TEST_F(DriverFinish, ParserFileThatCannotBeWrittenEndsWithCodeTwo) {
    DriverFiles files;
    files.open(options_for_g());
    std::fputs("tables\n", files.table_output);
    files.parser_file_name = "/dev/full";
    CaptureStderr();
    EXPECT_EQ(files.finish(0), 2);
    EXPECT_EQ(GetCapturedStderr(), "murla: /dev/full: No space left on device\n");
    EXPECT_EQ(temporaries_in(dir), 0);
}

// Without finish (the memory stop of the rules section) the files close as
// the object goes, and nothing is deleted.
TEST_F(DriverFinish, WithoutFinishTheTemporariesStay) {
    {
        DriverFiles files;
        files.open(options_for_g());
        std::fputs("tables\n", files.table_output);
    }
    EXPECT_EQ(temporaries_in(dir), 3);
    EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
}

TEST_F(DriverFinish, InternalErrorEndsAtOnceAndLeavesTheTemporaries) {
    EXPECT_EXIT(
        {
            DriverFiles files;
            files.open(options_for_g());
            internal_error("map_goto");
        },
        ExitedWithCode(3), "^internal error, map_goto\nAbnormal program termination\n$");
    EXPECT_EQ(temporaries_in(dir), 3);
    EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
}
