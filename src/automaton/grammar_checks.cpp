// Cycles, unproductive nonterminals and unreachable symbols, found from the
// grammar tables and the nullable flags.
#include "automaton/grammar_checks.h"

#include <string>

#include "automaton/digraph.h"
#include "support/diagnostics.h"

namespace {

// The symbols of rule r's right side: grammar.rule_items from
// rule_rhs_start[r] up to the rule's negative terminator.
struct RightSide {
    const count_t *first;
    const count_t *last;
    const count_t *begin() const { return first; }
    const count_t *end() const { return last; }
};

RightSide right_side(const Grammar &grammar, int rule) {
    const count_t *items = grammar.rule_items.data();
    return {items + grammar.rule_rhs_start[rule], items + grammar.rule_end_item(rule)};
}

// x -> y for every rule x : u y v whose u and v derive the empty string:
// x => y in one step, with the rule.  Nodes are nonterminals, numbered
// from 0 (symbol - token_count); each node's edges follow its rules in
// increasing order and a rule's symbols from left to right.
struct StepGraph {
    Relation relation;
    std::vector<count_t> edge_rule;  // beside relation.targets
};

StepGraph unit_steps(const Grammar &grammar, const Derivations &derivations) {
    const int tokens = grammar.token_count;
    StepGraph graph;
    graph.relation.start.push_back(0);
    for (int x = tokens; x < grammar.symbol_count; ++x) {
        for (const count_t *rule = derivations.derivations(x); *rule > 0; ++rule) {
            const RightSide rhs = right_side(grammar, *rule);
            int not_nullable = 0;
            for (count_t symbol : rhs)
                if (grammar.is_token(symbol) || !derivations.nullable(symbol)) ++not_nullable;
            if (not_nullable > 1) continue;
            for (count_t symbol : rhs) {
                if (grammar.is_token(symbol)) continue;
                // With one symbol that cannot be empty, only that one may
                // stand alone.
                if (not_nullable == 1 && derivations.nullable(symbol)) continue;
                graph.relation.targets.push_back(static_cast<count_t>(symbol - tokens));
                graph.edge_rule.push_back(*rule);
            }
        }
        graph.relation.start.push_back(static_cast<int>(graph.relation.targets.size()));
    }
    return graph;
}

// The strongly connected components of a relation, as close_over_relation
// walks them: it calls assign(j, i) once for every member j of a
// component other than the component's root i, and unite only to pass
// sets along, which is not needed here.
struct Components {
    explicit Components(int nodes) : root(nodes) {
        for (int i = 0; i < nodes; ++i) root[i] = i;
        shared.assign(nodes, false);
    }
    void unite(int, int) {}
    void assign(int member, int component_root) {
        root[member] = component_root;
        shared[member] = shared[component_root] = true;
    }
    std::vector<int> root;
    std::vector<bool> shared;  // the component has more than one member
};

bool has_self_step(const StepGraph &graph, int x) {
    for (int e = graph.relation.start[x]; e < graph.relation.start[x + 1]; ++e)
        if (graph.relation.targets[e] == x) return true;
    return false;
}

// The rules of a shortest way from x back to x, breadth first within x's
// component (every such way stays inside it).
std::vector<count_t> shortest_cycle(const StepGraph &graph, const Components &components, int x) {
    const Relation &relation = graph.relation;
    // For each node reached: the edge that first reached it and its source.
    std::vector<int> edge_in(relation.node_count(), -1);
    std::vector<int> source(relation.node_count(), -1);
    std::vector<int> queue{x};
    for (size_t next = 0; next < queue.size(); ++next) {
        const int u = queue[next];
        for (int e = relation.start[u]; e < relation.start[u + 1]; ++e) {
            const int v = relation.targets[e];
            if (components.root[v] != components.root[x]) continue;
            if (v == x) {
                std::vector<count_t> rules{graph.edge_rule[e]};
                for (int w = u; w != x; w = source[w]) rules.push_back(graph.edge_rule[edge_in[w]]);
                return {rules.rbegin(), rules.rend()};
            }
            if (edge_in[v] != -1) continue;
            edge_in[v] = e;
            source[v] = u;
            queue.push_back(v);
        }
    }
    return {};
}

std::vector<GrammarFindings::Cycle> find_cycles(const Grammar &grammar,
                                                const Derivations &derivations) {
    const StepGraph graph = unit_steps(grammar, derivations);
    Components components(graph.relation.node_count());
    close_over_relation(graph.relation, components);
    std::vector<GrammarFindings::Cycle> cycles;
    for (int x = 0; x < graph.relation.node_count(); ++x)
        if (components.shared[x] || has_self_step(graph, x))
            cycles.push_back({static_cast<count_t>(x + grammar.token_count),
                              shortest_cycle(graph, components, x)});
    return cycles;
}

// The nonterminals with no rule whose symbols all derive strings of
// tokens: each rule waits for its nonterminal occurrences, and a
// nonterminal found productive releases the rules it occurs in.
std::vector<count_t> find_unproductive(const Grammar &grammar) {
    const int tokens = grammar.token_count;
    const int nonterminals = grammar.nonterminal_count;
    std::vector<int> waiting(grammar.rule_count + 1, 0);
    std::vector<std::vector<count_t>> occurs_in(nonterminals);
    std::vector<bool> productive(nonterminals, false);
    std::vector<count_t> queue;
    auto mark = [&](int symbol) {
        if (productive[symbol - tokens]) return;
        productive[symbol - tokens] = true;
        queue.push_back(static_cast<count_t>(symbol));
    };
    for (int r = 1; r <= grammar.rule_count; ++r) {
        for (count_t symbol : right_side(grammar, r)) {
            if (grammar.is_token(symbol)) continue;
            ++waiting[r];
            occurs_in[symbol - tokens].push_back(static_cast<count_t>(r));
        }
        if (waiting[r] == 0) mark(grammar.rule_lhs[r]);
    }
    for (size_t next = 0; next < queue.size(); ++next)
        for (count_t r : occurs_in[queue[next] - tokens])
            if (--waiting[r] == 0) mark(grammar.rule_lhs[r]);

    std::vector<count_t> unproductive;
    for (int a = 0; a < nonterminals; ++a)
        if (!productive[a]) unproductive.push_back(static_cast<count_t>(a + tokens));
    return unproductive;
}

bool is_action_symbol(const Grammar &grammar, int symbol) {
    return grammar.symbol_names[symbol][0] == '@';
}

// Symbols 0 .. 2 are "$", "error" and "$illegal.", which belong to every
// grammar.
constexpr int first_user_token = 3;

std::vector<count_t> find_unreachable(const Grammar &grammar, const Derivations &derivations) {
    std::vector<bool> reached(grammar.symbol_count, false);
    std::vector<count_t> queue{grammar.start_symbol};
    reached[grammar.start_symbol] = true;
    for (size_t next = 0; next < queue.size(); ++next)
        for (const count_t *rule = derivations.derivations(queue[next]); *rule > 0; ++rule)
            for (count_t symbol : right_side(grammar, *rule)) {
                if (reached[symbol]) continue;
                reached[symbol] = true;
                if (!grammar.is_token(symbol)) queue.push_back(symbol);
            }

    std::vector<bool> in_rules(grammar.symbol_count, false);
    for (int r = 1; r <= grammar.rule_count; ++r)
        for (count_t symbol : right_side(grammar, r)) in_rules[symbol] = true;
    std::vector<count_t> unreachable;
    for (int s = first_user_token; s < grammar.symbol_count; ++s) {
        if (reached[s] || s == grammar.error_token) continue;
        if (grammar.is_token(s) ? !in_rules[s] : is_action_symbol(grammar, s)) continue;
        unreachable.push_back(static_cast<count_t>(s));
    }
    return unreachable;
}

// The grammar line a finding about `symbol` names: that of its first rule,
// else that of the first rule it appears in, else the last line read.
count_t symbol_line(const Grammar &grammar, int symbol) {
    for (int r = 1; r <= grammar.rule_count; ++r)
        if (grammar.rule_lhs[r] == symbol) return grammar.rule_line[r];
    for (int r = 1; r <= grammar.rule_count; ++r)
        for (count_t s : right_side(grammar, r))
            if (s == symbol) return grammar.rule_line[r];
    return grammar.source.line;
}

std::string joined_names(const Grammar &grammar, const std::vector<count_t> &symbols) {
    std::string text;
    for (count_t symbol : symbols) {
        if (!text.empty()) text += ", ";
        text += grammar.symbol_names[symbol];
    }
    return text;
}

std::string joined_numbers(const std::vector<count_t> &numbers) {
    std::string text;
    for (count_t n : numbers) {
        if (!text.empty()) text += ", ";
        text += std::to_string(n);
    }
    return text;
}

}  // namespace

