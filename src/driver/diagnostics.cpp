// The ways a run ends on an error, and the allocator.
#include "driver/diagnostics.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "driver/options.h"

namespace {

// Room for a formatted message, terminator included; longer texts are cut.
constexpr size_t message_buffer_size = 200;

}  // namespace

void fatal_error(const char *message) {
    const char *file = grammar_file_name ? grammar_file_name : "(null)";
    std::fprintf(stderr, "\"%s\", line %d: %s\n", file, line_number, message);
    throw RunEnd{1};
}

void fatal_error_format(const char *format, ...) {
    char buffer[message_buffer_size];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    fatal_error(buffer);
}

void limit_exceeded(const char *what) {
    char buffer[message_buffer_size];
    std::snprintf(buffer, sizeof buffer, "limit of %d exceeded, too many %s", count_limit, what);
    fatal_error(buffer);
}

void internal_error(const char *where) {
    // stderr is unbuffered, so both lines are out before the process ends.
    std::fprintf(stderr, "internal error, %s\n", where);
    std::fputs("Abnormal program termination\n", stderr);
    _exit(3);
}

void storage_exhausted() {
    std::fputs("storage limit exceeded", stderr);
    throw RunEnd{1};
}

void *allocate(size_t size) {
    // size + 1 cannot wrap to a small request: SIZE_MAX + 1 would be 0.
    void *block = size < SIZE_MAX ? std::calloc(size + 1, 1) : nullptr;
    if (!block) storage_exhausted();
    return block;
}

void release(void *block) { std::free(block); }
