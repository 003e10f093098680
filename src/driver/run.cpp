// The run sequence: every phase once, in order, then the end of the run.
// This is the one file that sees every stage.
#include "driver/run.h"

#include <optional>

#include "automaton/derivations.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/conflict_examples.h"
#include "conflicts/report.h"
#include "conflicts/resolution.h"
#include "driver/files.h"
#include "driver/grammar_file.h"
#include "driver/help.h"
#include "driver/options.h"
#include "output/listing.h"
#include "output/parser_file.h"
#include "reader/grammar.h"
#include "support/diagnostics.h"

namespace {

// The phases from reading the grammar to the parser text.  Their tables
// are gone when this returns, or when a RunEnd unwinds it.
void generate_parser(const Options &options, DriverFiles &files) {
    Grammar grammar;
    read_grammar_file(options, files, grammar);
    Derivations derivations = set_derivations(grammar);
    set_nullable(grammar, derivations);
    Lr0Automaton automaton = build_lr0_states(grammar, derivations);
    LalrTables tables = build_lalr_lookaheads(grammar, derivations, automaton);
    ConflictResults conflicts =
        resolve_conflicts(grammar, tables, options.verbose_flag, files.report_output);
    // The listing stream is open only under -v.
    report_conflicts(grammar, tables, conflicts, files.report_output);
    if (options.verbose_flag) write_listing(grammar, tables, conflicts, files.report_output);
    if (options.examples_flag) write_conflict_examples(grammar, derivations, tables, conflicts, stderr);
    write_parser_file(files.parser_text(),
                      {files.skeleton_text(), files.attrs_file_name}, grammar, automaton, tables,
                      conflicts);
}

}  // namespace

int run(int argc, char **argv) {
    if (std::optional<int> answered = answer_help_or_version(argc, argv)) return *answered;
    DriverFiles files;
    const int code = code_of_ending([&] {
        const Options options = parse_command_line(argc, argv);
        files.open(options);
        generate_parser(options, files);
    });
    return files.finish(code);
}
