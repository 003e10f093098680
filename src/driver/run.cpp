// The run sequence: every phase once, in order, then the end of the run.
// This is the one file that sees every stage.
#include "driver/run.h"

#include <optional>

#include "automaton/derivations.h"
#include "automaton/grammar_checks.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "conflicts/conflict_examples.h"
#include "conflicts/report.h"
#include "conflicts/resolution.h"
#include "driver/files.h"
#include "driver/help.h"
#include "driver/options.h"
#include "output/listing.h"
#include "output/parser_file.h"
#include "reader/grammar.h"
#include "support/diagnostics.h"

namespace {

// Warns of what the grammar alone shows is wrong with it; under -W that
// ends the run instead.
void check_grammar_warnings(const Options &options, const Grammar &grammar,
                            const Derivations &derivations) {
    const GrammarFindings findings = check_grammar(grammar, derivations);
    report_grammar_findings(grammar, findings, options.warnings_as_errors_flag);
    if (options.warnings_as_errors_flag && !findings.empty()) throw RunEnd{1};
}

// The phases from reading the grammar to the parser text in the table
// stream.  Their tables are gone when this returns, or when a RunEnd
// unwinds it.
void generate_parser(const Options &options, DriverFiles &files) {
    Grammar grammar = read_grammar(files, options.grammar_file_name);
    Derivations derivations = set_derivations(grammar);
    set_nullable(grammar, derivations);
    check_grammar_warnings(options, grammar, derivations);
    Lr0Automaton automaton = build_lr0_states(grammar, derivations);
    LalrTables tables = build_lalr_lookaheads(grammar, derivations, automaton);
    ConflictResults conflicts =
        resolve_conflicts(grammar, tables, options.verbose_flag, files.report_output);
    // The listing stream is open only under -v.
    report_conflicts(grammar, tables, conflicts, files.report_output);
    if (options.verbose_flag) write_listing(grammar, tables, conflicts, files.report_output);
    if (options.examples_flag) write_conflict_examples(grammar, derivations, tables, conflicts, stderr);
    write_parser_file(files, grammar, automaton, tables, conflicts);
}

}  // namespace

int run(int argc, char **argv) {
    if (std::optional<int> answered = answer_help_or_version(argc, argv)) return *answered;
    Options options;
    if (const int code = code_of_ending([&] { options = parse_command_line(argc, argv); }))
        return code;
    if (options.version_request) return print_version();
    DriverFiles files;
    const int code = code_of_ending([&] {
        files.open(options);
        generate_parser(options, files);
    });
    return files.finish(code);
}
