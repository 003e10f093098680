// Every file of a run: output names, opening with the directory search,
// the temporary streams, the semantic-parser switch and the end of a run.
#include "driver/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/diagnostics.h"
#include "driver/installation.h"
#include "driver/options.h"

FILE *grammar_input;
FILE *skeleton_input;
FILE *report_output;
FILE *defines_output;
FILE *action_output;
FILE *attrs_output;
FILE *table_output;
FILE *guard_output;

char *parser_file_name;
char *defines_file_name;
char *report_file_name;
char *attrs_file_name;
char *guard_file_name;

char *action_temp_name;
char *attrs_temp_name;
char *table_temp_name;

namespace {

// Limits of the search buffers, in characters (a terminator comes on top).
constexpr size_t list_limit = 999;
constexpr size_t name_part_limit = 19;
constexpr size_t candidate_limit = 79;

// Entries of a directory list are separated by ';'; ':' separates them too,
// so that an ordinary PATH splits into its directories.
bool is_list_separator(char c) { return c == ';' || c == ':'; }

bool semantic_mode;

// fopen, except that a directory never counts as opened: reading one would
// only give a read error later, and the search should go on past it.
FILE *open_file(const char *name, const char *mode) {
    FILE *stream = std::fopen(name, mode);
    if (!stream) return nullptr;
    struct stat info;
    if (fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        errno = EISDIR;
        return nullptr;
    }
    return stream;
}

// "murla: " and the standard report for a file that cannot be opened or
// written.
void report_file_failure(const char *name, int error) {
    std::fprintf(stderr, "murla: %s: %s\n", name, std::strerror(error));
}

// Creates a temporary file from `pattern` in the current directory and
// opens it for writing and reading back.  The name is stored only once the
// file exists, so finish never deletes a file this run did not create.
FILE *open_temporary(char *&stored_name, const char *pattern) {
    char *name = join_name("", 0, pattern);
    int fd = mkstemp(name);
    FILE *stream = fd >= 0 ? fdopen(fd, "w+") : nullptr;
    if (!stream) {
        int error = errno;
        if (fd >= 0) {
            close(fd);
            std::remove(name);
        }
        release(name);
        report_file_failure(pattern, error);
        throw RunEnd{2};
    }
    stored_name = name;
    return stream;
}

void close_stream(FILE *&stream) {
    if (stream) std::fclose(stream);
    stream = nullptr;
}

void delete_temporary(char *&name) {
    if (name) std::remove(name);
    release(name);
    name = nullptr;
}

// Copies `from` from its current position to its end onto `to`.
void copy_stream(FILE *from, FILE *to) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, from)) > 0) std::fwrite(buffer, 1, got, to);
}

// Writes the table stream to the parser file.  A parser file that cannot be
// created, or whose writing fails, ends the run with code 2: finish runs
// again and deletes the temporaries.
void write_parser_file_from_table() {
    FILE *parser;
    try {
        parser = open_or_fail(parser_file_name, "w");
    } catch (const RunEnd &end) {
        finish(end.code);
    }
    std::rewind(table_output);
    copy_stream(table_output, parser);
    bool failed = std::ferror(parser) || std::ferror(table_output);
    int error = errno;
    if (std::fclose(parser) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (failed) {
        report_file_failure(parser_file_name, error);
        finish(2);
    }
}

}  // namespace

char *join_name(const char *prefix, int count, const char *suffix) {
    size_t length = std::strlen(suffix);
    char *name = static_cast<char *>(allocate(static_cast<size_t>(count) + length));
    std::memcpy(name, prefix, static_cast<size_t>(count));
    std::memcpy(name + count, suffix, length + 1);
    return name;
}

// Grammar files written on other systems end their lines with a carriage
// return and a line feed.  The reader counts lines and spots stray control
// characters on the line feed alone, so such a file is read through an
// anonymous copy in which every CR LF pair is a single LF.  Files without
// a carriage return are read as they are.
static FILE *with_plain_line_ends(FILE *input) {
    std::string text;
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, input)) > 0) text.append(buffer, got);
    std::rewind(input);
    if (text.find("\r\n") == std::string::npos) return input;
    FILE *copy = std::tmpfile();
    if (!copy) return input;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            std::putc(text[i], copy);
    std::rewind(copy);
    std::fclose(input);
    return copy;
}

int output_base_length(const char *source) {
    size_t length = std::strlen(source);
    if (length >= 2 && source[length - 2] == '.' && source[length - 1] == 'y') length -= 2;
    return static_cast<int>(length);
}

