// The parser file: everything after the token definitions, appended to
// table_output in the order the generated parser needs it.
#include "output/parser_file.h"

#include <cstdio>

#include "driver/files.h"
#include "driver/options.h"
#include "output/description_tables.h"
#include "output/table_packing.h"
#include "output/table_text.h"

namespace {

void copy_stream(FILE *from, FILE *to) {
    for (int c; (c = getc(from)) != EOF;) putc(c, to);
}

void write_declarations(const Grammar &grammar) {
    if (grammar.semantic_parser_flag) {
        fprintf(table_output, "#include \"%s\"\n", attrs_file_name);
    } else {
        rewind(attrs_output);
        copy_stream(attrs_output, table_output);
    }
}

// The listing was the last reader of the state cores.
void release_state_cores(Lr0Automaton &automaton, LalrTables &tables) {
    release_vector(tables.state_cores);
    release_vector(automaton.states);
}

void write_parser_constants(const Grammar &grammar, const Lr0Automaton &automaton) {
    fprintf(table_output, "\n\n#define\tYYFINAL\t\t%d\n", automaton.final_state);
    fprintf(table_output, "#define\tYYFLAG\t\t%d\n", YYFLAG);
    fprintf(table_output, "#define\tYYNTBASE\t%d\n", grammar.token_count);
}

// The skeleton, with the whole action text in place of every '$'.
void copy_skeleton() {
    for (int c; (c = getc(skeleton_input)) != EOF;) {
        if (c == '$') {
            rewind(action_output);
            copy_stream(action_output, table_output);
        } else {
            putc(c, table_output);
        }
    }
}

// The rest of the grammar file, after a #line that names where it starts.
void copy_trailing_code() {
    fprintf(table_output, "#line %d \"%s\"\n", line_number,
            grammar_file_name ? grammar_file_name : "");
    copy_stream(grammar_input, table_output);
}

}  // namespace

void write_parser_file(Grammar &grammar, Lr0Automaton &automaton, LalrTables &tables,
                       ConflictResults &conflicts) {
    write_declarations(grammar);
    fputs("#include <stdio.h>\n\n", table_output);
    release_state_cores(automaton, tables);
    write_parser_constants(grammar, automaton);
    write_translation_table(grammar);
    if (grammar.semantic_parser_flag) write_rhs_tables(grammar);
    release_vector(grammar.rule_items);
    if (grammar.semantic_parser_flag) write_state_symbols(tables, automaton.state_count);
    write_rule_tables(grammar);
    write_action_tables(grammar, automaton, tables, conflicts);
    fputs(grammar.pure_parser_flag ? "#define YYIMPURE 1\n\n" : "#define YYPURE 1\n\n",
          table_output);
    copy_skeleton();
    copy_trailing_code();
}
