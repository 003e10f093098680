// Every file of a run: the output names, the start-up files, the
// semantic-parser switch and the end of the run.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "driver/options.h"
#include "support/run_files.h"

// The files of one run, owned here: whatever is still open when the object
// goes is closed (nothing is deleted then).
class DriverFiles final : public RunFiles {
public:
    DriverFiles() = default;
    ~DriverFiles();

    // Forms parser_file_name and the other output names from the grammar
    // file name, or from "y.y" under -y.
    void form_output_names(const Options &options);
    // Forms the output names and opens the grammar file, the skeleton, the
    // listing (-v), the graph (-g), the header (-d) and the three temporary files.
    void open(const Options &options);
    void switch_to_semantic_parser() override;
    void rewind_for_reading(FILE *stream) override;
    void close_output(FILE *&stream) override;
    // Ends the run.  With `code` 0 it first completes every output: closes
    // the listing, the graph, the header and the semantic-parser files, checking each,
    // and writes the table stream to a new file beside <base>.tbc, which is
    // renamed over it once written and closed.  Then it closes every
    // stream and deletes the temporary files; after a failed write it also
    // deletes the other outputs it opened, so that none of them passes for
    // the output of a complete run.  Returns the run's exit code: `code`,
    // or the code of a failure found in completing the outputs.
    int finish(int code);

private:
    FILE *open_output(const std::string &name, const char *mode);
    FILE *open_temporary(std::string &stored_name, const char *pattern);
    FILE *with_plain_line_ends(FILE *input, const char *name);
    const std::string &name_of(const FILE *stream) const;
    [[noreturn]] void write_failure(const std::string &name, int error);
    void check_stream(FILE *stream);
    void complete_outputs();
    void write_parser_file();
    FILE *create_parser_temporary();

    bool semantic_mode_ = false;
    // Set when a write has failed: finish then deletes opened_outputs_.
    bool write_failed_ = false;
    // Names of the temporary files; empty until the file exists, and again
    // once it is deleted or, for the parser file, renamed into place.
    std::string action_temp_name_;
    std::string attrs_temp_name_;
    std::string table_temp_name_;
    std::string parser_temp_name_;
    // The listing, header and semantic-parser files this run has opened
    // (and so emptied) for writing.
    std::vector<std::string> opened_outputs_;
    // The text a grammar with CR LF line ends is read from.
    std::string plain_grammar_text_;
};

// Opens `name` through the directory search, or ends the run with code 2
// after "murla: <name>: <the system's description>".
FILE *open_or_fail(const char *name, const char *mode);
