/*
 * Turns the symbols and the rule list collected by the reader into the numbered tables of the
 * grammar. pack_symbols settles the symbols whose class is still unknown, then numbers tokens
 * before nonterminals and builds the translation from the scanner's numbers. pack_rules flattens
 * the node list into arrays and has to run after it, because it copies the final symbol numbers.
 * Both rely on the counts made while the rules were read.
 */
#include "reader/symbol_numbering.h"

#include <cstdio>

#include "reader/reader_state.h"
#include "reader/symbol_table.h"
#include "support/diagnostics.h"

namespace {

constexpr count_t first_automatic_user_number = 256;
// Fills the translation entries that no token claims, and so also marks an entry as free while the
// table is built.
constexpr count_t illegal_token = 2;

// YYEOF, used but never declared or given rules, is the end of input,
// symbol 0, and not a symbol of its own.
void name_end_of_input(ReaderState &reader) {
    auto found = reader.symbols_by_name.find(std::string_view("YYEOF"));
    if (found == reader.symbols_by_name.end()) return;
    symbol_entry *s = *found;
    if (s->symbol_class != SymbolClass::unknown) return;
    s->symbol_class = SymbolClass::token;
    s->number = 0;
    reader.end_of_input_entry = s;
    // Symbol 0 already has its place in both counts, so the separate one counted for this entry is
    // taken back.
    --reader.grammar.symbol_count;
    --reader.grammar.token_count;
}

// Symbols used but never declared or given rules become nonterminals
// without rules.
void define_unknown_symbols(ReaderState &reader) {
    Grammar &g = reader.grammar;
    for (symbol_entry &s : reader.symbol_records) {
        if (s.symbol_class != SymbolClass::unknown) continue;
        fprintf(stderr, "symbol %s used, not defined as token, and no rules for it\n",
                s.name.c_str());
        make_nonterminal(reader, &s);
        // The symbol was counted as a token while its class was unknown. The count has to be right
        // before number_symbols uses it as the offset of the nonterminals.
        --g.token_count;
    }
}

void number_symbols(ReaderState &reader) {
    Grammar &g = reader.grammar;
    int next_token_number = 1;
    int next_user_number = first_automatic_user_number;
    for (symbol_entry &record : reader.symbol_records) {
        symbol_entry *s = &record;
        if (s == reader.end_of_input_entry) continue;
        if (s->symbol_class == SymbolClass::nonterminal) {
            // A nonterminal's number has so far been relative to the nonterminals. With 5 tokens,
            // one that carried 0 becomes 5.
            s->number = static_cast<count_t>(s->number + g.token_count);
        } else {
            if (g.translations_flag && s->user_number == 0) {
                // The counter is an int, so it can pass count_limit and be caught here before it
                // is narrowed to count_t.
                if (next_user_number > count_limit)
                    limit_exceeded(reader.position, "token numbers");
                s->user_number = static_cast<count_t>(next_user_number++);
            }
            if (s->user_number > g.max_user_token) g.max_user_token = s->user_number;
            s->number = static_cast<count_t>(next_token_number++);
            g.token_user_number[s->number] = s->user_number;
        }
        g.symbol_names[s->number] = s->name;
        g.symbol_alias[s->number] = s->alias;
        g.symbol_precedence[s->number] = s->precedence;
        g.symbol_assoc[s->number] = s->assoc;
    }
}

void fill_token_translation(ReaderState &reader) {
    Grammar &g = reader.grammar;
    g.token_translation.assign(static_cast<size_t>(g.max_user_token) + 1, illegal_token);
    for (symbol_entry &record : reader.symbol_records) {
        const symbol_entry *s = &record;
        if (s->number >= g.token_count || s == reader.end_of_input_entry) continue;
        count_t &entry = g.token_translation[s->user_number];
        // An entry that is no longer free belongs to an earlier token, whose symbol number leads
        // to its name for the message.
        if (entry != illegal_token)
            fatal_error_format(reader.position, "tokens %s and %s both assigned number %d",
                               g.symbol_names[entry].c_str(), s->name.c_str(), s->user_number);
        entry = s->number;
    }
}

void check_start_symbol(ReaderState &reader) {
    Grammar &g = reader.grammar;
    symbol_entry *start = reader.start_symbol_entry;
    // Numbers are final by now, so anything below token_count is a token. A start symbol that was
    // merely used became a nonterminal without rules and fails the second test.
    if (start->number < g.token_count)
        fatal_error_format(reader.position, "the start symbol %s is a token", start->name.c_str());
    if (!start->has_rules)
        fatal_error_format(reader.position, "the start symbol %s is undefined",
                           start->name.c_str());
    g.start_symbol = start->number;
}

}  // namespace

