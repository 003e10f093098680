// murla --help and murla --version.
#pragma once

#include <optional>

// When the command line is exactly `murla --help` or `murla --version`,
// prints the answer to standard output and returns the exit code: 0, or 2
// when standard output cannot be written.  Any other command line gets no
// answer here and is left to the normal run.
std::optional<int> answer_help_or_version(int argc, char **argv);
