// The fatal forms, the limit checks and the storage stop, in-process.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/diagnostics.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Runs `end_run`, which must throw RunEnd, and returns what it wrote to
// stderr; the exit code is checked against `code`.
template <typename F>
std::string stderr_of_run_end(F end_run, int code = 1) {
    CaptureStderr();
    try {
        end_run();
        ADD_FAILURE() << "the run did not end";
    } catch (const RunEnd &end) {
        EXPECT_EQ(end.code, code);
    }
    return GetCapturedStderr();
}

}  // namespace

TEST(Diagnostics, FatalFormsNameTheFileAndLine) {
    const SourcePosition at{"calc.y", 12};
    EXPECT_EQ(stderr_of_run_end([&] { fatal_error(at, "unexpected end"); }),
              "\"calc.y\", line 12: unexpected end\n");
    EXPECT_EQ(stderr_of_run_end([&] { fatal_error_format(at, "bad %s %d", "token", 7); }),
              "\"calc.y\", line 12: bad token 7\n");
    EXPECT_EQ(stderr_of_run_end([&] { limit_exceeded(at, "states"); }),
              "\"calc.y\", line 12: limit of 2147483647 exceeded, too many states\n");
    // Before the grammar file is known the message names murla.
    EXPECT_EQ(stderr_of_run_end([] { fatal_error({}, "grammar file not specified"); }),
              "murla: grammar file not specified\n");
    EXPECT_EQ(stderr_of_run_end([] { fatal_error_format({}, "illegal option:  %s", "-x"); }),
              "murla: illegal option:  -x\n");
}

TEST(Diagnostics, FormattedMessagesAreCutToTheBuffer) {
    const SourcePosition at{"g.y", 1};
    const std::string long_text(500, 'a');
    EXPECT_EQ(stderr_of_run_end([&] { fatal_error_format(at, "x%s", long_text.c_str()); }),
              "\"g.y\", line 1: x" + std::string(198, 'a') + "\n");
    const std::string limit_text = "limit of 2147483647 exceeded, too many ";
    EXPECT_EQ(stderr_of_run_end([&] { limit_exceeded(at, long_text.c_str()); }),
              "\"g.y\", line 1: " + limit_text + std::string(199 - limit_text.size(), 'a') + "\n");
}

// A count may reach count_limit; the step past it ends the run, and so
// does a total above it.
TEST(Diagnostics, CountsStopAtTheLimit) {
    const SourcePosition at{"g.y", 3};
    const std::string message = "\"g.y\", line 3: limit of 2147483647 exceeded, too many rules\n";
    count_t count = count_limit - 1;
    count_up(count, at, "rules");
    EXPECT_EQ(count, count_limit);
    EXPECT_EQ(stderr_of_run_end([&] { count_up(count, at, "rules"); }), message);
    EXPECT_EQ(count, count_limit);
    check_count(count_limit, at, "rules");
    EXPECT_EQ(stderr_of_run_end([&] { check_count(count_limit + 1LL, at, "rules"); }), message);
}

TEST(Diagnostics, ExhaustedStorageEndsTheRunWithItsLine) {
    EXPECT_EQ(stderr_of_run_end([] { storage_exhausted(); }), "storage limit exceeded\n");
}

// A file that cannot be written ends the run with code 2 and the system's
// reason; a file operation that ran out of memory ends it as exhausted
// storage does.
TEST(Diagnostics, FileFailuresNameTheFileUnlessMemoryRanOut) {
    EXPECT_EQ(stderr_of_run_end([] { file_failure("g.tbc", ENOSPC); }, 2),
              "murla: g.tbc: No space left on device\n");
    EXPECT_EQ(stderr_of_run_end([] { file_failure("g.out", EFBIG); }, 2),
              "murla: g.out: File too large\n");
    EXPECT_EQ(stderr_of_run_end([] { file_failure("g.tbc", ENOMEM); }, 1), "storage limit exceeded\n");
}

TEST(Diagnostics, GrammarWarningsNameTheFileAndLineAndGoOn) {
    CaptureStderr();
    grammar_warning({"calc.y", 9}, "  warning: type clash ('%s' '%s') on default action\n", "a", "b");
    grammar_warning({}, " warning:  $%d of '%s' has no declared type.\n", 2, "e");
    EXPECT_EQ(GetCapturedStderr(),
              "calc.y:9:  warning: type clash ('a' 'b') on default action\n"
              "murla: warning:  $2 of 'e' has no declared type.\n");
}
