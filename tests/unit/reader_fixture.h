// Runs the grammar reader in-process on a grammar text, with every stream
// it writes pointed at a scratch file, and collects what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "reader/grammar.h"
#include "support/cli_run.h"
#include "support/diagnostics.h"
#include "support/scratch_files.h"

namespace reader_test {

struct ReadResult {
    int exit_code = 0;   // 0 when read_grammar returned, else the RunEnd code
    Grammar grammar;
    std::string table;   // table_output
    std::string attrs;   // attrs_output
    std::string actions; // action_output
    std::string guards;  // guard_output, in semantic-parser mode
    std::string err;     // standard error
    std::string rest;    // what is left unread in grammar_input
    int line = 0;        // the last line read (of a grammar read to its end)
};

inline std::string remaining(FILE *f) {
    std::string text;
    for (int c; (c = getc(f)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

inline ReadResult read_text(const std::string &text, const char *file_name = "g.y") {
    using test_support::ScratchFiles;
    ReadResult result;
    ScratchFiles files;
    files.grammar_input = ScratchFiles::holding(text);
    files.table_output = ScratchFiles::scratch();
    files.attrs_output = ScratchFiles::scratch();
    files.action_output = ScratchFiles::scratch();
    testing::internal::CaptureStderr();
    try {
        result.grammar = read_grammar(files, file_name);
    } catch (const RunEnd &end) {
        result.exit_code = end.code;
    }
    result.err = testing::internal::GetCapturedStderr();
    result.line = result.grammar.source.line;
    result.rest = remaining(files.grammar_input);
    result.table = test_support::stream_contents(files.table_output);
    result.attrs = test_support::stream_contents(files.attrs_output);
    result.actions = test_support::stream_contents(files.action_output);
    if (files.guard_output) result.guards = test_support::stream_contents(files.guard_output);
    return result;
}

}  // namespace reader_test