void pack_symbols(ReaderState &reader) {
    Grammar &g = reader.grammar;
    // Has to come first, since it may lower the symbol count that sizes the tables below.
    name_end_of_input(reader);
    g.symbol_names.assign(g.symbol_count, std::string());
    g.symbol_names[0].push_back('$');
    g.symbol_precedence.assign(g.symbol_count, 0);
    g.symbol_assoc.assign(g.symbol_count, Assoc::none);
    g.symbol_alias.assign(g.symbol_count, std::string());
    g.token_user_number.assign(g.token_count, 0);
    // The translation table thus covers codes 0 to 255 even when no token has a larger number.
    g.max_user_token = 255;
    // Every grammar translates the scanner's numbers, so that tokens
    // without a number of their own get 258, 259, ... (after error and
    // $illegal.) whether or not it has a character literal: a character
    // the scanner returns raw is then never taken for a named token.
    g.translations_flag = true;

    define_unknown_symbols(reader);
    number_symbols(reader);
    if (g.translations_flag) fill_token_translation(reader);
    g.error_token = reader.error_symbol_entry->number;
    // The table was sized before unknown symbols left the token count, so it is cut to the final
    // size.
    g.token_user_number.resize(g.token_count);
    check_start_symbol(reader);
}

void pack_rules(ReaderState &reader) {
    Grammar &g = reader.grammar;
    // One element more than the items counted, for the closing 0.
    g.rule_items.assign(static_cast<size_t>(g.item_count) + 1, 0);
    g.rule_lhs.assign(static_cast<size_t>(g.rule_count) + 1, 0);
    g.rule_rhs_start.assign(static_cast<size_t>(g.rule_count) + 1, 0);
    g.rule_precedence.assign(static_cast<size_t>(g.rule_count) + 1, 0);

    int rule = 1;
    int item = 0;
    grammar_node *node = reader.grammar_list;
    while (node) {
        g.rule_lhs[rule] = node->symbol->number;
        g.rule_rhs_start[rule] = static_cast<count_t>(item);
        symbol_entry *prec_symbol = node->prec_symbol;
        // Ends on the closing node, whose successor is the left side of the next rule or null.
        for (node = node->next; node->symbol; node = node->next) {
            g.rule_items[item++] = node->symbol->number;
            if (node->symbol == reader.end_of_input_entry) g.end_of_input_in_rules = true;
            // Later tokens overwrite earlier ones, so the rule takes the precedence of its last
            // token; nonterminals do not count.
            if (node->symbol->symbol_class == SymbolClass::token)
                g.rule_precedence[rule] = node->symbol->precedence;
        }
        if (prec_symbol) g.rule_precedence[rule] = prec_symbol->precedence;
        // The negated rule number ends the right side and tells which rule it was. With "@1:" as
        // rule 1 and "a: b @1 c" as rule 2, the items are -1, b, @1, c, -2, 0, and the right sides
        // start at 0 and 1.
        g.rule_items[item++] = static_cast<count_t>(-rule);
        ++rule;
        node = node->next;
    }
    g.rule_items[item] = 0;
}
