// The reader driver: prepares the reader state and reads the grammar file
// section by section into the grammar tables.
#include <cstdio>

#include "driver/files.h"
#include "driver/options.h"
#include "output/parser_file.h"
#include "reader/declarations.h"
#include "reader/grammar.h"
#include "reader/packing.h"
#include "reader/reader_state.h"
#include "reader/rules.h"
#include "reader/scanner.h"
#include "reader/symbol_table.h"

ReaderState reader;

namespace {

constexpr size_t first_rule_line_capacity = 10;

void start_reader_state() {
    reader = ReaderState{};
    reader.rule_line_capacity = first_rule_line_capacity;
    reader.grammar.rule_line.assign(first_rule_line_capacity, 0);
    reader.token_buffer.reserve(token_buffer_size);
}

void make_predefined_symbols() {
    reader.error_symbol_entry = intern_symbol("error");
    reader.error_symbol_entry->symbol_class = SC_TOKEN;
    intern_symbol("$illegal.")->symbol_class = SC_TOKEN;
}

}  // namespace

Grammar read_grammar() {
    start_reader_state();
    start_scanner();
    line_number = 1;
    init_symbol_table();
    make_predefined_symbols();
    fprintf(table_output, "\n/*  A Murla parser, made from %s  */\n\n", grammar_file_name);

    read_declarations();
    write_default_definitions();
    write_action_prologue(reader.grammar);
    read_rules();
    write_action_epilogue(reader.grammar);
    pack_symbols();
    pack_rules();
    release_symbol_table();

    Grammar grammar = std::move(reader.grammar);
    reader = ReaderState{};
    return grammar;
}
