// The run sequence: every phase once, in order, then the end of the run.
// This is the one file that sees every stage.
#include "driver/run.h"

#include <optional>
#include <vector>

#include "automaton/derivations.h"
#include "automaton/grammar_checks.h"
#include "automaton/lalr.h"
#include "automaton/lr0_states.h"
#include "explain/conflict_examples.h"
#include "conflicts/never_reduced.h"
#include "conflicts/report.h"
#include "conflicts/resolution.h"
#include "driver/files.h"
#include "driver/grammar_file.h"
#include "driver/help.h"
#include "driver/options.h"
#include "driver/output_choices.h"
#include "output/findings_listing.h"
#include "output/graph.h"
#include "output/listing.h"
#include "output/parser_file.h"
#include "output/table_packing.h"
#include "reader/grammar.h"
#include "support/diagnostics.h"

namespace {

// Warns of what the grammar alone shows is wrong with it, and returns
// it for the listing; under -W that ends the run instead.
GrammarFindings check_grammar_warnings(const Options &options, const Grammar &grammar,
                                       const Derivations &derivations) {
    GrammarFindings findings = check_grammar(grammar, derivations);
    report_grammar_findings(grammar, findings, options.warnings_as_errors_flag);
    if (options.warnings_as_errors_flag && !findings.empty()) throw RunEnd{1};
    return findings;
}

// Warns of the rules that conflict resolution left unreduced; under -W
// that ends the run, after the listing and the graph are written.
void check_rules_never_reduced(const Options &options, const Grammar &grammar,
                               const std::vector<count_t> &never_reduced) {
    report_rules_never_reduced(grammar, never_reduced, options.warnings_as_errors_flag);
    if (options.warnings_as_errors_flag && !never_reduced.empty()) throw RunEnd{1};
}

// The phases from the grammar to the parser's tables before packing, with
// the reports on the way.  The automaton, its look-ahead sets and the
// resolved actions live only here.
TableRows build_table_rows(const Options &options, DriverFiles &files, const Grammar &grammar) {
    Derivations derivations = set_derivations(grammar);
    set_nullable(grammar, derivations);
    const GrammarFindings findings = check_grammar_warnings(options, grammar, derivations);
    const Lr0Automaton automaton = build_lr0_states(grammar, derivations);
    const LalrTables tables = build_lalr_lookaheads(grammar, derivations, automaton);
    const ResolvedActions actions = resolve_conflicts(grammar, tables);
    const std::vector<count_t> never_reduced = rules_never_reduced(grammar, tables, actions);
    // The listing stream is open only under -v, the graph stream under -g.
    report_conflicts(grammar, actions, files.report_output);
    // Conflicts that %expect does not expect end the run, after the
    // listing, the graph and the examples, which show them.
    const bool as_expected = check_expected_conflicts(grammar, actions);
    if (options.verbose_flag) {
        if (options.full_listing_flag) {
            const LalrTables every_lookahead = build_lalr_lookaheads(
                grammar, derivations, automaton, LookaheadScope::every_reduction);
            write_listing(grammar, tables, actions, files.report_output, &every_lookahead);
        } else {
            write_listing(grammar, tables, actions, files.report_output);
        }
        write_findings_section(grammar, findings, never_reduced, files.report_output);
    }
    if (options.graph_flag) write_graph(grammar, tables, actions, files.graph_output);
    if (options.examples_flag) write_conflict_examples(grammar, derivations, tables, actions, stderr);
    if (!as_expected) throw RunEnd{1};
    check_rules_never_reduced(options, grammar, never_reduced);
    return table_rows(grammar, automaton, tables, actions);
}

// The phases from reading the grammar to the parser text in the table
// stream.  Each phase's data goes with the scope that holds it, so the
// rows go once packed, and everything when this returns or a RunEnd
// unwinds it.
void generate_parser(const Options &options, DriverFiles &files) {
    Grammar grammar;
    read_grammar_file(options, files, grammar);
    if (options.direct_flag && grammar.semantic_parser_flag)
        fatal_error(SourcePosition{}, "--direct does not apply to a %semantic_parser grammar");
    const ParserTables parser_tables =
        pack_parser_tables(build_table_rows(options, files, grammar));
    write_parser_file(files.parser_text(),
                      {files.skeleton_text(), files.attrs_file_name, output_settings(options, grammar),
                       options.direct_flag},
                      grammar, parser_tables);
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
