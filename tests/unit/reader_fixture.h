// Runs the grammar reader in-process on a grammar text, with every stream
// it writes pointed at a scratch file, and collects what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "driver/diagnostics.h"
#include "driver/files.h"
#include "driver/options.h"
#include "reader/grammar.h"

namespace reader_test {

struct ReadResult {
    int exit_code = 0;   // 0 when read_grammar returned, else the RunEnd code
    Grammar grammar;
    std::string table;   // table_output
    std::string attrs;   // attrs_output
    std::string actions; // action_output
    std::string err;     // standard error
    std::string rest;    // what is left unread in grammar_input
    int line = 0;        // line_number afterwards
};

inline FILE *scratch_with(const std::string &text) {
    FILE *f = tmpfile();
    fwrite(text.data(), 1, text.size(), f);
    rewind(f);
    return f;
}

inline std::string contents(FILE *f) {
    std::string text;
    rewind(f);
    for (int c; (c = getc(f)) != EOF;) text.push_back(static_cast<char>(c));
    fclose(f);
    return text;
}

inline std::string remaining(FILE *f) {
    std::string text;
    for (int c; (c = getc(f)) != EOF;) text.push_back(static_cast<char>(c));
    fclose(f);
    return text;
}

inline ReadResult read_text(const std::string &text, const char *file_name = "g.y") {
    ReadResult result;
    grammar_file_name = file_name;
    defines_flag = 0;
    grammar_input = scratch_with(text);
    table_output = tmpfile();
    attrs_output = tmpfile();
    action_output = tmpfile();
    guard_output = nullptr;
    defines_output = nullptr;
    testing::internal::CaptureStderr();
    try {
        result.grammar = read_grammar();
    } catch (const RunEnd &end) {
        result.exit_code = end.code;
    }
    result.err = testing::internal::GetCapturedStderr();
    result.line = line_number;
    result.rest = remaining(grammar_input);
    result.table = contents(table_output);
    result.attrs = contents(attrs_output);
    result.actions = contents(action_output);
    grammar_input = table_output = attrs_output = action_output = nullptr;
    return result;
}

}  // namespace reader_test
