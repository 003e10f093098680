// The streams and file names of one run.  The driver makes the object,
// opens the files and closes them at the end; each phase reads and writes
// the streams it is handed here.
#pragma once

#include <cstdio>
#include <string>

class RunFiles {
public:
    FILE *grammar_input = nullptr;   // after reading: the trailing code
    FILE *skeleton_input = nullptr;  // murla.sim; murla.hai in semantic mode
    FILE *report_output = nullptr;   // <base>.out with -v, else null
    FILE *defines_output = nullptr;  // <base>.tbh with -d, else null; null once written
    FILE *action_output = nullptr;   // temporary "acXXXXXX", w+
    FILE *attrs_output = nullptr;    // temporary "atXXXXXX", w+; <base>.sth (w+) in semantic mode
    FILE *table_output = nullptr;    // temporary "taXXXXXX", w+; becomes <base>.tbc
    FILE *guard_output = nullptr;    // <base>.gdc in semantic mode, w+
    FILE *graph_output = nullptr;    // <base>.dot with -g, else null
    // The .sth and .gdc files are read back as well as written: a #line
    // back to the file itself counts the lines written before it.

    std::string parser_file_name;   // <base>.tbc
    std::string defines_file_name;  // <base>.tbh
    std::string report_file_name;   // <base>.out
    std::string attrs_file_name;    // <base>.sth
    std::string guard_file_name;    // <base>.gdc
    std::string graph_file_name;    // <base>.dot

    // Switches to the semantic-parser skeleton and files: from here on
    // skeleton_input reads murla.hai, attrs_output writes the .sth file
    // (which starts with the attribute text written so far) and
    // guard_output the .gdc file.  Only the first call acts.
    virtual void switch_to_semantic_parser() = 0;
    // Rewinds `stream`, which this run has written, to read it back from
    // its start.  A failed write to it, or a failed flush of what it still
    // buffers, ends the run first (code 2): the rewind would clear the
    // stream's error indicator and hide the failure.
    virtual void rewind_for_reading(FILE *stream) = 0;
    // Closes `stream`, an output this run has finished writing, and sets it
    // to null.  A failed write, flush or close ends the run (code 2).
    virtual void close_output(FILE *&stream) = 0;

    RunFiles(const RunFiles &) = delete;
    RunFiles &operator=(const RunFiles &) = delete;

protected:
    RunFiles() = default;
    ~RunFiles() = default;
};

// Copies `from`, from its current position to its end, onto `to`.  False
// when a read or a write failed (errno tells why; the stream that failed
// has its error indicator set).
bool copy_stream(FILE *from, FILE *to);