std::string cycle_rules_text(const std::vector<count_t> &rules) {
    if (rules.size() <= cycle_rules_shown) return joined_numbers(rules);
    const std::vector<count_t> shown(rules.begin(), rules.begin() + cycle_rules_shown);
    return joined_numbers(shown) + " and " + std::to_string(rules.size() - cycle_rules_shown) +
           " more";
}

namespace {

SourcePosition at_line(const Grammar &grammar, count_t line) {
    return {grammar.source.file_name, line};
}

}  // namespace

GrammarFindings check_grammar(const Grammar &grammar, const Derivations &derivations) {
    GrammarFindings findings;
    if (grammar.rule_count == 0) return findings;
    findings.cycles = find_cycles(grammar, derivations);
    findings.unproductive = find_unproductive(grammar);
    findings.unreachable = find_unreachable(grammar, derivations);
    return findings;
}

void report_grammar_findings(const Grammar &grammar, const GrammarFindings &findings,
                             bool as_errors) {
    const char *kind = as_errors ? "error" : "warning";
    for (const GrammarFindings::Cycle &cycle : findings.cycles)
        grammar_warning(at_line(grammar, grammar.rule_line[cycle.rules.front()]),
                        " %s: nonterminal %s derives itself (rule%s %s): the parser may loop on "
                        "some inputs\n",
                        kind, grammar.symbol_names[cycle.nonterminal].c_str(),
                        cycle.rules.size() == 1 ? "" : "s", cycle_rules_text(cycle.rules).c_str());
    if (const size_t n = findings.unproductive.size())
        grammar_warning(at_line(grammar, symbol_line(grammar, findings.unproductive.front())),
                        " %s: %zu nonterminal%s derive%s no string of tokens: %s\n", kind, n,
                        n == 1 ? "" : "s", n == 1 ? "s" : "",
                        joined_names(grammar, findings.unproductive).c_str());
    if (const size_t n = findings.unreachable.size())
        grammar_warning(at_line(grammar, symbol_line(grammar, findings.unreachable.front())),
                        " %s: %zu symbol%s never reached from the start symbol: %s\n", kind, n,
                        n == 1 ? "" : "s", joined_names(grammar, findings.unreachable).c_str());
}
