// Fatal errors, warnings, the end of a run and the zero-filling allocator.
#pragma once

#include <cstddef>
#include <cstdint>

// Thrown to end the run from anywhere inside a phase; `main` catches it and
// calls `finish` with the code.  Everything that ends a run with exit code
// 1 or 2 goes through this one type.
struct RunEnd {
    int code;
};

// "\"%s\", line %d: %s\n" with grammar_file_name and line_number, then the
// run ends with code 1.
[[noreturn]] void fatal_error(const char *message);
// printf-style message formatted into a 200-byte buffer (cut to fit), then
// fatal_error.
[[noreturn]] void fatal_error_format(const char *format, ...)
    __attribute__((format(printf, 1, 2)));
// "limit of 32767 exceeded, too many <what>" through fatal_error.
[[noreturn]] void limit_exceeded(const char *what);
// "internal error, <where>\n" and "Abnormal program termination\n" on
// stderr, then _exit(3): nothing flushed, closed or deleted.
[[noreturn]] void internal_error(const char *where);
// "storage limit exceeded" (no line end), then the run ends with code 1.
[[noreturn]] void storage_exhausted();

// A zero-filled block of size + 1 bytes; never null (exhausted storage ends
// the run through storage_exhausted).  Most code uses std::vector instead.
void *allocate(size_t size);
// Frees a block from allocate; a null pointer is ignored.
void release(void *block);
