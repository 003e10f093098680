#include "reader/symbol_table.h"

#include <algorithm>
#include <cstdint>
#include <vector>

void init_symbol_table(ReaderState &reader) {
    reader.symbol_buckets.assign(symbol_bucket_count, nullptr);
    reader.symbol_records.clear();
    reader.first_symbol = nullptr;
    reader.last_symbol = nullptr;
}

namespace {

// The 14-bit hash value of a name.  Each character is taken as a signed
// byte, so codes from 128 up pull the value negative before the mask
// brings it back into 14 bits.
int hash_value(const std::string &name) {
    uint16_t h = 0;
    for (char c : name) {
        uint16_t value = static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(c)));
        h = static_cast<uint16_t>(((h << 1) ^ value) & 0x3FFF);
    }
    return h;
}

// The chains grow in number with the symbols, up to one for each hash
// value, so that a grammar of many thousand symbols is read in time that
// grows with its size; a grammar of up to four times 1009 symbols keeps
// its 1009 chains.
constexpr size_t hash_values = 0x4000;

void grow_buckets(ReaderState &reader) {
    std::vector<symbol_entry *> &buckets = reader.symbol_buckets;
    const size_t symbols = reader.symbol_records.size();
    if (symbols <= 4 * buckets.size() || buckets.size() >= hash_values) return;
    buckets.assign(std::min(2 * buckets.size(), hash_values), nullptr);
    // In creation order, each entry in front of the older ones.
    for (symbol_entry *entry = reader.first_symbol; entry; entry = entry->order_next) {
        symbol_entry *&head = buckets[hash_value(entry->name) % buckets.size()];
        entry->hash_next = head;
        head = entry;
    }
}

}  // namespace

int symbol_hash(const std::string &name) { return hash_value(name) % symbol_bucket_count; }

symbol_entry *intern_symbol(ReaderState &reader, const std::string &name) {
    const size_t bucket = hash_value(name) % reader.symbol_buckets.size();
    for (symbol_entry *entry = reader.symbol_buckets[bucket]; entry; entry = entry->hash_next)
        if (entry->name == name) return entry;

    count_up(reader.grammar.symbol_count, reader.position, "symbols");
    symbol_entry &entry = reader.symbol_records.emplace_back();
    entry.hash_next = reader.symbol_buckets[bucket];
    entry.name = name;
    entry.symbol_class = SC_UNKNOWN;
    if (reader.last_symbol)
        reader.last_symbol->order_next = &entry;
    else
        reader.first_symbol = &entry;
    reader.last_symbol = &entry;
    reader.symbol_buckets[bucket] = &entry;
    grow_buckets(reader);
    return &entry;
}

// The packed tables hold their own copies of the names, so the records
// can all go.
void release_symbol_table(ReaderState &reader) {
    reader.symbol_buckets.clear();
    reader.symbol_records.clear();
    reader.first_symbol = nullptr;
    reader.last_symbol = nullptr;
    reader.token_symbol = nullptr;
    reader.pushed_symbol = nullptr;
    reader.start_symbol_entry = nullptr;
    reader.error_symbol_entry = nullptr;
    reader.grammar_nodes.clear();
    reader.grammar_list = nullptr;
    reader.grammar_tail = nullptr;
}
