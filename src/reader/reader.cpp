// The reader driver: prepares the reader state and reads the grammar file
// section by section into the grammar tables.
#include <cstdio>

#include "reader/action_copier.h"
#include "reader/declarations.h"
#include "reader/grammar.h"
#include "reader/symbol_numbering.h"
#include "reader/reader_state.h"
#include "reader/rules.h"
#include "reader/scanner.h"
#include "reader/symbol_table.h"

namespace {

constexpr size_t first_rule_line_capacity = 10;

void start_reader_state(ReaderState &reader) {
    reader.rule_line_capacity = first_rule_line_capacity;
    reader.grammar.rule_line.assign(first_rule_line_capacity, 0);
    reader.token_buffer.reserve(token_buffer_size);
}

void make_predefined_symbols(ReaderState &reader) {
    reader.error_symbol_entry = intern_symbol(reader, "error");
    reader.error_symbol_entry->symbol_class = SC_TOKEN;
    intern_symbol(reader, "$illegal.")->symbol_class = SC_TOKEN;
}

}  // namespace

Grammar read_grammar(RunFiles &files, const char *grammar_file_name) {
    ReaderState reader(files, grammar_file_name);
    start_reader_state(reader);
    start_scanner(reader);
    init_symbol_table(reader);
    make_predefined_symbols(reader);
    fprintf(files.table_output, "\n/*  A Murla parser, made from %s  */\n\n", grammar_file_name);

    read_declarations(reader);
    write_default_definitions(reader);
    write_action_prologue(reader);
    read_rules(reader);
    // A %union between rules may end the declarations text: the parser
    // file goes on with text of its own, the .sth file ends there.
    if (!reader.grammar.semantic_parser_flag) end_copied_declarations(reader);
    write_action_epilogue(reader);
    pack_symbols(reader);
    pack_rules(reader);
    release_symbol_table(reader);

    reader.grammar.source = reader.position;
    return std::move(reader.grammar);
}
