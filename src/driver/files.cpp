// Every file of a run: output names, opening with the directory search,
// the temporary streams, the semantic-parser switch and the end of a run.
#include "driver/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "driver/file_search.h"
#include "driver/output_names.h"
#include "support/diagnostics.h"

namespace {

void close_stream(FILE *&stream) {
    if (stream) std::fclose(stream);
    stream = nullptr;
}

void delete_file(std::string &name) {
    if (!name.empty()) std::remove(name.c_str());
    name.clear();
}

// The permissions that creating a file with fopen gives it: 0666 less the
// umask.  The umask can only be read by setting it, so it is put back at
// once.
mode_t plain_create_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The stream, or the report for `name` and the end of the run (code 2).
FILE *opened_or_fail(FILE *stream, const char *name) {
    if (!stream) file_failure(name, errno);
    return stream;
}

}  // namespace

FILE *open_or_fail(const char *name, const char *mode) {
    return opened_or_fail(search_open("VEZUZERO", name, mode), name);
}

DriverFiles::~DriverFiles() {
    for (FILE **stream : {&grammar_input, &skeleton_input, &report_output, &defines_output,
                          &action_output, &attrs_output, &table_output, &guard_output,
                          &graph_output})
        close_stream(*stream);
}

void DriverFiles::form_output_names(const Options &options) {
    const OutputNames names = output_names(options);
    parser_file_name = names.parser;
    defines_file_name = names.header;
    report_file_name = names.listing;
    attrs_file_name = names.attributes;
    guard_file_name = names.guards;
    graph_file_name = names.graph;
}

void DriverFiles::open(const Options &options) {
    form_output_names(options);
    const char *grammar = options.grammar_file_name;
    FILE *grammar_file = opened_or_fail(
        options.yacc_mode ? open_as_named(grammar) : search_grammar("VEZUZERO", grammar), grammar);
    grammar_input = with_plain_line_ends(grammar_file, grammar);
    skeleton_input = open_or_fail("murla.sim", "r");
    if (options.verbose_flag) report_output = open_output(report_file_name, "w");
    if (options.defines_flag) defines_output = open_output(defines_file_name, "w");
    if (options.graph_flag) graph_output = open_output(graph_file_name, "w");
    action_output = open_temporary(action_temp_name_, "acXXXXXX");
    attrs_output = open_temporary(attrs_temp_name_, "atXXXXXX");
    table_output = open_temporary(table_temp_name_, "taXXXXXX");
}

// Grammar files written on other systems end their lines with a carriage
// return and a line feed.  The reader counts lines and spots stray control
// characters on the line feed alone, so such a file is read from a copy in
// memory in which every CR LF pair is a single LF.  Files without a
// carriage return are read as they are.
FILE *DriverFiles::with_plain_line_ends(FILE *input, const char *name) {
    std::string text;
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, input)) > 0) text.append(buffer, got);
    std::rewind(input);
    if (text.find("\r\n") == std::string::npos) return input;
    std::fclose(input);
    plain_grammar_text_.clear();
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            plain_grammar_text_ += text[i];
    FILE *copy = fmemopen(plain_grammar_text_.data(), plain_grammar_text_.size(), "r");
    if (!copy) file_failure(name, errno);
    return copy;
}

// Opens a listing, header or semantic-parser file for writing ("w"), or
// for writing and reading back ("w+").
FILE *DriverFiles::open_output(const std::string &name, const char *mode) {
    FILE *stream = open_or_fail(name.c_str(), mode);
    opened_outputs_.push_back(name);
    return stream;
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
        file_failure(pattern, error);
    }
    stored_name = name;
    return stream;
}

void DriverFiles::switch_to_semantic_parser() {
    if (semantic_mode_) return;
    close_stream(skeleton_input);
    skeleton_input = open_or_fail("murla.hai", "r");
    // The .sth file starts with everything written to the attribute
    // temporary so far; from here on attrs_output writes to it directly.
    rewind_for_reading(attrs_output);
    FILE *attrs_file = open_output(attrs_file_name, "w+");
    const bool read_failed = !copy_stream(attrs_output, attrs_file) && std::ferror(attrs_output);
    const int error = errno;
    std::fclose(attrs_output);
    attrs_output = attrs_file;
    semantic_mode_ = true;
    // A failed write to the .sth file stays flagged on its stream, and is
    // reported when the file is closed.
    if (read_failed) write_failure(attrs_temp_name_, error);
    guard_output = open_output(guard_file_name, "w+");
}

