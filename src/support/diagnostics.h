// How a run ends on an error: the run-ending exception, the fatal forms
// with the place they name, the limit checks, internal errors and
// exhausted storage.
#pragma once

#include <new>

#include "support/count.h"

// Thrown to end the run from anywhere inside a phase; `run` catches it,
// cleans up and returns the code.  Everything that ends a run with exit
// code 1 or 2 goes through this one type.
struct RunEnd {
    int code;
};

// The grammar file and the line of it that a fatal message names.  Before
// the grammar file is known the name is null and the line 0; the message
// then starts "murla: " in place of the file and line.
struct SourcePosition {
    const char *file_name = nullptr;
    count_t line = 0;
};

// "\"%s\", line %d: %s\n" with the file name and line of `at` (with no file
// name "murla: %s\n"), then the run ends with code 1.
[[noreturn]] void fatal_error(const SourcePosition &at, const char *message);
// printf-style message formatted into a 200-byte buffer (cut to fit), then
// fatal_error.
[[noreturn]] void fatal_error_format(const SourcePosition &at, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// A warning about the grammar, and the run goes on: "<file>:<line>:" of
// `at` (with no file name "murla:"), then the printf-style rest, which
// holds the word "warning" where each message has it, and the line end.
void grammar_warning(const SourcePosition &at, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// "limit of <count_limit> exceeded, too many <what>" through fatal_error.
[[noreturn]] void limit_exceeded(const SourcePosition &at, const char *what);
// Adds one to a count, ending the run through limit_exceeded when the count
// would pass count_limit.
void count_up(count_t &count, const SourcePosition &at, const char *what);
// Ends the run through limit_exceeded when `total` passes count_limit.
void check_count(long long total, const SourcePosition &at, const char *what);
// "internal error, <where>\n" and "Abnormal program termination\n" on
// stderr, then _exit(3): nothing flushed, closed or deleted.
[[noreturn]] void internal_error(const char *where);
// "storage limit exceeded\n", then the run ends with code 1.
[[noreturn]] void storage_exhausted();
// "murla: <name>: <the system's description of error>", then the run ends
// with code 2.  An error that is exhausted memory (ENOMEM) ends the run
// through storage_exhausted instead.
[[noreturn]] void file_failure(const char *name, int error);

// Runs `body` and returns the code that ends it: 0 when it returns, the
// code of a RunEnd it throws, and 1 (after storage_exhausted's report)
// when memory runs out.
template <typename Body>
int code_of_ending(Body &&body) {
    try {
        try {
            body();
        } catch (const std::bad_alloc &) {
            storage_exhausted();
        }
    } catch (const RunEnd &end) {
        return end.code;
    }
    return 0;
}
