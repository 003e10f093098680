// The reader driver: prepares the reader state and reads the grammar file
// section by section into the grammar description.
#include "reader/code_directives.h"
#include "reader/declarations.h"
#include "reader/grammar.h"
#include "reader/reader_state.h"
#include "reader/rules.h"
#include "reader/scanner.h"
#include "reader/symbol_numbering.h"
#include "reader/symbol_table.h"

namespace {

void make_predefined_symbols(ReaderState &reader) {
    reader.error_symbol_entry = intern_symbol(reader, "error");
    reader.error_symbol_entry->symbol_class = SymbolClass::token;
    intern_symbol(reader, "$illegal.")->symbol_class = SymbolClass::token;
}

// The rest of the file after the second "%%" (nothing when the rules
// section ran to the end of the file), from the line reading stopped on.
void keep_trailing_code(ReaderState &reader) {
    CopiedText &trailing = reader.grammar.text.trailing_code;
    trailing.line = reader.position.line;
    trailing.text.assign(reader.input.substr(reader.input_next));
    trailing.complete = true;
    reader.input_next = reader.input.size();
}

}  // namespace

void read_grammar(std::string_view input, const char *grammar_file_name, Grammar &grammar) {
    grammar = Grammar();
    // The name is there from the start, for the text of a grammar whose
    // reading ends early.
    grammar.source.file_name = grammar_file_name;
    ReaderState reader(input, grammar_file_name, grammar);
    reader.token_buffer.reserve(token_buffer_size);
    make_predefined_symbols(reader);

    read_declarations(reader);
    read_rules(reader);
    pack_symbols(reader);
    resolve_destructors(reader);
    pack_rules(reader);
    release_symbol_table(reader);

    grammar.source = reader.position;
    keep_trailing_code(reader);
}
