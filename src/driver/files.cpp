// Every file of a run: output names, reading the grammar and the skeleton,
// the semantic-parser files and the end of a run.
#include "driver/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "driver/file_search.h"
#include "driver/help.h"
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

// Everything `input` holds from where it stands; the stream is closed.
std::string read_and_close(FILE *input) {
    std::string text;
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, input)) > 0) text.append(buffer, got);
    std::fclose(input);
    return text;
}

// Grammar files written on other systems end their lines with a carriage
// return and a line feed.  The reader counts lines and spots stray control
// characters on the line feed alone, so every CR LF pair is read as a
// single LF.
std::string with_plain_line_ends(std::string text) {
    if (text.find("\r\n") == std::string::npos) return text;
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    return plain;
}

// Writes `text` to `out`; a failure stays flagged on the stream, for the
// check when it is closed.
void write_text(FILE *out, OutputText &text) { text.copy_to(out); }

}  // namespace

FILE *open_or_fail(const char *name, const char *mode) {
    return opened_or_fail(search_open("VEZUZERO", name, mode), name);
}

DriverFiles::~DriverFiles() {
    for (FILE **stream : {&report_output, &defines_output_, &attrs_output_, &guard_output_, &graph_output})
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
    line_directives_ = !options.no_line_directives;
    const char *grammar = options.grammar_file_name;
    FILE *grammar_file = opened_or_fail(
        options.posix_mode ? open_as_named(grammar) : search_grammar("VEZUZERO", grammar), grammar);
    refuse_output_over_grammar(grammar_file, options);
    grammar_text_ = with_plain_line_ends(read_and_close(grammar_file));
    skeleton_text_ = read_and_close(open_or_fail("murla.sim", "r"));
    if (options.verbose_flag) report_output = open_output(report_file_name, "w");
    if (options.defines_flag) defines_output_ = open_output(defines_file_name, "w");
    if (options.graph_flag) graph_output = open_output(graph_file_name, "w");
    parser_text_ = std::make_unique<OutputText>(parser_file_name, OutputText::Storage::temporary_file,
                                                line_directives_);
}

// An output name that is the grammar file itself (-o g.y g.y, or -b and
// POSIX mode names that come out the same) would have the grammar replaced
// by the parser, or emptied, so the run stops before anything is written:
// exit code 1, as for the other errors of the command line.  The names are
// compared as files, so "./g.y" and a link to it count too.  The .sth and
// .gdc names count whatever the grammar says, since it is not read yet.
void DriverFiles::refuse_output_over_grammar(FILE *grammar, const Options &options) const {
    struct stat grammar_status;
    if (fstat(fileno(grammar), &grammar_status) != 0) return;
    std::vector<const std::string *> written = {&parser_file_name, &attrs_file_name, &guard_file_name};
    if (options.defines_flag) written.push_back(&defines_file_name);
    if (options.verbose_flag) written.push_back(&report_file_name);
    if (options.graph_flag) written.push_back(&graph_file_name);
    for (const std::string *name : written) {
        struct stat status;
        if (stat(name->c_str(), &status) != 0) continue;
        if (status.st_dev != grammar_status.st_dev || status.st_ino != grammar_status.st_ino) continue;
        std::fclose(grammar);
        std::fprintf(stderr, "murla: %s: the output would overwrite the grammar file %s\n",
                     name->c_str(), options.grammar_file_name);
        std::fputs(usage_text, stderr);
        throw RunEnd{1};
    }
}

// Opens a listing, header or semantic-parser file for writing.
FILE *DriverFiles::open_output(const std::string &name, const char *mode) {
    FILE *stream = open_or_fail(name.c_str(), mode);
    opened_outputs_.push_back(name);
    return stream;
}

void DriverFiles::use_semantic_parser(OutputText &attrs, OutputText &guards) {
    skeleton_text_ = read_and_close(open_or_fail("murla.hai", "r"));
    attrs_output_ = open_output(attrs_file_name, "w");
    write_text(attrs_output_, attrs);
    guard_output_ = open_output(guard_file_name, "w");
    write_text(guard_output_, guards);
}

void DriverFiles::keep_semantic_parser_files(OutputText &attrs, OutputText &guards) {
    for (auto [name, text] : {std::pair{&attrs_file_name, &attrs}, {&guard_file_name, &guards}}) {
        FILE *out = search_open("VEZUZERO", name->c_str(), "w");
        if (!out) return;
        write_text(out, *text);
        std::fclose(out);
    }
}

void DriverFiles::write_header(OutputText &header) {
    write_text(defines_output_, header);
    close_output(defines_output_);
}

// The name under which a failure of `stream`, one of the outputs of this
// run, is reported.
const std::string &DriverFiles::name_of(const FILE *stream) const {
    if (stream == attrs_output_) return attrs_file_name;
    if (stream == report_output) return report_file_name;
    if (stream == defines_output_) return defines_file_name;
    if (stream == guard_output_) return guard_file_name;
    if (stream == graph_output) return graph_file_name;
    internal_error("name_of");
}

void DriverFiles::write_failure(const std::string &name, int error) {
    // Exhausted memory ends the run as such, touching no output.
    if (error != ENOMEM) write_failed_ = true;
    file_failure(name.c_str(), error ? error : EIO);
}

// Closes `stream`, an output this run has finished writing, and sets it
// to null.  A failed write, flush or close ends the run (code 2).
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
    close_output(defines_output_);
    close_output(guard_output_);
    close_output(attrs_output_);
    write_parser_file();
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

// Writes the parser text to a new file, which takes the name <base>.tbc
// only once it is closed without error.
void DriverFiles::write_parser_file() {
    FILE *parser = create_parser_temporary();
    if (!parser_text_->copy_to(parser) || std::fflush(parser) != 0) {
        int error = errno;
        std::fclose(parser);
        write_failure(parser_file_name, error);
    }
    if (std::fclose(parser) != 0) write_failure(parser_file_name, errno);
    if (std::rename(parser_temp_name_.c_str(), parser_file_name.c_str()) != 0)
        write_failure(parser_file_name, errno);
    parser_temp_name_.clear();
}

int DriverFiles::finish(int code) {
    if (code == 0) code = code_of_ending([this] { complete_outputs(); });
    for (FILE **stream : {&attrs_output_, &guard_output_, &report_output, &defines_output_,
                          &graph_output})
        close_stream(*stream);
    parser_text_.reset();
    delete_file(parser_temp_name_);
    if (write_failed_)
        for (std::string &name : opened_outputs_) delete_file(name);
    opened_outputs_.clear();
    return code;
}
