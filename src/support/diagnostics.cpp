// The ways a run ends on an error.
#include "support/diagnostics.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Room for a formatted message, terminator included; longer texts are cut.
constexpr size_t message_buffer_size = 200;

}  // namespace

void fatal_error(const SourcePosition &at, const char *message) {
    if (at.file_name)
        std::fprintf(stderr, "\"%s\", line %d: %s\n", at.file_name, at.line, message);
    else
        std::fprintf(stderr, "murla: %s\n", message);
    // Unwinds the stack, running destructors, up to code_of_ending, which returns the 1.
    throw RunEnd{1};
}

void grammar_warning(const SourcePosition &at, const char *format, ...) {
    if (at.file_name)
        std::fprintf(stderr, "%s:%d:", at.file_name, at.line);
    else
        std::fputs("murla:", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

void fatal_error_format(const SourcePosition &at, const char *format, ...) {
    char buffer[message_buffer_size];
    va_list args;
    va_start(args, format);
    // At most 199 characters and the terminator fit. va_end has to come before fatal_error, which
    // throws and never returns here.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    fatal_error(at, buffer);
}

void limit_exceeded(const SourcePosition &at, const char *what) {
    char buffer[message_buffer_size];
    std::snprintf(buffer, sizeof buffer, "limit of %d exceeded, too many %s", count_limit, what);
    fatal_error(at, buffer);
}

void count_up(count_t &count, const SourcePosition &at, const char *what) {
    // Tested before adding, since a signed count at its maximum must not go up: 2147483646 still
    // becomes 2147483647, and the next call ends the run.
    if (count >= count_limit) limit_exceeded(at, what);
    ++count;
}

void check_count(long long total, const SourcePosition &at, const char *what) {
    // A total equal to the limit passes; long long lets a sum too large for count_t arrive
    // unwrapped.
    if (total > count_limit) limit_exceeded(at, what);
}

void internal_error(const char *where) {
    // stderr is unbuffered, so both lines are out before the process ends.
    std::fprintf(stderr, "internal error, %s\n", where);
    std::fputs("Abnormal program termination\n", stderr);
    // Nothing unwinds here, so no destructor runs and code_of_ending never regains control.
    _exit(3);
}

void storage_exhausted() {
    std::fputs("storage limit exceeded\n", stderr);
    throw RunEnd{1};
}

void file_failure(const char *name, int error) {
    // Does not return, so exhausted memory ends with code 1 and the 2 below is for other errors.
    if (error == ENOMEM) storage_exhausted();
    std::fprintf(stderr, "murla: %s: %s\n", name, std::strerror(error));
    throw RunEnd{2};
}
