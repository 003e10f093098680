// One run of the generator on a command line.
#pragma once

// Answers `murla --help` and `murla --version` (and -V in POSIX mode);
// otherwise runs every phase once, in order, on the grammar the command
// line names.  Returns the exit
// code: 0 when the parser was written, 1 for an error in the command line
// or the grammar or exhausted storage, 2 for a file that cannot be opened
// or written.  Never ends the process, except through an internal error
// (exit code 3 at once).  Nothing of one run is left for the next.
int run(int argc, char **argv);
