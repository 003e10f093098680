/*
 * Keeps one record per symbol name, numbers nonterminals as they become known, and finally drops
 * the records along with the reader's pointers to them.
 */
#include "reader/symbol_table.h"

symbol_entry *intern_symbol(ReaderState &reader, const std::string &name) {
    auto found = reader.symbols_by_name.find(std::string_view(name));
    if (found != reader.symbols_by_name.end()) return *found;

    // Counted first, so a full count ends the run before a record is added.
    count_up(reader.grammar.symbol_count, reader.position, "symbols");
    symbol_entry &entry = reader.symbol_records.emplace_back();
    entry.name = name;
    reader.symbols_by_name.insert(&entry);
    return &entry;
}

void make_nonterminal(ReaderState &reader, symbol_entry *entry) {
    if (entry->symbol_class == SymbolClass::nonterminal) return;
    entry->symbol_class = SymbolClass::nonterminal;
    // The count before the increase is the number: at 5, the entry gets 5 and the count becomes 6.
    entry->number = reader.grammar.nonterminal_count;
    count_up(reader.grammar.nonterminal_count, reader.position, "nonterminals");
}

// The packed tables hold their own copies of the names, so the records
// can all go.
void release_symbol_table(ReaderState &reader) {
    reader.symbols_by_name.clear();
    reader.symbols_by_alias.clear();
    reader.symbol_records.clear();
    reader.token_symbol = nullptr;
    reader.pushed_symbol = nullptr;
    reader.start_symbol_entry = nullptr;
    reader.error_symbol_entry = nullptr;
    reader.grammar_nodes.clear();
    reader.grammar_list = nullptr;
    reader.grammar_tail = nullptr;
}
