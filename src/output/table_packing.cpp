#include "output/table_packing.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <set>
#include <tuple>

#include "support/diagnostics.h"
#include "output/table_text.h"

namespace {

// Bases lie between -32767 (a vector whose first index is large, placed at
// position 0) and MAX_TABLE_SIZE; this marks the ones taken.
class BaseSet {
public:
    BaseSet() : taken_(MAX_TABLE_SIZE + 32768) {}
    bool contains(int base) const { return taken_[base + 32768]; }
    void insert(int base) { taken_[base + 32768] = true; }

private:
    std::vector<bool> taken_;
};

// The taken positions as bits, 64 to a word, so that 64 candidate bases
// can be tried at once.  The words reach 64 positions past the end of the
// table and those stay clear.
class TakenPositions {
public:
    TakenPositions() : words_((MAX_TABLE_SIZE + 127) / 64) {}
    void take(int p) { words_[p >> 6] |= uint64_t{1} << (p & 63); }
    // Bit i tells whether position p + i is taken.
    uint64_t window(int p) const {
        int word = p >> 6, bit = p & 63;
        uint64_t bits = words_[word] >> bit;
        if (bit) bits |= words_[word + 1] << (64 - bit);
        return bits;
    }

private:
    std::vector<uint64_t> words_;
};

// The action rows placed so far, one for each set of entries.  The order
// keeps the vectors of one width and tally together, action rows before
// goto columns, so an identical earlier vector is always an action row, and
// all identical rows end up on one base: finding any of them is enough.
class PlacedRows {
public:
    explicit PlacedRows(const TableVectors &vectors) : rows_(SameEntries{&vectors}) {}
    // An earlier row with the entries of `v`, or -1.
    int find(int v) const {
        auto found = rows_.find(v);
        return found == rows_.end() ? -1 : *found;
    }
    void insert(int v) { rows_.insert(v); }

private:
    struct SameEntries {
        const TableVectors *vectors;
        bool operator()(int a, int b) const {
            return std::tie(vectors->vector_froms[a], vectors->vector_tos[a]) <
                   std::tie(vectors->vector_froms[b], vectors->vector_tos[b]);
        }
    };
    std::set<int, SameEntries> rows_;
};

// An earlier vector of the order with the same entries as the action row at
// position i, or -1.  Goto columns are never shared.
int matching_vector(const PackedTables &packed, const PlacedRows &rows, int state_count, int i) {
    int v = packed.vector_order[i];
    return v < state_count ? rows.find(v) : -1;
}

// Bases can be negative; this one is below them all.
constexpr int no_base = INT_MIN;

// The first of the 64 candidates from j on at which every entry of the
// vector falls on a free position and whose base no earlier vector uses;
// no_base when none is.  Every position of these candidates lies inside the
// table.
int first_fit_in_window(const std::vector<int16_t> &froms, const TakenPositions &taken,
                        const BaseSet &bases, int j) {
    uint64_t blocked = 0;
    for (int16_t from : froms) blocked |= taken.window(j + from);
    for (uint64_t open = ~blocked; open != 0; open &= open - 1) {
        int candidate = j + std::countr_zero(open);
        if (!bases.contains(candidate)) return candidate;
    }
    return no_base;
}

// First fit from lowest_free: the lowest base at which every entry of the
// vector falls on a free position and that no earlier vector uses.  The
// candidates are tried 64 at a time while all their positions lie inside
// the table, then one by one, so that the first candidate reaching past
// the end stops the run.
int pack_vector(const TableVectors &vectors, PackedTables &packed, const BaseSet &bases,
                TakenPositions &taken, int i, const SourcePosition &at) {
    int v = packed.vector_order[i];
    int t = vectors.vector_tally[v];
    const auto &froms = vectors.vector_froms[v];
    const auto &tos = vectors.vector_tos[v];
    if (t == 0) internal_error("pack_vector");

    int base = no_base;
    int j = packed.lowest_free - froms[0];
    for (; j + froms[t - 1] + 63 < MAX_TABLE_SIZE && base == no_base; j += 64)
        base = first_fit_in_window(froms, taken, bases, j);
    for (; j < MAX_TABLE_SIZE && base == no_base; ++j) {
        bool fits = true;
        for (int k = 0; k < t && fits; ++k) {
            int position = j + froms[k];
            if (position >= MAX_TABLE_SIZE)
                fatal_error_format(at, "maximum table size (%d) exceeded", MAX_TABLE_SIZE);
            if (packed.packed_table[position] != 0) fits = false;
        }
        if (fits && !bases.contains(j)) base = j;
    }
    if (base == no_base) internal_error("pack_vector");

    for (int k = 0; k < t; ++k) {
        packed.packed_table[base + froms[k]] = tos[k];
        packed.packed_check[base + froms[k]] = froms[k];
        taken.take(base + froms[k]);
    }
    while (packed.lowest_free < MAX_TABLE_SIZE && packed.packed_table[packed.lowest_free] != 0)
        ++packed.lowest_free;
    int last = base + froms[t - 1];
    if (last > packed.highest_used) packed.highest_used = static_cast<count_t>(last);
    return base;
}

int16_t base_of(const PackedTables &packed, int v) {
    return v < static_cast<int>(packed.vector_base.size()) ? packed.vector_base[v] : YYFLAG;
}

void write_bases(FILE *out, const Grammar &grammar, int state_count, PackedTables &packed) {
    TableText text(out);
    text.open("\nstatic short yypact[] = {%6d", base_of(packed, 0));
    for (int v = 1; v < state_count; ++v) text.element(base_of(packed, v));
    text.close();
    if (grammar.nonterminal_count > 0) {
        text.open("\nstatic short yypgoto[] = {%6d", base_of(packed, state_count));
        for (int k = 1; k < grammar.nonterminal_count; ++k)
            text.element(base_of(packed, state_count + k));
        text.close();
    }
    release_vector(packed.vector_base);
}

void write_packed_table(FILE *out, PackedTables &packed) {
    fprintf(out, "\n\n#define\tYYLAST\t\t%d\n\n", packed.highest_used);
    TableText text(out);
    text.open("\nstatic short yytable[] = {%6d", packed.packed_table[0]);
    for (int p = 1; p <= packed.highest_used; ++p) text.element(packed.packed_table[p]);
    text.close();
    release_vector(packed.packed_table);
}

void write_check_table(FILE *out, PackedTables &packed) {
    TableText text(out);
    text.open("\nstatic short yycheck[] = {%6d", packed.packed_check[0]);
    for (int p = 1; p <= packed.highest_used; ++p) text.element(packed.packed_check[p]);
    text.close();
    release_vector(packed.packed_check);
}

}  // namespace

