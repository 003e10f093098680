// The parser file: everything after the token definitions, appended to
// the table stream in the order the generated parser needs it.
#include "output/parser_file.h"

#include <cstdio>

#include "output/description_tables.h"
#include "output/table_packing.h"
#include "output/table_text.h"
#include "output/trace_tables.h"
#include "support/line_directive.h"

namespace {

void write_declarations(RunFiles &files, const Grammar &grammar) {
    if (grammar.semantic_parser_flag) {
        fprintf(files.table_output, "#include \"%s\"\n", files.attrs_file_name.c_str());
    } else {
        // Checked first: the copy rewinds the temporary, which would clear
        // the error indicator of a failed write.
        files.rewind_for_reading(files.attrs_output);
        copy_with_line_directives(files.attrs_output, files.table_output,
                                  grammar.attrs_resume_points, files.parser_file_name);
    }
}

// The listing was the last reader of the state cores.
void release_state_cores(Lr0Automaton &automaton, LalrTables &tables) {
    release_vector(tables.state_cores);
    release_vector(automaton.states);
}

void write_parser_constants(FILE *out, const Grammar &grammar, const Lr0Automaton &automaton) {
    fprintf(out, "\n\n#define\tYYFINAL\t\t%d\n", automaton.final_state);
    fprintf(out, "#define\tYYFLAG\t\t%d\n", parser_flag(grammar, automaton.state_count));
    fprintf(out, "#define\tYYNTBASE\t%d\n", grammar.token_count);
    // The skeleton's state stack holds shorts unless told otherwise.
    if (wide_state_stack(automaton.state_count)) fputs("#define\tYYSTATE_TYPE\tint\n", out);
}

// The skeleton, with the whole action text in place of every '$'.
void copy_skeleton(RunFiles &files, const Grammar &grammar) {
    for (int c; (c = getc(files.skeleton_input)) != EOF;) {
        if (c == '$') {
            files.rewind_for_reading(files.action_output);
            copy_with_line_directives(files.action_output, files.table_output,
                                      grammar.action_resume_points, files.parser_file_name);
        } else {
            putc(c, files.table_output);
        }
    }
}

// The rest of the grammar file, after a #line that names where it starts.
void copy_trailing_code(RunFiles &files, const Grammar &grammar) {
    const char *file_name = grammar.source.file_name;
    write_line_directive(files.table_output, grammar.source.line, file_name ? file_name : "");
    copy_stream(files.grammar_input, files.table_output);
}

}  // namespace

void write_parser_file(RunFiles &files, Grammar &grammar, Lr0Automaton &automaton,
                       LalrTables &tables, ConflictResults &conflicts) {
    FILE *out = files.table_output;
    write_declarations(files, grammar);
    fputs("#include <stdio.h>\n\n", out);
    release_state_cores(automaton, tables);
    write_parser_constants(out, grammar, automaton);
    write_translation_table(out, grammar);
    if (grammar.semantic_parser_flag) write_rhs_tables(out, grammar);
    write_trace_tables(out, grammar);
    release_vector(grammar.rule_items);
    if (grammar.semantic_parser_flag) write_state_symbols(out, tables, automaton.state_count);
    write_rule_tables(out, grammar);
    write_action_tables(out, grammar, automaton, tables, conflicts);
    fputs(grammar.pure_parser_flag ? "#define YYIMPURE 1\n\n" : "#define YYPURE 1\n\n", out);
    copy_skeleton(files, grammar);
    copy_trailing_code(files, grammar);
}
