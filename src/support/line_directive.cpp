/*
 * Writes #line directives and works out the ones that point back into a generated file by counting
 * the lines already there. No count is kept between calls: each such directive rereads the whole
 * output through the same stream. The merging copy alternates stretches of input with these
 * directives, then leaves the rest to copy_stream.
 */
#include "support/line_directive.h"

#include "support/run_files.h"

namespace {

// The name as the body of a C string literal.
std::string quoted_name(const char *name) {
    std::string text;
    for (const char *c = name; *c; ++c) {
        switch (*c) {
        case '\\': text += "\\\\"; break;
        case '"': text += "\\\""; break;
        case '\n': text += "\\n"; break;
        default: text += *c;
        }
    }
    return text;
}

struct WrittenLines {
    long line_ends = 0;
    bool ends_in_line_end = true;  // also when nothing is written yet
};

// Reads `stream` back from its start to its current position, where it is
// left again.
WrittenLines count_written_lines(FILE *stream) {
    // C requires a flush or a seek between writing a stream and reading it.
    std::fflush(stream);
    long end = std::ftell(stream);
    std::rewind(stream);
    WrittenLines lines;
    char buffer[8192];
    long left = end;
    while (left > 0) {
        size_t want = left < static_cast<long>(sizeof buffer) ? static_cast<size_t>(left)
                                                              : sizeof buffer;
        size_t got = std::fread(buffer, 1, want, stream);
        if (got == 0) break;
        for (size_t i = 0; i < got; ++i)
            if (buffer[i] == '\n') ++lines.line_ends;
        // Each block overwrites this, so the last byte read decides.
        lines.ends_in_line_end = buffer[got - 1] == '\n';
        left -= static_cast<long>(got);
    }
    // Also needed before the caller's next write, since output may not directly follow input on
    // one stream.
    std::fseek(stream, end, SEEK_SET);
    return lines;
}

// Copies the next `count` bytes of `from` onto `to`.
void copy_bytes(FILE *from, FILE *to, long count) {
    char buffer[4096];
    while (count > 0) {
        size_t want = count < static_cast<long>(sizeof buffer) ? static_cast<size_t>(count)
                                                               : sizeof buffer;
        size_t got = std::fread(buffer, 1, want, from);
        if (got == 0) return;
        std::fwrite(buffer, 1, got, to);
        count -= static_cast<long>(got);
    }
}

}  // namespace

void write_line_directive(FILE *out, long line, const char *file_name) {
    std::fprintf(out, "#line %ld \"%s\"\n", line, quoted_name(file_name).c_str());
}

void write_line_directive_back(FILE *out, const std::string &file_name) {
    WrittenLines lines = count_written_lines(out);
    if (!lines.ends_in_line_end) {
        std::putc('\n', out);
        ++lines.line_ends;
    }
    // The directive is line line_ends + 1 of the file.
    write_line_directive(out, lines.line_ends + 2, file_name.c_str());
}

void copy_with_line_directives(FILE *from, FILE *to, const std::vector<long> &resume_points,
                               const std::string &file_name) {
    std::rewind(from);
    long copied = 0;
    for (long point : resume_points) {
        // Points 10 and 25 copy 10, then 15 bytes; a repeated point copies none but still gets its
        // directive.
        copy_bytes(from, to, point - copied);
        copied = point;
        write_line_directive_back(to, file_name);
    }
    copy_stream(from, to);
}
