#include "output/table_packing.h"

#include <cstdio>

#include "driver/diagnostics.h"
#include "driver/files.h"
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

// An earlier vector of the order with the same entries as the action row at
// position i, or -1.  Goto columns are never shared.
int matching_vector(const TableVectors &vectors, const PackedTables &packed, int state_count,
                    int i) {
    int v = packed.vector_order[i];
    if (v >= state_count) return -1;
    for (int k = i - 1; k >= 0; --k) {
        int w = packed.vector_order[k];
        // The order puts every vector of other width or tally out of reach.
        if (vectors.vector_width[w] != vectors.vector_width[v] ||
            vectors.vector_tally[w] != vectors.vector_tally[v])
            return -1;
        if (vectors.vector_froms[w] == vectors.vector_froms[v] &&
            vectors.vector_tos[w] == vectors.vector_tos[v])
            return w;
    }
    return -1;
}

// First fit from lowest_free: the lowest base at which every entry of the
// vector falls on a free position and that no earlier vector uses.
int pack_vector(const TableVectors &vectors, PackedTables &packed, const BaseSet &bases, int i) {
    int v = packed.vector_order[i];
    int t = vectors.vector_tally[v];
    const auto &froms = vectors.vector_froms[v];
    const auto &tos = vectors.vector_tos[v];
    if (t == 0) internal_error("pack_vector");

    for (int j = packed.lowest_free - froms[0]; j < MAX_TABLE_SIZE; ++j) {
        bool fits = true;
        for (int k = 0; k < t && fits; ++k) {
            int position = j + froms[k];
            if (position >= MAX_TABLE_SIZE)
                fatal_error_format("maximum table size (%d) exceeded", MAX_TABLE_SIZE);
            if (packed.packed_table[position] != 0) fits = false;
        }
        if (!fits || bases.contains(j)) continue;

        for (int k = 0; k < t; ++k) {
            packed.packed_table[j + froms[k]] = tos[k];
            packed.packed_check[j + froms[k]] = froms[k];
        }
        while (packed.lowest_free < MAX_TABLE_SIZE && packed.packed_table[packed.lowest_free] != 0)
            ++packed.lowest_free;
        int last = j + froms[t - 1];
        if (last > packed.highest_used) packed.highest_used = static_cast<int16_t>(last);
        return j;
    }
    internal_error("pack_vector");
}

int16_t base_of(const PackedTables &packed, int v) {
    return v < static_cast<int>(packed.vector_base.size()) ? packed.vector_base[v] : YYFLAG;
}

void write_bases(const Grammar &grammar, int state_count, PackedTables &packed) {
    TableText text(table_output);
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

void write_packed_table(PackedTables &packed) {
    fprintf(table_output, "\n\n#define\tYYLAST\t\t%d\n\n", packed.highest_used);
    TableText text(table_output);
    text.open("\nstatic short yytable[] = {%6d", packed.packed_table[0]);
    for (int p = 1; p <= packed.highest_used; ++p) text.element(packed.packed_table[p]);
    text.close();
    release_vector(packed.packed_table);
}

void write_check_table(PackedTables &packed) {
    TableText text(table_output);
    text.open("\nstatic short yycheck[] = {%6d", packed.packed_check[0]);
    for (int p = 1; p <= packed.highest_used; ++p) text.element(packed.packed_check[p]);
    text.close();
    release_vector(packed.packed_check);
}

}  // namespace

void sort_vectors(const TableVectors &vectors, PackedTables &packed) {
    auto &order = packed.vector_order;
    order.clear();
    order.reserve(vectors.vector_count);
    for (int v = 0; v < vectors.vector_count; ++v) {
        int width = vectors.vector_width[v];
        int tally = vectors.vector_tally[v];
        if (tally == 0) continue;
        // Scan from the back past narrower entries, then past entries of
        // the same width with a smaller tally; insert behind the stop.
        int k = static_cast<int>(order.size()) - 1;
        while (k >= 0 && vectors.vector_width[order[k]] < width) --k;
        while (k >= 0 && vectors.vector_width[order[k]] == width &&
               vectors.vector_tally[order[k]] < tally)
            --k;
        order.insert(order.begin() + (k + 1), static_cast<int16_t>(v));
    }
    packed.order_count = static_cast<int16_t>(order.size());
}

void pack_table(TableVectors &vectors, int state_count, PackedTables &packed) {
    packed.vector_base.assign(vectors.vector_count, YYFLAG);
    packed.order_bases.assign(packed.order_count, 0);
    packed.packed_table.assign(MAX_TABLE_SIZE, 0);
    packed.packed_check.assign(MAX_TABLE_SIZE, -1);
    packed.lowest_free = 0;
    packed.highest_used = 0;

    BaseSet bases;
    for (int i = 0; i < packed.order_count; ++i) {
        int m = matching_vector(vectors, packed, state_count, i);
        int base = m >= 0 ? packed.vector_base[m] : pack_vector(vectors, packed, bases, i);
        bases.insert(base);
        packed.order_bases[i] = static_cast<int16_t>(base);
        packed.vector_base[packed.vector_order[i]] = static_cast<int16_t>(base);
    }

    release_vector(vectors.vector_froms);
    release_vector(vectors.vector_tos);
    release_vector(packed.order_bases);
}

void write_action_tables(const Grammar &grammar, Lr0Automaton &automaton, LalrTables &tables,
                         ConflictResults &conflicts) {
    int state_count = automaton.state_count;
    TableVectors vectors(state_count + grammar.nonterminal_count);

    write_default_actions(grammar, tables, conflicts, state_count, vectors);
    // The rows are saved: the shifts, reductions and look-aheads are done.
    release_vector(tables.state_shifts);
    release_vector(automaton.shift_list);
    release_vector(tables.state_reductions);
    release_vector(automaton.reduction_list);
    release_vector(tables.lookahead_start);
    release_vector(tables.lookahead_sets);
    release_vector(tables.lookahead_rule);
    release_vector(tables.state_symbol);

    write_default_gotos(grammar, tables, state_count, vectors);
    release_vector(tables.goto_index);
    release_vector(tables.goto_source);
    release_vector(tables.goto_target);

    PackedTables packed;
    sort_vectors(vectors, packed);
    pack_table(vectors, state_count, packed);
    write_bases(grammar, state_count, packed);
    write_packed_table(packed);
    write_check_table(packed);
}
