// Every file of a run: the output names, the start-up files, the
// semantic-parser files and the end of the run.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"
#include "support/output_text.h"

// The files of one run, owned here.  The stages get what they read as
// values and write generated text to OutputText objects; the files are
// opened, written and closed here, each write checked.  Whatever is still
// open when the object goes is closed (nothing is deleted then).
class DriverFiles final {
public:
    DriverFiles() = default;
    ~DriverFiles();
    DriverFiles(const DriverFiles &) = delete;
    DriverFiles &operator=(const DriverFiles &) = delete;

    // Forms parser_file_name and the other output names from the grammar
    // file name, or from "y.y" under -y.
    void form_output_names(const Options &options);
    // Forms the output names, reads the grammar file and the skeleton, and
    // opens the listing (-v), the graph (-g) and the header (-d).
    void open(const Options &options);

    // The grammar file's text (CR LF line ends read as LF), handed over
    // once: the files keep no copy.
    std::string take_grammar_text() { return std::move(grammar_text_); }
    // murla.sim, or murla.hai once the semantic parser is chosen.
    std::string_view skeleton_text() const { return skeleton_text_; }
    // The parser file's text, written to <base>.tbc when the run succeeds.
    OutputText &parser_text() { return *parser_text_; }
    // A new text, kept in memory, for the output `name`: with #line
    // directives unless the command line said -l.  Every generated text
    // of a run is made here or in open(), so this is where -l acts.
    OutputText output_text(const std::string &name) const {
        return OutputText(name, OutputText::Storage::memory, line_directives_);
    }

    // Chooses the semantic parser: reads murla.hai in place of murla.sim,
    // and writes `attrs` to <base>.sth and `guards` to <base>.gdc.  A
    // failed write is found when the files are completed.
    void use_semantic_parser(OutputText &attrs, OutputText &guards);
    // After a grammar error in a semantic-parser grammar: <base>.sth and
    // <base>.gdc hold the text as far as it was read, as far as they can
    // be made; nothing is reported.
    void keep_semantic_parser_files(OutputText &attrs, OutputText &guards);
    // Writes `header` to the -d header and closes it, checked.
    void write_header(OutputText &header);

    // Ends the run.  With `code` 0 it first completes every output: closes
    // the listing, the graph, the header and the semantic-parser files,
    // checking each, and writes the parser text to a new file beside
    // <base>.tbc, which is
    // renamed over it once written and closed.  Then it closes every
    // stream and deletes the parser file's new file if it is still there;
    // after a failed write it also deletes the other outputs it opened, so
    // that none of them passes for the output of a complete run.  Returns
    // the run's exit code: `code`, or the code of a failure found in
    // completing the outputs.
    int finish(int code);

    FILE *report_output = nullptr;  // <base>.out with -v, else null
    FILE *graph_output = nullptr;   // <base>.dot with -g, else null

    std::string parser_file_name;   // <base>.tbc
    std::string defines_file_name;  // <base>.tbh
    std::string report_file_name;   // <base>.out
    std::string attrs_file_name;    // <base>.sth
    std::string guard_file_name;    // <base>.gdc
    std::string graph_file_name;    // <base>.dot

private:
    FILE *open_output(const std::string &name, const char *mode);
    const std::string &name_of(const FILE *stream) const;
    [[noreturn]] void write_failure(const std::string &name, int error);
    void close_output(FILE *&stream);
    void complete_outputs();
    void write_parser_file();
    FILE *create_parser_temporary();
    void refuse_output_over_grammar(FILE *grammar, const Options &options) const;

    FILE *defines_output_ = nullptr;  // <base>.tbh with -d, else null; null once written
    FILE *attrs_output_ = nullptr;    // <base>.sth in semantic mode
    FILE *guard_output_ = nullptr;    // <base>.gdc in semantic mode
    bool line_directives_ = true;
    std::string grammar_text_;
    std::string skeleton_text_;
    std::unique_ptr<OutputText> parser_text_;
    // Set when a write has failed: finish then deletes opened_outputs_.
    bool write_failed_ = false;
    // The new file beside <base>.tbc; empty until it exists, and again
    // once it is deleted or renamed into place.
    std::string parser_temp_name_;
    // The listing, header and semantic-parser files this run has opened
    // (and so emptied) for writing.
    std::vector<std::string> opened_outputs_;
};

// Opens `name` through the directory search, or ends the run with code 2
// after "murla: <name>: <the system's description>".
FILE *open_or_fail(const char *name, const char *mode);
