// The fatal forms and the storage stop, in-process.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "driver/diagnostics.h"
#include "driver/options.h"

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

struct Position {
    Position(const char *file, count_t line) {
        grammar_file_name = file;
        line_number = line;
    }
    ~Position() {
        grammar_file_name = nullptr;
        line_number = 0;
    }
};

}  // namespace

TEST(DriverDiagnostics, FatalFormsNameTheFileAndLine) {
    {
        Position at("calc.y", 12);
        EXPECT_EQ(stderr_of_run_end([] { fatal_error("unexpected end"); }),
                  "\"calc.y\", line 12: unexpected end\n");
        EXPECT_EQ(stderr_of_run_end([] { fatal_error_format("bad %s %d", "token", 7); }),
                  "\"calc.y\", line 12: bad token 7\n");
        EXPECT_EQ(stderr_of_run_end([] { limit_exceeded("states"); }),
                  "\"calc.y\", line 12: limit of 32767 exceeded, too many states\n");
    }
    // Before the grammar file is known.
    EXPECT_EQ(stderr_of_run_end([] { fatal_error("grammar file not specified"); }),
              "\"(null)\", line 0: grammar file not specified\n");
}

TEST(DriverDiagnostics, FormattedMessagesAreCutToTheBuffer) {
    Position at("g.y", 1);
    const std::string long_text(500, 'a');
    EXPECT_EQ(stderr_of_run_end([&] { fatal_error_format("x%s", long_text.c_str()); }),
              "\"g.y\", line 1: x" + std::string(198, 'a') + "\n");
    EXPECT_EQ(stderr_of_run_end([&] { limit_exceeded(long_text.c_str()); }),
              "\"g.y\", line 1: limit of 32767 exceeded, too many " +
                  std::string(199 - 34, 'a') + "\n");
}

TEST(DriverDiagnostics, ExhaustedStorageEndsTheRunWithoutALineEnd) {
    EXPECT_EQ(stderr_of_run_end([] { storage_exhausted(); }), "storage limit exceeded");
    // The spare byte of the largest request cannot be had.
    EXPECT_EQ(stderr_of_run_end([] { allocate(SIZE_MAX); }), "storage limit exceeded");
}
