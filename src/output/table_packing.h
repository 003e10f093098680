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

// The packing of every nonempty vector into one pair of arrays: the entry
// of vector v at index f lies at vector_base[v] + f, where packed_check
// holds f.
struct PackedTables {
    std::vector<int> vector_order;       // nonempty vectors, packing order
    std::vector<count_t> vector_base;    // flag_entry for an empty vector
    // As long as the positions used; every position past the end is free.
    std::vector<count_t> packed_table;   // 0 = free
    std::vector<count_t> packed_check;   // -1 = free
    count_t lowest_free = 0;
    count_t highest_used = 0;
};

// The parser's state, action and goto tables before packing: what the
// automaton and the resolved actions give, which may go once it is made.
struct TableRows {
    count_t state_count = 0;
    count_t final_state = 0;
    std::vector<count_t> state_symbols;    // yystos: each state's accessing symbol
    std::vector<count_t> default_actions;  // yydefact
    std::vector<count_t> default_gotos;    // yydefgoto; empty without nonterminals
    TableVectors vectors;                  // the action rows and goto columns
    // The states with a goto on each nonterminal A: goto_sources[k] for k
    // from goto_index[A - token_count] up to goto_index[A - token_count + 1].
    std::vector<count_t> goto_index;
    std::vector<count_t> goto_sources;
};

// Everything the parser file's state, action and goto tables hold.
struct ParserTables {
    count_t state_count = 0;
    count_t final_state = 0;
    std::vector<count_t> state_symbols;
    std::vector<count_t> default_actions;
    std::vector<count_t> default_gotos;
    PackedTables packed;                   // yypact, yypgoto, yytable, yycheck
    std::vector<count_t> goto_index;       // as in TableRows
    std::vector<count_t> goto_sources;
};

// Widest first, then densest first; equal vectors keep their number order.
void sort_vectors(const TableVectors &vectors, PackedTables &packed);
// Places every vector of the order.  The table grows as far as the vectors
// need.
void pack_table(const TableVectors &vectors, int state_count, PackedTables &packed);

TableRows table_rows(const Grammar &grammar, const Lr0Automaton &automaton,
                     const LalrTables &tables, const ResolvedActions &actions);
// Packs the rows and columns, which go when it returns.
ParserTables pack_parser_tables(TableRows rows);
// Writes yydefact, yydefgoto, yypact, yypgoto, YYLAST, yytable and yycheck.
void write_action_tables(FILE *out, const Grammar &grammar, const ParserTables &parser);
