// The parser file, in the order the generated parser needs it.
#include "output/parser_file.h"

#include <algorithm>
#include <cstdio>

#include "output/description_tables.h"
#include "output/direct_code.h"
#include "output/grammar_code.h"
#include "output/table_packing.h"
#include "output/table_text.h"
#include "output/token_defines.h"

namespace {

// The declarations text itself, or in semantic-parser mode an #include of
// the .sth file that holds it.
void write_declarations(OutputText &out, const Grammar &grammar,
                        const std::string &attrs_file_name) {
    if (grammar.semantic_parser_flag)
        fprintf(out.stream(), "#include \"%s\"\n", attrs_file_name.c_str());
    else
        write_declarations_text(out, grammar);
}

void write_parser_constants(FILE *out, const Grammar &grammar, const ParserTables &parser) {
    fprintf(out, "\n\n#define\tYYFINAL\t\t%d\n", parser.final_state);
    fprintf(out, "#define\tYYFLAG\t\t%d\n", parser_flag(grammar, parser.state_count));
    fprintf(out, "#define\tYYNTBASE\t%d\n", grammar.token_count);
    // The skeleton's state stack holds shorts unless told otherwise.
    if (wide_state_stack(parser.state_count)) fputs("#define\tYYSTATE_TYPE\tint\n", out);
}

// The skeleton, with the action switch in place of every '$' (in a direct
// parser the direct code, which holds the actions).
void splice_skeleton(OutputText &out, const ParserFileSources &sources, const Grammar &grammar,
                     const ParserTables &tables) {
    const std::string_view skeleton = sources.skeleton;
    for (size_t start = 0; start < skeleton.size();) {
        const size_t mark = std::min(skeleton.find('$', start), skeleton.size());
        out.write(skeleton.substr(start, mark - start));
        if (mark < skeleton.size() && sources.direct)
            write_direct_code(out, grammar, tables);
        else if (mark < skeleton.size())
            write_action_switch(out, grammar, sources.attrs_file_name);
        start = mark + 1;
    }
}

}  // namespace

void write_banner(FILE *out, const Grammar &grammar) {
    fprintf(out, "\n/*  A Murla parser, made from %s  */\n\n", grammar.source.file_name);
}

void write_parser_file(OutputText &parser, const ParserFileSources &sources, const Grammar &grammar,
                       const ParserTables &tables) {
    FILE *out = parser.stream();
    write_banner(out, grammar);
    write_token_defines(out, grammar);
    write_declarations(parser, grammar, sources.attrs_file_name);
    fputs("#include <stdio.h>\n\n", out);
    write_parser_constants(out, grammar, tables);
    write_translation_table(out, grammar);
    if (grammar.semantic_parser_flag) write_rhs_tables(out, grammar);
    if (grammar.semantic_parser_flag) write_state_symbols(out, tables.state_symbols);
    write_rule_tables(out, grammar);
    write_action_tables(out, grammar, tables);
    fputs(grammar.pure_parser_flag ? "#define YYIMPURE 1\n\n" : "#define YYPURE 1\n\n", out);
    splice_skeleton(parser, sources, grammar, tables);
    write_trailing_code(parser, grammar);
}
