// The run sequence: every phase once, in order, then finish.
#include <new>

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/conflict_examples.h"
#include "conflicts/report.h"
#include "conflicts/resolution.h"
#include "driver/diagnostics.h"
#include "driver/files.h"
#include "driver/options.h"
#include "output/parser_file.h"
#include "reader/grammar.h"

static void run(int argc, char **argv) {
    line_number = 0;
    parse_command_line(argc, argv);
    open_files();
    Grammar grammar = read_grammar();
    Derivations derivations = set_derivations(grammar);
    set_nullable(grammar, derivations);
    Lr0Automaton automaton = build_lr0_states(grammar, derivations);
    LalrTables tables = build_lalr_lookaheads(grammar, derivations, automaton);
    ConflictResults conflicts = resolve_conflicts(grammar, tables);
    if (verbose_flag)
        write_listing(grammar, tables, conflicts);
    else
        report_conflicts(grammar, tables, conflicts);
    if (examples_flag) write_conflict_examples(grammar, derivations, tables, conflicts, stderr);
    write_parser_file(grammar, automaton, tables, conflicts);
}

// Every run ends in finish.  The phases' tables are gone by then: run has
// returned, or its frames were unwound by the RunEnd that stopped it.
int main(int argc, char **argv) {
    int code = 0;
    try {
        try {
            run(argc, argv);
        } catch (const std::bad_alloc &) {
            storage_exhausted();  // reports, then throws RunEnd{1}
        }
    } catch (const RunEnd &end) {
        code = end.code;
    }
    finish(code);
}
