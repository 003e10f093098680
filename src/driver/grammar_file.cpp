#include "driver/grammar_file.h"

#include "driver/output_choices.h"
#include "output/directive_code.h"
#include "output/grammar_code.h"
#include "output/symbol_prefix.h"
#include "output/token_defines.h"
#include "support/diagnostics.h"
#include "support/output_text.h"

namespace {

// The .sth and .gdc files of a semantic parser, from the grammar as far as
// it was read: complete after reading, as far as it got after an error.
void write_semantic_parser_files(DriverFiles &files, const Grammar &grammar,
                                 const OutputSettings &settings, bool complete) {
    OutputText attrs = files.output_text(files.attrs_file_name);
    OutputText guards = files.output_text(files.guard_file_name);
    // The guard file includes the .sth file first, and so takes its renaming.
    write_symbol_prefix_defines(attrs.stream(), settings.symbol_prefix, true);
    write_code_blocks(attrs, grammar, CodePlace::requires_);
    write_declarations_text(attrs, grammar);
    write_code_blocks(attrs, grammar, CodePlace::provides);
    write_guard_function(guards, grammar, files.attrs_file_name);
    if (complete)
        files.use_semantic_parser(attrs, guards);
    else
        files.keep_semantic_parser_files(attrs, guards);
}

}  // namespace

void read_grammar_file(const Options &options, DriverFiles &files, Grammar &grammar) {
    // The text goes once it is read: the trailing code is kept in the grammar.
    const std::string text = files.take_grammar_text();
    const int code =
        code_of_ending([&] { read_grammar(text, options.grammar_file_name, grammar); });
    const OutputSettings settings = output_settings(options, grammar);
    if (grammar.semantic_parser_flag)
        write_semantic_parser_files(files, grammar, settings, code == 0);
    if (code != 0) throw RunEnd{code};
    if (options.defines_flag) {
        OutputText header = files.output_text(files.defines_file_name);
        write_header_code_requires(header, grammar);
        write_header(header.stream(), grammar, settings);
        write_header_code_provides(header, grammar);
        files.write_header(header);
    }
}
