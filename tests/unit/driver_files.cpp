// How a run ends once its files are open: the semantic-parser switch, the
// parser file, and the cleanup of every ending.  Each run happens
// in-process; only the internal error, which ends the process, needs a
// death-test child.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "driver/files.h"
#include "driver/options.h"
#include "support/cli_run.h"
#include "support/diagnostics.h"
#include "support/line_directive.h"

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

// While it lives, no file may grow past `bytes`: a write beyond fails with
// EFBIG ("File too large"), as on a full disk, instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : old_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &old_limit_);
        rlimit limit = old_limit_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    void (*old_handler_)(int);
    rlimit old_limit_;
};

// A stream that takes more text than the limit allows ends the run with
// code 2 and its file's name: a temporary (before it is read back, or at
// the end), the listing or the graph (as it is closed) or the parser file (as the
// table stream is copied to it).  The earlier parser stays, and neither
// the temporaries nor the listing and graph of the failed run do.
TEST_F(DriverFinish, FailedWritesEndTheRunWithCodeTwo) {
    struct Case {
        std::string failing;      // the start of the name in the report
        FILE *RunFiles::*stream;  // written past the limit; null: the parser file
    };
    const std::vector<Case> cases = {
        {"ac", &RunFiles::action_output}, {"at", &RunFiles::attrs_output},
        {"ta", &RunFiles::table_output},  {"g.out", &RunFiles::report_output},
        {"g.dot", &RunFiles::graph_output}, {"g.tbc", nullptr},
    };
    const rlim_t limit = 4096;
    const std::string text(3 * limit, 'x');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failing);
        DriverFiles files;
        Options options = options_for_g(true);
        options.graph_flag = true;
        files.open(options);
        std::fputs("listing\n", files.report_output);
        std::fputs("digraph automaton {\n}\n", files.graph_output);
        if (!c.stream) {
            std::fputs(text.c_str(), files.table_output);
            std::fflush(files.table_output);
        }
        CaptureStderr();
        int code;
        {
            FileSizeLimit file_size_limit(limit);
            if (c.stream) std::fputs(text.c_str(), files.*c.stream);
            code = files.finish(0);
        }
        const std::string err = GetCapturedStderr();
        EXPECT_EQ(code, 2);
        EXPECT_EQ(err.rfind("murla: " + c.failing, 0), 0u) << err;
        EXPECT_TRUE(err.ends_with(": File too large\n")) << err;
        EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
        EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
    }
}

// A #line back to the file itself counts the lines written so far by
// reading the stream back.  A write that failed before (here while a limit
// was in force, as on a disk that was full for a moment) stays flagged
// through that, and ends the run when the stream is checked.
TEST_F(DriverFinish, FailedWritesStayFlaggedThroughLineCounting) {
    struct Case {
        std::string failing;
        FILE *RunFiles::*stream;
    };
    const std::vector<Case> cases = {{"g.gdc", &RunFiles::guard_output},
                                     {"ta", &RunFiles::table_output}};
    const rlim_t limit = 4096;
    const std::string text(3 * limit, 'x');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failing);
        DriverFiles files;
        files.open(options_for_g());
        files.switch_to_semantic_parser();
        {
            FileSizeLimit file_size_limit(limit);
            std::fputs(text.c_str(), files.*c.stream);
            std::fflush(files.*c.stream);
        }
        write_line_directive_back(files.*c.stream, "g.gdc");
        CaptureStderr();
        const int code = files.finish(0);
        const std::string err = GetCapturedStderr();
        EXPECT_EQ(code, 2);
        EXPECT_EQ(err.rfind("murla: " + c.failing, 0), 0u) << err;
        EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
        EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
    }
}

// The parser file is a new file, made under another name and renamed: it
// has the permissions of a plain create, whatever the earlier one had.
TEST_F(DriverFinish, ParserFileGetsThePermissionsOfAPlainCreate) {
    chmod("g.tbc", 0600);
    const mode_t old_mask = umask(027);
    DriverFiles files;
    files.open(options_for_g());
    std::fputs("tables\n", files.table_output);
    const int code = files.finish(0);
    umask(old_mask);
    EXPECT_EQ(code, 0);
    struct stat info;
    ASSERT_EQ(stat("g.tbc", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.read("g.tbc"), "tables\n");
    EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
}

// A parser file that cannot be made ends the run with code 2 and its name.
TEST_F(DriverFinish, ParserFileThatCannotBeCreatedEndsWithCodeTwo) {
    DriverFiles files;
    files.open(options_for_g());
    std::fputs("tables\n", files.table_output);
    files.parser_file_name = "missing/g.tbc";
    CaptureStderr();
    EXPECT_EQ(files.finish(0), 2);
    EXPECT_EQ(GetCapturedStderr(), "murla: missing/g.tbc: No such file or directory\n");
    EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
}

// Without finish the files close as the object goes, and nothing is
// deleted.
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