void sort_vectors(const TableVectors &vectors, PackedTables &packed) {
    auto &order = packed.vector_order;
    order.clear();
    for (int v = 0; v < vectors.vector_count; ++v)
        if (vectors.vector_tally[v] > 0) order.push_back(v);
    // Widest first, then densest; the stable sort keeps equals in number
    // order.
    std::stable_sort(order.begin(), order.end(), [&vectors](int a, int b) {
        if (vectors.vector_width[a] != vectors.vector_width[b])
            return vectors.vector_width[a] > vectors.vector_width[b];
        return vectors.vector_tally[a] > vectors.vector_tally[b];
    });
    packed.order_count = static_cast<int>(order.size());
}

void pack_table(TableVectors &vectors, int state_count, PackedTables &packed,
                const SourcePosition &at) {
    packed.vector_base.assign(vectors.vector_count, YYFLAG);
    packed.order_bases.assign(packed.order_count, 0);
    packed.packed_table.assign(MAX_TABLE_SIZE, 0);
    packed.packed_check.assign(MAX_TABLE_SIZE, -1);
    packed.lowest_free = 0;
    packed.highest_used = 0;

    BaseSet bases;
    PlacedRows rows(vectors);
    TakenPositions taken;
    for (int i = 0; i < packed.order_count; ++i) {
        int v = packed.vector_order[i];
        int m = matching_vector(packed, rows, state_count, i);
        int base =
            m >= 0 ? packed.vector_base[m] : pack_vector(vectors, packed, bases, taken, i, at);
        if (v < state_count && m < 0) rows.insert(v);
        bases.insert(base);
        packed.order_bases[i] = static_cast<int16_t>(base);
        packed.vector_base[packed.vector_order[i]] = static_cast<int16_t>(base);
    }

    release_vector(vectors.vector_froms);
    release_vector(vectors.vector_tos);
    release_vector(packed.order_bases);
}

void write_action_tables(FILE *out, const Grammar &grammar, Lr0Automaton &automaton,
                         LalrTables &tables, ConflictResults &conflicts) {
    int state_count = automaton.state_count;
    TableVectors vectors(state_count + grammar.nonterminal_count);

    write_default_actions(out, grammar, tables, conflicts, state_count, vectors);
    // The rows are saved: the shifts, reductions and look-aheads are done.
    release_vector(tables.state_shifts);
    release_vector(automaton.shift_list);
    release_vector(tables.state_reductions);
    release_vector(automaton.reduction_list);
    release_vector(tables.lookahead_start);
    release_vector(tables.lookahead_sets);
    release_vector(tables.lookahead_rule);
    release_vector(tables.state_symbol);

    write_default_gotos(out, grammar, tables, state_count, vectors);
    release_vector(tables.goto_index);
    release_vector(tables.goto_source);
    release_vector(tables.goto_target);

    PackedTables packed;
    sort_vectors(vectors, packed);
    pack_table(vectors, state_count, packed, grammar.source);
    write_bases(out, grammar, state_count, packed);
    write_packed_table(out, packed);
    write_check_table(out, packed);
}
