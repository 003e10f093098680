// The command line: the option letters, the long options, and the grammar
// file name.
#pragma once

struct Options {
    bool defines_flag = false;      // -d: write the token header
    bool examples_flag = false;     // -e: an example for every conflict
    bool verbose_flag = false;      // -v: write the listing
    bool graph_flag = false;        // -g: write the automaton as a Graphviz graph
    // --full-listing: the listing also numbers the rules, shows every item
    // of each state with its look-aheads, and the precedence decisions;
    // it implies -v.
    bool full_listing_flag = false;
    bool fixed_names_flag = false;  // -y: murla's names from "y.y"; nothing in POSIX mode
    bool warnings_as_errors_flag = false;  // -W: the grammar's warnings end the run
    bool no_line_directives = false;  // -l: no #line in the outputs
    bool debug_flag = false;          // -t: the trace compiled in
    bool direct_flag = false;         // --direct: the automaton written as C code
    const char *symbol_prefix = nullptr;     // -p sym_prefix, or null
    const char *file_prefix = nullptr;       // -b file_prefix, or null
    const char *output_file_name = nullptr;  // -o file, or null
    // Run under posix_command_name, or given the POSIX-mode option: the names
    // y.tab.c, y.tab.h and y.output, letters in one case only, and the
    // grammar opened as named.
    bool posix_mode = false;
    bool version_request = false;  // -V in POSIX mode: print the version only
    const char *grammar_file_name = nullptr;  // as typed
};

// Reads the whole command line: options may come before and after the
// grammar file, up to a "--", after which every argument is a file name.
// Every flag starts cleared.  An illegal option, an option without its
// argument or a missing grammar file ends the run (code 1) with
// "murla: <message>" and the usage on standard error.
Options parse_command_line(int argc, char **argv);

// The name POSIX gives the parser generator: run under it, murla is in
// POSIX mode.
inline constexpr const char *posix_command_name = "yacc";
// Whether `word` is the long option that asks for POSIX mode: the
// command's name after "--".
bool is_posix_mode_option(const char *word);

// True when `program`, the name the program was run under (argv[0]), is
// posix_command_name once its folder is left off.
bool has_posix_name(const char *program);
