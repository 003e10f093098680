/*
 * Turns the grammar's symbols into preprocessor lines; the header writer reuses the token loop, so
 * the parser file and the header get their token numbers from the same code.
 */
#include "output/token_defines.h"

#include "output/grammar_code.h"
#include "output/symbol_prefix.h"

namespace {

bool has_c_name(const Grammar &grammar, int token) {
    const std::string &name = grammar.symbol_names[token];
    // A quote or a dot cannot be part of a macro name, so '+' or a.b gets no line.
    return token != grammar.error_token && name[0] != '\'' && name.find('.') == std::string::npos;
}

}  // namespace

void write_token_defines(FILE *out, const Grammar &grammar) {
    // Starts at 1, so symbol 0 gets no define.
    for (int t = 1; t < grammar.token_count; ++t) {
        if (!has_c_name(grammar, t)) continue;
        const char *name = grammar.symbol_names[t].c_str();
        // With translations, internal token 5 whose user number is 260 prints 260 here, while its
        // T line below still prints 5.
        fprintf(out, "#define\t%s\t%d\n", name,
                grammar.translations_flag ? grammar.token_user_number[t] : t);
        if (grammar.semantic_parser_flag) fprintf(out, "#define\tT%s\t%d\n", name, t);
    }
    putc('\n', out);
}

void write_header(FILE *out, const Grammar &grammar, const OutputSettings &settings) {
    write_symbol_prefix_defines(out, settings.symbol_prefix, grammar.semantic_parser_flag);
    write_token_defines(out, grammar);
    // Nonterminals are numbered straight after the tokens, so i is printed as it stands; '@'
    // cannot occur in a macro name.
    if (grammar.semantic_parser_flag)
        for (int i = grammar.token_count; i < grammar.symbol_count; ++i)
            if (grammar.symbol_names[i][0] != '@')
                fprintf(out, "#define\tNT%s\t%d\n", grammar.symbol_names[i].c_str(), i);
    write_scanner_declarations(out, grammar);
}
