#include "output/description_tables.h"

#include <cstdio>
#include <string>

#include "output/table_text.h"

namespace {

// One symbol name as a C string literal.
void write_name_literal(FILE *out, const std::string &name) {
    putc('"', out);
    for (unsigned char c : name) {
        if (c == '"' || c == '\\')
            fprintf(out, "\\%c", c);
        else if (c == '\n')
            fputs("\\n", out);
        else if (c == '\t')
            fputs("\\t", out);
        else if (c == '\b')
            fputs("\\b", out);
        else if (c < 32 || c >= 127)
            fprintf(out, "\\%03o", c);
        else
            putc(c, out);
    }
    putc('"', out);
}

}  // namespace

void write_translation_table(FILE *out, const Grammar &grammar) {
    if (!grammar.translations_flag) {
        fputs("\n#define YYTRANSLATE(x) (x)\n", out);
        return;
    }
    fputs("\n#define YYTRANSLATE(x) (yytranslate[x])\n", out);
    TableText text(out);
    text.open_fixed(grammar.token_count < 127 ? "\nstatic char yytranslate[] = {     0"
                                              : "\nstatic short yytranslate[] = {     0");
    for (int u = 1; u <= grammar.max_user_token; ++u)
        text.element(entry_or(grammar.token_translation, u, 2));
    text.close();
}

void write_rhs_tables(FILE *out, const Grammar &grammar) {
    TableText text(out);
    text.open_fixed("\nstatic short yyprhs[] = {     0");
    for (int r = 1; r <= grammar.rule_count; ++r) text.element(grammar.rule_rhs_start[r]);
    text.close();

    // Symbols stay as they are; each rule's terminator becomes a 0.
    auto shown = [](count_t item) { return item > 0 ? item : 0; };
    text.open("\nstatic short yyrhs[] = {%6d", shown(entry_or(grammar.rule_items, 0, 0)));
    for (int i = 1; i < grammar.item_count; ++i) text.element(shown(grammar.rule_items[i]));
    text.close();
}

void write_state_symbols(FILE *out, const LalrTables &tables, int state_count) {
    TableText text(out);
    text.open_fixed("\nstatic short yystos[] = {     0");
    for (int s = 1; s < state_count; ++s) text.element(entry_or(tables.state_symbol, s, 0));
    text.close();
}

void write_rule_tables(FILE *out, Grammar &grammar) {
    TableText text(out);
    text.open_fixed("\nstatic short yyrline[] = {     0");
    for (int r = 1; r <= grammar.rule_count; ++r) text.element(grammar.rule_line[r]);
    text.close();

    text.open_fixed("\nstatic char * yytname[] = {     0");
    for (int i = 1; i <= grammar.token_count; ++i) {
        text.separator();
        write_name_literal(out, i < static_cast<int>(grammar.symbol_names.size())
                               ? grammar.symbol_names[i]
                               : std::string());
    }
    text.close();

    text.open_fixed("\nstatic short yyr1[] = {     0");
    for (int r = 1; r <= grammar.rule_count; ++r) text.element(grammar.rule_lhs[r]);
    text.close();
    release_vector(grammar.rule_lhs);

    // A rule's length is the distance to the next rule's start, less the
    // terminator.
    text.open_fixed("\nstatic short yyr2[] = {     0");
    for (int r = 1; r <= grammar.rule_count; ++r) {
        int next = r < grammar.rule_count ? grammar.rule_rhs_start[r + 1] : grammar.item_count;
        text.element(next - grammar.rule_rhs_start[r] - 1);
    }
    text.close();
    release_vector(grammar.rule_rhs_start);
}
