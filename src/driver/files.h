// Every file of a run: the output names, the start-up files, the
// semantic-parser switch and the end of the run.
#pragma once

#include <cstdio>
#include <string>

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
    // listing (-v), the header (-d) and the three temporary files.
    void open(const Options &options);
    void switch_to_semantic_parser() override;
    // Closes every stream, writes <base>.tbc from the table stream when
    // `code` is 0 and deletes the temporary files.  Returns the run's exit
    // code: `code`, or 2 when the parser file cannot be written.
    int finish(int code);

private:
    FILE *open_temporary(std::string &stored_name, const char *pattern);
    bool write_parser_file_from_table();

    bool semantic_mode_ = false;
    // Names of the temporary files in the current directory; empty until
    // the file exists, and again once finish has deleted it.
    std::string action_temp_name_;
    std::string attrs_temp_name_;
    std::string table_temp_name_;
};

// Opens `name` through the directory search, or ends the run with code 2
// after "murla: <name>: <the system's description>".
FILE *open_or_fail(const char *name, const char *mode);
