// Every file of a run: output names, opening with the directory search,
// the temporary streams, the semantic-parser switch and the end of a run.
#include "driver/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "driver/file_search.h"
#include "support/diagnostics.h"

namespace {

// "murla: " and the standard report for a file that cannot be opened or
// written.
void report_file_failure(const char *name, int error) {
    std::fprintf(stderr, "murla: %s: %s\n", name, std::strerror(error));
}

void close_stream(FILE *&stream) {
    if (stream) std::fclose(stream);
    stream = nullptr;
}

void delete_temporary(std::string &name) {
    if (!name.empty()) std::remove(name.c_str());
    name.clear();
}

// The characters of `source` that make the output base: all of it, less a
// trailing ".y".
std::string output_base(const char *source) {
    std::string base = source;
    if (base.size() >= 2 && base.ends_with(".y")) base.resize(base.size() - 2);
    return base;
}

// Grammar files written on other systems end their lines with a carriage
// return and a line feed.  The reader counts lines and spots stray control
// characters on the line feed alone, so such a file is read through an
// anonymous copy in which every CR LF pair is a single LF.  Files without
// a carriage return are read as they are.
FILE *with_plain_line_ends(FILE *input) {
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

// The stream, or the report for `name` and the end of the run (code 2).
FILE *opened_or_fail(FILE *stream, const char *name) {
    if (!stream) {
        report_file_failure(name, errno);
        throw RunEnd{2};
    }
    return stream;
}

}  // namespace

FILE *open_or_fail(const char *name, const char *mode) {
    return opened_or_fail(search_open("VEZUZERO", name, mode), name);
}

DriverFiles::~DriverFiles() {
    for (FILE **stream : {&grammar_input, &skeleton_input, &report_output, &defines_output,
                          &action_output, &attrs_output, &table_output, &guard_output})
        close_stream(*stream);
}

void DriverFiles::form_output_names(const Options &options) {
    const std::string base =
        output_base(options.fixed_names_flag ? "y.y" : options.grammar_file_name);
    parser_file_name = base + ".tbc";
    defines_file_name = base + ".tbh";
    report_file_name = base + ".out";
    attrs_file_name = base + ".sth";
    guard_file_name = base + ".gdc";
}

void DriverFiles::open(const Options &options) {
    form_output_names(options);
    const char *grammar = options.grammar_file_name;
    FILE *grammar_file = opened_or_fail(search_grammar("VEZUZERO", grammar), grammar);
    grammar_input = with_plain_line_ends(grammar_file);
    skeleton_input = open_or_fail("murla.sim", "r");
    if (options.verbose_flag) report_output = open_or_fail(report_file_name.c_str(), "w");
    if (options.defines_flag) defines_output = open_or_fail(defines_file_name.c_str(), "w");
    action_output = open_temporary(action_temp_name_, "acXXXXXX");
    attrs_output = open_temporary(attrs_temp_name_, "atXXXXXX");
    table_output = open_temporary(table_temp_name_, "taXXXXXX");
}

// Creates a temporary file from `pattern` in the current directory and
// opens it for writing and reading back.  The name is stored only once the
// file exists, so finish never deletes a file this run did not create.
FILE *DriverFiles::open_temporary(std::string &stored_name, const char *pattern) {
    std::string name = pattern;
    int fd = mkstemp(name.data());
    FILE *stream = fd >= 0 ? fdopen(fd, "w+") : nullptr;
    if (!stream) {
        int error = errno;
        if (fd >= 0) {
            close(fd);
            std::remove(name.c_str());
        }
        report_file_failure(pattern, error);
        throw RunEnd{2};
    }
    stored_name = name;
    return stream;
}

void DriverFiles::switch_to_semantic_parser() {
    if (semantic_mode_) return;
    semantic_mode_ = true;
    close_stream(skeleton_input);
    skeleton_input = open_or_fail("murla.hai", "r");
    // The .sth file starts with everything written to the attribute
    // temporary so far; from here on attrs_output writes to it directly.
    FILE *attrs_file = open_or_fail(attrs_file_name.c_str(), "w+");
    if (attrs_output) {
        std::rewind(attrs_output);
        copy_stream(attrs_output, attrs_file);
        std::fclose(attrs_output);
    }
    attrs_output = attrs_file;
    guard_output = open_or_fail(guard_file_name.c_str(), "w+");
}

// Writes the table stream to the parser file; false (after the report)
// when the parser file cannot be created or its writing fails.
bool DriverFiles::write_parser_file_from_table() {
    FILE *parser;
    try {
        parser = open_or_fail(parser_file_name.c_str(), "w");
    } catch (const RunEnd &) {
        return false;
    }
    std::rewind(table_output);
    copy_stream(table_output, parser);
    bool failed = std::ferror(parser) || std::ferror(table_output);
    int error = errno;
    if (std::fclose(parser) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (failed) report_file_failure(parser_file_name.c_str(), error);
    return !failed;
}

int DriverFiles::finish(int code) {
    close_stream(action_output);
    delete_temporary(action_temp_name_);
    close_stream(attrs_output);
    delete_temporary(attrs_temp_name_);
    close_stream(guard_output);
    close_stream(grammar_input);
    close_stream(skeleton_input);
    close_stream(report_output);
    close_stream(defines_output);
    if (code == 0 && table_output && !write_parser_file_from_table()) code = 2;
    close_stream(table_output);
    delete_temporary(table_temp_name_);
    return code;
}
