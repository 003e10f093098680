// The command line: options -d, -e, -v, -y and the grammar file name.
#pragma once

struct Options {
    bool defines_flag = false;      // -d: write <base>.tbh
    bool examples_flag = false;     // -e: an example for every conflict
    bool verbose_flag = false;      // -v: write <base>.out
    bool fixed_names_flag = false;  // -y: output names from "y.y"
    bool warnings_as_errors_flag = false;  // -W: the grammar's warnings end the run
    const char *grammar_file_name = nullptr;  // as typed
};

// Every flag starts cleared.  An illegal option or a missing grammar file
// ends the run through fatal_error, naming "(null)" and line 0.
Options parse_command_line(int argc, char **argv);
