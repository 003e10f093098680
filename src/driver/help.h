// murla --help and murla --version, and the usage shown after an error of
// the command line.
#pragma once

#include <optional>

// The two lines of the usage, ending with a line end; the help starts
// with them.
extern const char *const usage_text;

// When the command line is exactly `murla --help` or `murla --version`,
// prints the answer to standard output and returns the exit code: 0, or 2
// when standard output cannot be written.  Any other command line gets no
// answer here and is left to the normal run.
std::optional<int> answer_help_or_version(int argc, char **argv);

// Prints "murla <version>" to standard output and returns the exit code
// as answer_help_or_version does.
int print_version();