// The name under which a failure of `stream`, one of the streams of this
// run, is reported.
const std::string &DriverFiles::name_of(const FILE *stream) const {
    if (stream == action_output) return action_temp_name_;
    if (stream == attrs_output) return semantic_mode_ ? attrs_file_name : attrs_temp_name_;
    if (stream == table_output) return table_temp_name_;
    if (stream == report_output) return report_file_name;
    if (stream == defines_output) return defines_file_name;
    if (stream == guard_output) return guard_file_name;
    if (stream == graph_output) return graph_file_name;
    internal_error("name_of");
}

void DriverFiles::write_failure(const std::string &name, int error) {
    // Exhausted memory ends the run as such, touching no output.
    if (error != ENOMEM) write_failed_ = true;
    file_failure(name.c_str(), error ? error : EIO);
}

// Ends the run when a write to `stream` has failed.  Flushing first makes a
// failure of the buffered text show, with the system's reason in errno;
// when the buffer was empty, errno still holds the reason of the write
// that set the error indicator.
void DriverFiles::check_stream(FILE *stream) {
    if (!stream) return;
    if (std::fflush(stream) != 0 || std::ferror(stream)) write_failure(name_of(stream), errno);
}

void DriverFiles::rewind_for_reading(FILE *stream) {
    check_stream(stream);
    std::rewind(stream);
}

void DriverFiles::close_output(FILE *&stream) {
    if (!stream) return;
    const std::string &name = name_of(stream);
    bool failed = std::fflush(stream) != 0 || std::ferror(stream);
    int error = errno;
    if (std::fclose(stream) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    stream = nullptr;
    if (failed) write_failure(name, error);
}

// Every output of a successful run, checked, and the parser file last: an
// earlier <base>.tbc is replaced only when everything else is complete.
void DriverFiles::complete_outputs() {
    close_output(report_output);
    close_output(graph_output);
    close_output(defines_output);
    close_output(guard_output);
    if (semantic_mode_) close_output(attrs_output);
    // The temporaries that were read back may have failed since.
    check_stream(action_output);
    if (!semantic_mode_) check_stream(attrs_output);
    if (table_output) write_parser_file();
}

// A new file beside <base>.tbc, under a name no other file has, with the
// permissions a plain create would give <base>.tbc.
FILE *DriverFiles::create_parser_temporary() {
    std::string name = parser_file_name + ".XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0) write_failure(parser_file_name, errno);
    parser_temp_name_ = name;
    FILE *stream = fchmod(fd, plain_create_mode()) == 0 ? fdopen(fd, "w") : nullptr;
    if (!stream) {
        int error = errno;
        close(fd);
        write_failure(parser_file_name, error);
    }
    return stream;
}

// Copies the table stream to the parser file: written to a new file first,
// which takes the name <base>.tbc only once it is closed without error.
void DriverFiles::write_parser_file() {
    rewind_for_reading(table_output);
    FILE *parser = create_parser_temporary();
    bool copied = copy_stream(table_output, parser);
    int error = errno;
    if (!copied || std::ferror(parser)) {
        std::fclose(parser);
        write_failure(std::ferror(table_output) ? table_temp_name_ : parser_file_name, error);
    }
    if (std::fclose(parser) != 0) write_failure(parser_file_name, errno);
    if (std::rename(parser_temp_name_.c_str(), parser_file_name.c_str()) != 0)
        write_failure(parser_file_name, errno);
    parser_temp_name_.clear();
}

int DriverFiles::finish(int code) {
    if (code == 0) code = code_of_ending([this] { complete_outputs(); });
    for (FILE **stream : {&action_output, &attrs_output, &guard_output, &grammar_input,
                          &skeleton_input, &report_output, &defines_output, &table_output,
                          &graph_output})
        close_stream(*stream);
    delete_file(action_temp_name_);
    delete_file(attrs_temp_name_);
    delete_file(table_temp_name_);
    delete_file(parser_temp_name_);
    if (write_failed_)
        for (std::string &name : opened_outputs_) delete_file(name);
    opened_outputs_.clear();
    return code;
}
