// The parser file, in the order the generated parser needs it.
#include "output/parser_file.h"

#include <cstdio>

#include "output/description_tables.h"
#include "output/directive_code.h"
#include "output/direct_code.h"
#include "output/grammar_code.h"
#include "output/symbol_prefix.h"
#include "output/skeleton_text.h"
#include "output/table_packing.h"
#include "output/table_text.h"
#include "output/token_defines.h"
#include "output/trace_tables.h"
#include "output/yyerror_declaration.h"

namespace {

// The declarations text itself, or in semantic-parser mode an #include of
// the .sth file that holds it.
void write_declarations(OutputText &out, const Grammar &grammar,
                        const std::string &attrs_file_name, bool direct) {
    if (grammar.semantic_parser_flag)
        fprintf(out.stream(), "#include \"%s\"\n", attrs_file_name.c_str());
    else
        write_declarations_text(out, grammar, direct);
}

// A grammar that names the end of input YYEOF in its rules gets the
// names of the scanner's special numbers for its actions and code: YYEOF
// (0, which the skeleton defines the same way), YYerror (the error token)
// and YYUNDEF (the illegal token, a number the grammar gives no token).
void write_scanner_token_names(FILE *out, const Grammar &grammar) {
    fputs("#ifndef YYEOF\n#define YYEOF 0\n#endif\n", out);
    fprintf(out, "#ifndef YYerror\n#define YYerror %d\n#endif\n",
            grammar.token_user_number[grammar.error_token]);
    fprintf(out, "#ifndef YYUNDEF\n#define YYUNDEF %d\n#endif\n", grammar.token_user_number[2]);
}

// What -t (or %debug), %error-verbose and %token-table compile in, after
// the grammar's declarations, so that a definition of the grammar's own
// (or of the compiler's command line) wins.
void write_directive_defines(FILE *out, const Grammar &grammar, const OutputSettings &settings) {
    if (settings.trace) fputs("#ifndef YYDEBUG\n#define YYDEBUG 1\n#endif\n", out);
    if (grammar.error_verbose_flag)
        fputs("#ifndef YYERROR_VERBOSE\n#define YYERROR_VERBOSE 1\n#endif\n", out);
    if (grammar.token_table_flag) fprintf(out, "#define YYNTOKENS %d\n", grammar.token_count);
    if (grammar.end_of_input_in_rules) write_scanner_token_names(out, grammar);
}

// An #ident line for each %ident, in the grammar's order.
void write_idents(FILE *out, const Grammar &grammar) {
    for (const std::string &text : grammar.idents) fprintf(out, "#ident %s\n", text.c_str());
}

void write_parser_constants(FILE *out, const Grammar &grammar, const ParserTables &parser) {
    fprintf(out, "\n\n#define\tYYFINAL\t\t%d\n", parser.final_state);
    fprintf(out, "#define\tYYFLAG\t\t%d\n", parser_flag(grammar, parser.state_count));
    fprintf(out, "#define\tYYNTBASE\t%d\n", grammar.token_count);
    // The skeleton's state stack holds shorts unless told otherwise.
    if (wide_state_stack(parser.state_count)) fputs("#define\tYYSTATE_TYPE\tint\n", out);
}

}  // namespace

void write_banner(FILE *out, const Grammar &grammar) {
    fprintf(out, "\n/*  A Murla parser, made from %s  */\n\n", grammar.source.file_name);
}

void write_parser_file(OutputText &parser, const ParserFileSources &sources, const Grammar &grammar,
                       const ParserTables &tables) {
    FILE *out = parser.stream();
    write_banner(out, grammar);
    write_code_blocks(parser, grammar, CodePlace::top);
    write_idents(out, grammar);
    write_symbol_prefix_defines(out, sources.settings.symbol_prefix, grammar.semantic_parser_flag);
    write_token_defines(out, grammar);
    // A semantic parser has its requires and provides blocks from the
    // .sth file, around the declarations there.
    if (!grammar.semantic_parser_flag) write_code_blocks(parser, grammar, CodePlace::requires_);
    write_declarations(parser, grammar, sources.attrs_file_name, sources.direct);
    write_directive_defines(out, grammar, sources.settings);
    if (!grammar.semantic_parser_flag) write_code_blocks(parser, grammar, CodePlace::provides);
    write_code_blocks(parser, grammar, CodePlace::plain);
    fputs("#include <stdio.h>\n\n", out);
    write_parser_constants(out, grammar, tables);
    write_translation_table(out, grammar);
    if (grammar.semantic_parser_flag) write_rhs_tables(out, grammar);
    write_trace_tables(out, grammar);
    // The destructor calls find each stack entry's symbol there.
    if (grammar.semantic_parser_flag || has_destructors(grammar))
        write_state_symbols(out, tables.state_symbols);
    write_rule_tables(out, grammar);
    write_action_tables(out, grammar, tables);
    fputs(grammar.pure_parser_flag ? "#define YYIMPURE 1\n\n" : "#define YYPURE 1\n\n", out);
    write_yyerror_declaration(out, grammar);
    write_skeleton(
        parser, sources.skeleton, grammar,
        [&](OutputText &text) {
            if (sources.direct)
                write_direct_code(text, grammar, tables);
            else
                write_action_switch(text, grammar, sources.attrs_file_name);
        },
        [&](OutputText &text) {
            if (sources.direct) write_direct_support(text, grammar, tables);
        });
    write_trailing_code(parser, grammar);
}
