// The findings section of the -v listing.
#include "output/findings_listing.h"

#include <string>

namespace {

const char *name(const Grammar &grammar, int symbol) {
    return grammar.symbol_names[symbol].c_str();
}

// Changing the separator after the first name puts commas only between names; an empty list would
// give a bare line end.
void write_names(const Grammar &grammar, const std::vector<count_t> &symbols, FILE *out) {
    const char *separator = "";
    for (count_t symbol : symbols) {
        std::fprintf(out, "%s%s", separator, name(grammar, symbol));
        separator = ", ";
    }
    std::fputc('\n', out);
}

void write_cycle(const Grammar &grammar, const GrammarFindings::Cycle &cycle, FILE *out) {
    std::fprintf(out, "    nonterminal %s derives itself (rule%s %s): the parser may loop on some inputs\n",
                 name(grammar, cycle.nonterminal), cycle.rules.size() == 1 ? "" : "s",
                 cycle_rules_text(cycle.rules).c_str());
}

// "      4  expr  ->  expr '+' expr", the right side empty for an empty rule.
void write_rule(const Grammar &grammar, count_t rule, FILE *out) {
    std::fprintf(out, "    %6d  %s  ->", rule, name(grammar, grammar.rule_lhs[rule]));
    const char *separator = "  ";
    for (int i = grammar.rule_rhs_start[rule]; Grammar::is_symbol(grammar.rule_items[i]); ++i) {
        std::fprintf(out, "%s%s", separator, name(grammar, grammar.rule_items[i]));
        separator = " ";
    }
    std::fputc('\n', out);
}

}  // namespace

// The heading is written only when there is something to put under it, and each list that is empty
// is then left out on its own. Only the never reduced rules come from the caller's separate list;
// the rest is in the findings.
void write_findings_section(const Grammar &grammar, const GrammarFindings &findings,
                            const std::vector<count_t> &rules_never_reduced, FILE *out) {
    if (findings.empty() && rules_never_reduced.empty()) return;
    std::fputs("\n\nfindings about the grammar\n\n", out);
    for (const GrammarFindings::Cycle &cycle : findings.cycles) write_cycle(grammar, cycle, out);
    if (const size_t n = findings.unproductive.size()) {
        // Noun and verb change together: a count of 1 gives "1 nonterminal derives no string", 3
        // gives "3 nonterminals derive no string".
        std::fprintf(out, "    %zu nonterminal%s derive%s no string of tokens: ", n,
                     n == 1 ? "" : "s", n == 1 ? "s" : "");
        write_names(grammar, findings.unproductive, out);
    }
    if (const size_t n = findings.unreachable.size()) {
        std::fprintf(out, "    %zu symbol%s never reached from the start symbol: ", n,
                     n == 1 ? "" : "s");
        write_names(grammar, findings.unreachable, out);
    }
    if (const size_t n = rules_never_reduced.size()) {
        std::fprintf(out, "    %zu rule%s never reduced:\n", n, n == 1 ? "" : "s");
        for (count_t rule : rules_never_reduced) write_rule(grammar, rule, out);
    }
}
