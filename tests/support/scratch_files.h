// The files of a run on anonymous temporary streams, for running the phases
// in-process.  Header only, so that the benchmark can use it as well.
#pragma once

#include <cstdio>
#include <string>

#include "support/run_files.h"

namespace test_support {

class ScratchFiles final : public RunFiles {
public:
    // Every stream starts closed (null); a test opens the ones its phase
    // uses, with scratch() or holding().
    ScratchFiles() = default;
    ~ScratchFiles() {
        for (FILE **stream : {&grammar_input, &skeleton_input, &report_output, &defines_output,
                              &action_output, &attrs_output, &table_output, &guard_output,
                              &graph_output})
            if (*stream) std::fclose(*stream);
    }

    // An empty stream for writing and reading back.
    static FILE *scratch() { return std::tmpfile(); }
    // A stream that holds `text`, positioned at its start.
    static FILE *holding(const std::string &text) {
        FILE *stream = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), stream);
        std::rewind(stream);
        return stream;
    }

    // The attribute text keeps going to the same stream, as it goes on into
    // the .sth file of a real run; the guard function gets a scratch stream.
    void switch_to_semantic_parser() override {
        ++semantic_switches;
        if (!guard_output) guard_output = scratch();
    }

    void rewind_for_reading(FILE *stream) override { std::rewind(stream); }
    void close_output(FILE *&stream) override {
        std::fclose(stream);
        stream = nullptr;
    }

    int semantic_switches = 0;
};

}  // namespace test_support
