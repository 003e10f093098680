// How a run ends once its files are open: the semantic-parser files, the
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
#include "support/output_text.h"

using test_support::read_file;
using test_support::Scene;
using test_support::TempDir;
using testing::ExitedWithCode;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

using Names = std::vector<std::string>;

const char *const earlier_parser = "earlier parser\n";

Options options_for_g(bool verbose = false, bool defines = false) {
    Options options;
    options.grammar_file_name = "g.y";
    options.verbose_flag = verbose;
    options.defines_flag = defines;
    return options;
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

// Semantic-parser texts for the .sth and .gdc files.
struct SemanticTexts {
    OutputText attrs{"g.sth"};
    OutputText guards{"g.gdc"};
    SemanticTexts(const std::string &attrs_text, const std::string &guards_text) {
        attrs.write(attrs_text);
        guards.write(guards_text);
    }
};

}  // namespace

// The grammar and the skeleton are read as the run starts; the parser
// text is kept in memory, and no other file is made until the end.
TEST_F(DriverFinish, SuccessWritesTheParserTextToTheParserFile) {
    DriverFiles files;
    files.open(options_for_g());
    EXPECT_EQ(files.take_grammar_text(), "%token NUM\n%%\nline : NUM ;\n");
    EXPECT_EQ(files.skeleton_text(), read_file(std::string(MURLA_SKELETONS) + "/murla.sim"));
    EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
    files.parser_text().write("#define NUM 258\n");
    CaptureStderr();
    EXPECT_EQ(files.finish(0), 0);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(dir.read("g.tbc"), "#define NUM 258\n");
    EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
}

TEST_F(DriverFinish, SemanticParserReadsItsSkeletonAndWritesItsFiles) {
    DriverFiles files;
    files.open(options_for_g());
    SemanticTexts texts("attributes\n", "guard\n");
    files.use_semantic_parser(texts.attrs, texts.guards);
    EXPECT_EQ(files.skeleton_text(), read_file(std::string(MURLA_SKELETONS) + "/murla.hai"));
    EXPECT_EQ(files.finish(0), 0);
    EXPECT_EQ(dir.read("g.sth"), "attributes\n");
    EXPECT_EQ(dir.read("g.gdc"), "guard\n");
    EXPECT_EQ(dir.files(), (Names{"g.gdc", "g.sth", "g.tbc", "g.y"}));
}

// After a grammar error in a semantic-parser grammar the .sth and .gdc
// files hold what was read, and the earlier parser stays.
TEST_F(DriverFinish, SemanticParserFilesOfAFailedRunKeepTheirText) {
    DriverFiles files;
    files.open(options_for_g());
    SemanticTexts texts("#line 1 \"g.y\"\n int x", "");
    files.keep_semantic_parser_files(texts.attrs, texts.guards);
    EXPECT_EQ(files.finish(1), 1);
    EXPECT_EQ(dir.read("g.sth"), "#line 1 \"g.y\"\n int x");
    EXPECT_EQ(dir.read("g.gdc"), "");
    EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
}

TEST_F(DriverFinish, FatalErrorKeepsTheEarlierParserAndTheListing) {
    DriverFiles files;
    files.open(options_for_g(true));
    files.parser_text().write("tables\n");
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

// A file that takes more text than the limit allows ends the run with
// code 2 and its name: the listing or the graph (as it is closed), the
// semantic-parser files (as they are closed), the header (as it is
// written) or the parser file.  The earlier parser stays, and no other
// output of the failed run does.
TEST_F(DriverFinish, FailedWritesEndTheRunWithCodeTwo) {
    enum class Where { listing, graph, attrs, guards, header, parser };
    struct Case {
        std::string failing;
        Where where;
    };
    const std::vector<Case> cases = {{"g.out", Where::listing}, {"g.dot", Where::graph},
                                     {"g.sth", Where::attrs},
                                     {"g.gdc", Where::guards},  {"g.tbh", Where::header},
                                     {"g.tbc", Where::parser}};
    const rlim_t limit = 4096;
    const std::string text(3 * limit, 'x');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failing);
        DriverFiles files;
        Options options = options_for_g(true, true);
        options.graph_flag = true;
        files.open(options);
        std::fputs("listing\n", files.report_output);
        std::fputs("digraph automaton {\n}\n", files.graph_output);
        SemanticTexts texts(c.where == Where::attrs ? text : "a\n",
                            c.where == Where::guards ? text : "g\n");
        OutputText header("g.tbh");
        header.write(c.where == Where::header ? text : "h\n");
        if (c.where == Where::parser) files.parser_text().write(text);
        CaptureStderr();
        int code;
        {
            FileSizeLimit file_size_limit(limit);
            code = code_of_ending([&] {
                files.use_semantic_parser(texts.attrs, texts.guards);
                files.write_header(header);
            });
            if (c.where == Where::listing) std::fputs(text.c_str(), files.report_output);
            if (c.where == Where::graph) std::fputs(text.c_str(), files.graph_output);
            code = files.finish(code);
        }
        const std::string err = GetCapturedStderr();
        EXPECT_EQ(code, 2);
        EXPECT_EQ(err, "murla: " + c.failing + ": File too large\n");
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
    files.parser_text().write("tables\n");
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
    files.parser_text().write("tables\n");
    files.parser_file_name = "missing/g.tbc";
    CaptureStderr();
    EXPECT_EQ(files.finish(0), 2);
    EXPECT_EQ(GetCapturedStderr(), "murla: missing/g.tbc: No such file or directory\n");
    EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
}

// Without finish nothing is written or deleted: the text in memory goes
// with the object.
TEST_F(DriverFinish, WithoutFinishNothingIsWritten) {
    {
        DriverFiles files;
        files.open(options_for_g());
        files.parser_text().write("tables\n");
    }
    EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
    EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
}

TEST_F(DriverFinish, InternalErrorEndsAtOnceAndLeavesNoFile) {
    EXPECT_EXIT(
        {
            DriverFiles files;
            files.open(options_for_g());
            internal_error("map_goto");
        },
        ExitedWithCode(3), "^internal error, map_goto\nAbnormal program termination\n$");
    EXPECT_EQ(dir.files(), (Names{"g.tbc", "g.y"}));
    EXPECT_EQ(dir.read("g.tbc"), earlier_parser);
}
