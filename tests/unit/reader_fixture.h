// Runs the grammar reader in-process on a grammar text, and renders the C
// text it recorded through the output phase's writers, for the tests that
// check what the reader copied.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "output/grammar_code.h"
#include "output/parser_file.h"
#include "output/token_defines.h"
#include "reader/grammar.h"
#include "support/diagnostics.h"
#include "support/output_text.h"

namespace reader_test {

struct ReadResult {
    int exit_code = 0;   // 0 when read_grammar returned, else the RunEnd code
    Grammar grammar;
    std::string table;   // the banner and the token defines of the parser file
    std::string attrs;   // the declarations text, alone in a file "g.tbc"
    std::string actions; // the action switch, alone in a file "g.tbc"
    std::string guards;  // the guard function ("g.gdc"), in semantic-parser mode
    std::string err;     // standard error
    std::string rest;    // the trailing code
    int line = 0;        // the last line read (of a grammar read to its end)
};

inline std::string rendered(const char *file_name, void (*write)(OutputText &, const Grammar &),
                            const Grammar &grammar) {
    OutputText text(file_name);
    write(text, grammar);
    return std::string(text.text());
}

inline ReadResult read_text(const std::string &text, const char *file_name = "g.y") {
    ReadResult result;
    testing::internal::CaptureStderr();
    try {
        read_grammar(text, file_name, result.grammar);
    } catch (const RunEnd &end) {
        result.exit_code = end.code;
    }
    result.err = testing::internal::GetCapturedStderr();
    const Grammar &g = result.grammar;
    result.line = g.source.line;
    result.rest = g.text.trailing_code.text;
    result.attrs = rendered("g.tbc", [](OutputText &out, const Grammar &grammar) { write_declarations_text(out, grammar); }, g);
    result.actions = rendered(
        "g.tbc", [](OutputText &out, const Grammar &grammar) { write_action_switch(out, grammar, "g.sth"); }, g);
    if (g.semantic_parser_flag)
        result.guards = rendered(
            "g.gdc", [](OutputText &out, const Grammar &grammar) { write_guard_function(out, grammar, "g.sth"); },
            g);
    if (result.exit_code == 0) {
        OutputText table("g.tbc");
        write_banner(table.stream(), g);
        write_token_defines(table.stream(), g);
        result.table = table.text();
    }
    return result;
}

}  // namespace reader_test
