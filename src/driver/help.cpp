// murla --help and murla --version, and the usage.
#include "driver/help.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

// The extern declaration in help.h gives this constant external linkage; without it a const at
// namespace scope would be private to this file, and options.cpp could not print it after a
// command line error.
const char *const usage_text =
    "usage: murla [-degltvWy] [-b file_prefix] [-o file] [-p sym_prefix] [--yacc] grammar.y\n"
    "       murla --help | --version\n";

namespace {

// Starts with a line end so that a blank line parts it from the usage, which is put in front when
// it is printed. Nothing ties this text to the option letters read in options.cpp, so a change
// there has to be made here by hand.
const char *const help_text =
    "\n"
    "Writes the LALR(1) parser for grammar.y to grammar.tbc.  Run under the name\n"
    "POSIX gives the parser generator, or with --yacc, it writes y.tab.c\n"
    "(y.tab.h, y.output) instead.\n"
    "\n"
    "Options may come before and after the grammar; -- ends them.  Letters may be\n"
    "grouped (-dv), and outside POSIX mode given in either case.  An option's\n"
    "argument may follow its letter at once (-bname) or as the next argument.\n"
    "  -b prefix  name the outputs prefix.tab.c, prefix.tab.h, prefix.output\n"
    "  -d         also write the token definitions to grammar.tbh\n"
    "  -e         explain each conflict left with an example input, on standard error\n"
    "  -g         also write the automaton as a Graphviz graph to grammar.dot\n"
    "  -l         write no #line directives\n"
    "  -o file    write the parser to file, the header to file less .c (or .tbc)\n"
    "             plus .h, the listing to that name plus .output\n"
    "  -p prefix  start the parser's external names with prefix in place of yy\n"
    "  -t         compile the trace into the parser: YYDEBUG 1 unless defined\n"
    "  -v         also write the listing of the parser's states to grammar.out\n"
    "  -W         treat the warnings about the grammar as errors: no parser is written\n"
    "  -y         name the outputs y.tbc, y.tbh, y.out whatever the grammar is called\n"
    "             (in POSIX mode: accepted, and changes nothing)\n"
    "  -V         in POSIX mode: print the version and exit (elsewhere the same as -v)\n"
    "  --yacc     POSIX mode, as when run under the command name POSIX defines\n"
    "  --full-listing  write the listing as -v does, and in it also number the\n"
    "             rules, show every item of each state with the look-ahead tokens\n"
    "             of each reduction, and the precedences each decision compared\n"
    "  --direct   write the automaton as C code beside the tables\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "The skeletons murla.sim and murla.hai are looked for in the current folder,\n"
    "as named, along VEZUZERO, along PATH, and last in the share/murla folder\n"
    "beside the bin/ folder of this murla.  A grammar named with a folder is read\n"
    "from there; a bare grammar name is looked for as the skeletons are, but not\n"
    "in share/murla.  In POSIX mode the grammar is read as named, never searched.\n";

// Writes `text` as it stands, with no format characters read in it, and returns the exit code for
// the run.
int print(const char *text) {
    std::fputs(text, stdout);
    // The result of fputs can be ignored because a failed write leaves the stream's error flag set
    // for ferror. The flush is needed because short text may sit in the buffer: on a full disk
    // fputs can succeed and only fflush fail, which then gives 2.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "murla: standard output: %s\n", std::strerror(errno));
    return 2;
}

}  // namespace

// argc counts the program name, so 2 means a single argument. With anything beside it, as in
// `murla --help x.y`, the result is empty and the normal scan then refuses --help as an illegal
// option.
std::optional<int> answer_help_or_version(int argc, char **argv) {
    if (argc != 2) return std::nullopt;
    // The joined string is a temporary that lives until print has returned, so the pointer stays
    // valid for the whole call.
    if (std::strcmp(argv[1], "--help") == 0) return print((std::string(usage_text) + help_text).c_str());
    if (std::strcmp(argv[1], "--version") == 0) return print_version();
    return std::nullopt;
}

// The text is joined from adjacent literals, so MURLA_VERSION has to be a string literal itself.
int print_version() { return print("murla " MURLA_VERSION "\n"); }
