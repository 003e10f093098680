// All action and goto tables: yydefact, yydefgoto, and the packed tables
// yypact, yypgoto, YYLAST, yytable, yycheck.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/resolution.h"
#include "output/default_actions.h"
#include "reader/grammar.h"
#include "support/count.h"
#include "support/diagnostics.h"

// The packing of every nonempty vector into one pair of arrays: the entry
// of vector v at index f lies at vector_base[v] + f, where packed_check
// holds f.
struct PackedTables {
    std::vector<int> vector_order;       // nonempty vectors, packing order
    int order_count = 0;
    std::vector<count_t> vector_base;    // flag_entry for an empty vector
    std::vector<count_t> order_bases;    // base at each position of the order
    // As long as the positions used; every position past the end is free.
    std::vector<count_t> packed_table;   // 0 = free
    std::vector<count_t> packed_check;   // -1 = free
    count_t lowest_free = 0;
    count_t highest_used = 0;
};

// Widest first, then densest first; equal vectors keep their number order.
void sort_vectors(const TableVectors &vectors, PackedTables &packed);
// Places every vector of the order; releases the vectors' lists.  The
// table grows as far as the vectors need.
void pack_table(TableVectors &vectors, int state_count, PackedTables &packed);

// Writes yydefact, yydefgoto, yypact, yypgoto, YYLAST, yytable and yycheck,
// releasing the automaton's records and tables once the last step that
// reads them is done.
void write_action_tables(FILE *out, const Grammar &grammar, Lr0Automaton &automaton,
                         LalrTables &tables, ConflictResults &conflicts);
