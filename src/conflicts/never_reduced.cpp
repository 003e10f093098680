// The rules that conflict resolution left the parser no way to reduce by.
#include "conflicts/never_reduced.h"

#include "support/diagnostics.h"

namespace {

// Marks every rule that some state of the automaton reduces by.
std::vector<bool> rules_in_automaton(const Grammar &grammar, const LalrTables &tables) {
    std::vector<bool> in_automaton(grammar.rule_count + 1, false);
    for (const ReductionRecord *reductions : tables.state_reductions)
        if (reductions)
            for (count_t rule : reductions->rules) in_automaton[rule] = true;
    return in_automaton;
}

// Marks every rule that the parser reduces by in some state.
std::vector<bool> rules_reduced(const Grammar &grammar, const ResolvedActions &actions) {
    std::vector<bool> reduced(grammar.rule_count + 1, false);
    for (int s = 0; s < actions.state_count(); ++s) {
        reduced[actions.default_rule[s]] = true;
        for (const TokenAction &action : actions.actions(s))
            if (action.is_reduce()) reduced[action.rule()] = true;
    }
    return reduced;
}

}  // namespace

std::vector<count_t> rules_never_reduced(const Grammar &grammar, const LalrTables &tables,
                                         const ResolvedActions &actions) {
    const std::vector<bool> in_automaton = rules_in_automaton(grammar, tables);
    const std::vector<bool> reduced = rules_reduced(grammar, actions);
    std::vector<count_t> never;
    for (int r = 1; r <= grammar.rule_count; ++r)
        if (in_automaton[r] && !reduced[r]) never.push_back(static_cast<count_t>(r));
    return never;
}

void report_rules_never_reduced(const Grammar &grammar, const std::vector<count_t> &rules,
                                bool as_errors) {
    if (rules.empty()) return;
    const size_t n = rules.size();
    grammar_warning({grammar.source.file_name, grammar.rule_line[rules.front()]},
                    " %s: %zu rule%s never reduced\n", as_errors ? "error" : "warning", n,
                    n == 1 ? "" : "s");
}