void form_output_names() {
    const char *source = fixed_names_flag ? "y.y" : grammar_file_name;
    int count = output_base_length(source);
    parser_file_name = join_name(source, count, ".tbc");
    defines_file_name = join_name(source, count, ".tbh");
    report_file_name = join_name(source, count, ".out");
    attrs_file_name = join_name(source, count, ".sth");
    guard_file_name = join_name(source, count, ".gdc");
}

void open_files() {
    form_output_names();
    grammar_input = with_plain_line_ends(open_or_fail(grammar_file_name, "r"));
    skeleton_input = open_or_fail("murla.sim", "r");
    if (verbose_flag) report_output = open_or_fail(report_file_name, "w");
    if (defines_flag) defines_output = open_or_fail(defines_file_name, "w");
    action_output = open_temporary(action_temp_name, "acXXXXXX");
    attrs_output = open_temporary(attrs_temp_name, "atXXXXXX");
    table_output = open_temporary(table_temp_name, "taXXXXXX");
}

void switch_to_semantic_parser() {
    if (semantic_mode) return;
    semantic_mode = true;
    close_stream(skeleton_input);
    skeleton_input = open_or_fail("murla.hai", "r");
    // The .sth file starts with everything written to the attribute
    // temporary so far; from here on attrs_output writes to it directly.
    FILE *attrs_file = open_or_fail(attrs_file_name, "w");
    if (attrs_output) {
        std::rewind(attrs_output);
        copy_stream(attrs_output, attrs_file);
        std::fclose(attrs_output);
    }
    attrs_output = attrs_file;
    guard_output = open_or_fail(guard_file_name, "w");
}

FILE *open_or_fail(const char *name, const char *mode) {
    FILE *stream = search_open("VEZUZERO", name, mode);
    if (!stream) {
        report_file_failure(name, errno);
        throw RunEnd{2};
    }
    return stream;
}

// May be entered a second time, from writing the parser file; every stream
// is closed and every temporary deleted at most once, since each is cleared
// as it goes.
void finish(int code) {
    close_stream(action_output);
    delete_temporary(action_temp_name);
    close_stream(attrs_output);
    delete_temporary(attrs_temp_name);
    close_stream(guard_output);
    close_stream(grammar_input);
    close_stream(skeleton_input);
    close_stream(report_output);
    close_stream(defines_output);
    if (code == 0 && table_output) write_parser_file_from_table();
    close_stream(table_output);
    delete_temporary(table_temp_name);
    std::exit(code);
}

FILE *search_open(const char *variable, const char *name, const char *mode) {
    // Only reading searches; writing and appending open the name as given.
    if (std::tolower(static_cast<unsigned char>(mode[0])) != 'r') return open_file(name, mode);
    if (FILE *stream = open_name_part(name, mode)) return stream;
    if (FILE *stream = open_file(name, mode)) return stream;
    if (FILE *stream = search_list(variable, name, mode)) return stream;
    if (FILE *stream = search_list("PATH", name, mode)) return stream;
    std::string installed = installed_file(name_part(name));
    return installed.empty() ? nullptr : open_file(installed.c_str(), mode);
}

FILE *search_list(const char *variable, const char *name, const char *mode) {
    if (!variable || !*variable) return nullptr;
    const char *list = std::getenv(variable);
    if (!list) return nullptr;
    for (const std::string &candidate : search_candidates(list, name))
        if (FILE *stream = open_file(candidate.c_str(), mode)) return stream;
    return nullptr;
}

std::vector<std::string> search_candidates(const char *list, const char *name) {
    std::string entries(list, std::min(std::strlen(list), list_limit));
    const char *part = name_part(name);
    std::string file(part, std::min(std::strlen(part), name_part_limit));

    std::vector<std::string> candidates;
    size_t start = 0;
    while (start < entries.size()) {
        size_t end = start;
        while (end < entries.size() && !is_list_separator(entries[end])) ++end;
        if (end > start) {
            // A '/' goes in even after an entry that already ends in one.
            std::string candidate = entries.substr(start, std::min(end - start, candidate_limit));
            candidate += '/';
            candidate += file;
            candidate.resize(std::min(candidate.size(), candidate_limit));
            candidates.push_back(candidate);
        }
        start = end + 1;
    }
    return candidates;
}

const char *name_part(const char *path) {
    const char *part = path;
    for (const char *c = path; *c; ++c)
        if (*c == '/' || *c == '\\') part = c + 1;
    return part;
}

FILE *open_name_part(const char *name, const char *mode) { return open_file(name_part(name), mode); }
