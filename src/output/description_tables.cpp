#include "output/description_tables.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "output/c_string.h"
#include "output/table_text.h"

namespace {

// One symbol name as a C string literal.
void write_name_literal(FILE *out, const std::string &name) {
    fprintf(out, "\"%s\"", c_string_body(name, CStringEscapes::printable).c_str());
}

// The name symbol i has in the name table: the string a declaration
// gave it, or its name.
std::string shown_name(const Grammar &grammar, int i) {
    if (i < static_cast<int>(grammar.symbol_alias.size()) && !grammar.symbol_alias[i].empty())
        return grammar.symbol_alias[i];
    return i < static_cast<int>(grammar.symbol_names.size()) ? grammar.symbol_names[i]
                                                              : std::string();
}

// A table whose element 0 is always 0, followed by one element per
// number from 1 to `last`.
template <class Element>
std::vector<count_t> from_one(int last, Element element) {
    std::vector<count_t> values(1, 0);
    // A last below 1, such as state_count - 1 without states, leaves just the leading 0.
    values.reserve(static_cast<size_t>(std::max(last, 0)) + 1);
    for (int i = 1; i <= last; ++i) values.push_back(element(i));
    return values;
}

}  // namespace

void write_translation_table(FILE *out, const Grammar &grammar) {
    if (!grammar.translations_flag) {
        fputs("\n#define YYTRANSLATE(x) (x)\n", out);
        return;
    }
    fputs("\n#define YYTRANSLATE(x) (yytranslate[x])\n", out);
    // Below 127 tokens every internal number fits in a char.
    write_table(out, "yytranslate",
                from_one(grammar.max_user_token,
                         [&](int u) { return entry_or(grammar.token_translation, u, 2); }),
                grammar.token_count < 127 ? TableType::char_type : TableType::short_type);
}

void write_rhs_tables(FILE *out, const Grammar &grammar) {
    // Each element is the index in yyrhs where the rule starts; it holds because terminators keep
    // their slots there.
    write_table(out, "yyprhs",
                from_one(grammar.rule_count, [&](int r) { return grammar.rule_rhs_start[r]; }));

    // Symbols stay as they are; each rule's terminator becomes a 0.  A
    // rule that names the end of input (YYEOF) holds a 0 of its own: the
    // lengths in yyr2 tell where each rule ends.
    std::vector<count_t> rhs(std::max<count_t>(grammar.item_count, 1));
    // A terminator is the negated rule number, so the items 5 9 -3 become 5 9 0.
    for (size_t i = 0; i < rhs.size(); ++i)
        rhs[i] = std::max<count_t>(entry_or(grammar.rule_items, static_cast<int>(i), 0), 0);
    write_table(out, "yyrhs", rhs);
}

void write_state_symbols(FILE *out, const std::vector<count_t> &state_symbols) {
    const int state_count = static_cast<int>(state_symbols.size());
    write_table(out, "yystos",
                from_one(state_count - 1, [&](int s) { return state_symbols[s]; }));
}

void write_rule_tables(FILE *out, const Grammar &grammar) {
    write_table(out, "yyrline",
                from_one(grammar.rule_count, [&](int r) { return grammar.rule_line[r]; }));

    // Element 0 stands for the end of input, which the parser names
    // itself; under %token-table the name table is the program's too, and
    // holds that name.
    TableText text(out);
    text.open_fixed(grammar.token_table_flag
                        ? "\nstatic const char *const yytname[] = {     \"end of input\""
                        : "\nstatic const char *const yytname[] = {     0");
    for (int i = 1; i <= grammar.token_count; ++i) {
        text.separator();
        write_name_literal(out, shown_name(grammar, i));
    }
    text.close();

    write_table(out, "yyr1",
                from_one(grammar.rule_count, [&](int r) { return grammar.rule_lhs[r]; }));

    // A rule's length is the distance to the next rule's start, less the
    // terminator.
    write_table(out, "yyr2", from_one(grammar.rule_count, [&](int r) {
                    int next = r < grammar.rule_count ? grammar.rule_rhs_start[r + 1]
                                                      : grammar.item_count;
                    return next - grammar.rule_rhs_start[r] - 1;
                }));
}
