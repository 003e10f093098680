// The automaton as a Graphviz graph, one state at a time.
#include "output/graph.h"

#include <map>
#include <span>
#include <utility>
#include <vector>

namespace {

// The conflicts of the record, found by state.
struct StateConflicts {
    // Both vectors are indexed by state number. The pointers refer to entries in the
    // ResolvedActions, which must outlive this record and keep its conflict lists unchanged.
    std::vector<std::vector<const Conflict *>> left;
    std::vector<std::vector<const SettledConflict *>> settled;
};

// One pass over each list sorts the conflicts by state, so that writing a node doesn't search the
// whole record. Both vectors are sized first, which gives a state without conflicts an empty list.
StateConflicts conflicts_by_state(const ResolvedActions &actions) {
    StateConflicts found;
    found.left.resize(actions.state_count());
    found.settled.resize(actions.state_count());
    for (const Conflict &conflict : actions.conflicts) found.left[conflict.state].push_back(&conflict);
    for (const SettledConflict &settled : actions.settled)
        found.settled[settled.state].push_back(&settled);
    return found;
}

// Writes all nodes first and then the edges of each state. A node's label is built as plain text
// with '\n' line ends by the *_lines methods, and only left_aligned turns it into DOT syntax. The
// object keeps references to its inputs, so they must live as long as it does.
class Graph {
public:
    Graph(const Grammar &grammar, const LalrTables &tables, const ResolvedActions &actions,
          FILE *out)
        : grammar_(grammar), tables_(tables), actions_(actions), out_(out),
          conflicts_(conflicts_by_state(actions)) {}

    void write() {
        std::fputs("digraph automaton {\n    node [shape=box];\n", out_);
        for (int s = 0; s < actions_.state_count(); ++s) write_node(s);
        for (int s = 0; s < actions_.state_count(); ++s) {
            write_shifts(s);
            write_gotos(s);
        }
        std::fputs("}\n", out_);
    }

private:
    const std::string &name(int symbol) const { return grammar_.symbol_names[symbol]; }
    std::string rule_text(int rule) const {
        return std::to_string(rule) + " (" + name(grammar_.rule_lhs[rule]) + ")";
    }

    // A state's box: every line of its label left-aligned; red when
    // conflicts remain in it.
    void write_node(int s) {
        // Every piece added here must end each of its lines with '\n', as left_aligned relies on
        // it.
        std::string label = "state " + std::to_string(s) + "\n";
        label += kernel_lines(s);
        label += reduction_lines(s);
        label += settled_lines(s);
        label += conflict_lines(s);
        std::fprintf(out_, "    s%d [label=\"%s\"%s];\n", s, left_aligned(label).c_str(),
                     conflicts_.left[s].empty() ? "" : ", color=red, fontcolor=red");
    }

    // "expr  ->  expr . '+' expr   (1)", as the listing shows items.
    std::string kernel_lines(int s) const {
        // A state may have no core; its box then shows no items.
        const StateCore *core = tables_.state_cores[s];
        if (!core) return "";
        const std::vector<count_t> &items = grammar_.rule_items;
        std::string lines;
        for (count_t item : core->kernel) {
            // An item is an index into rule_items that marks where the dot stands. Scanning on to
            // the first entry that is not a symbol finds the rule. With a right side at 5 to 7 and
            // item 6, the scan stops at 8, entry 5 is printed before the dot and entries 6 and 7
            // after it.
            int end = item;
            while (Grammar::is_symbol(items[end])) ++end;
            const int rule = Grammar::rule_ended_by(items[end]);
            lines += name(grammar_.rule_lhs[rule]) + "  ->  ";
            for (int i = grammar_.rule_rhs_start[rule]; i < item; ++i) lines += name(items[i]) + " ";
            lines += ".";
            for (int i = item; Grammar::is_symbol(items[i]); ++i) lines += " " + name(items[i]);
            lines += "   (" + std::to_string(rule) + ")\n";
        }
        return lines;
    }

    // The reductions the parser takes: by rule, the tokens they are taken
    // on, then the default; then the errors %nonassoc made.
    std::string reduction_lines(int s) const {
        // Keyed by rule, the map gathers all tokens of one reduction on a single line and orders
        // those lines by rule number.
        std::map<count_t, std::string> tokens_of_rule;
        std::string errors;
        for (const TokenAction &action : actions_.actions(s)) {
            if (action.is_reduce()) {
                std::string &tokens = tokens_of_rule[action.rule()];
                tokens += (tokens.empty() ? "" : " ") + name(action.token);
            } else if (action.is_error() && action.token != 0) {
                errors += name(action.token) + "  error (nonassociative)\n";
            }
        }
        std::string lines;
        for (const auto &[rule, tokens] : tokens_of_rule)
            lines += "reduce " + rule_text(rule) + " on " + tokens + "\n";
        // A default rule of 0 means that the state has none.
        if (const count_t rule = actions_.default_rule[s])
            lines += "$default  reduce " + rule_text(rule) + "\n";
        return lines + errors;
    }

    // The conflicts precedence settled, by outcome: "by precedence: reduce
    // 7 (expr) on '+' '-'", "by precedence: shift on '*' '/'".
    std::string settled_lines(int s) const {
        std::map<std::pair<int, count_t>, std::string> tokens_of_outcome;
        for (const SettledConflict *settled : conflicts_.settled[s]) {
            // Only a reduce outcome names its rule. The others use 0 in the key, so shifts settled
            // against different rules share one line: rule 7 on '*' and rule 8 on '/' give "by
            // precedence: shift on '*' '/'".
            const count_t rule = settled->outcome == SettledAs::reduce ? settled->rule : 0;
            std::string &tokens = tokens_of_outcome[{static_cast<int>(settled->outcome), rule}];
            tokens += (tokens.empty() ? "" : " ") + name(settled->token);
        }
        std::string lines;
        for (const auto &[outcome, tokens] : tokens_of_outcome) {
            lines += "by precedence: ";
            switch (static_cast<SettledAs>(outcome.first)) {
            case SettledAs::reduce: lines += "reduce " + rule_text(outcome.second); break;
            case SettledAs::shift: lines += "shift"; break;
            case SettledAs::error: lines += "error"; break;
            }
            lines += " on " + tokens + "\n";
        }
        return lines;
    }

    // "conflict on 'x': shift 5, reduce 3 (a), reduce 4 (b)".
    std::string conflict_lines(int s) const {
        std::string lines;
        for (const Conflict *conflict : conflicts_.left[s]) {
            lines += "conflict on " + name(conflict->token) + ":";
            const char *separator = " ";
            // A conflict without a shift starts directly with its first reduction, so the
            // separator turns into a comma only after something has been listed.
            if (conflict->shifted) {
                lines += " shift " + std::to_string(conflict->shift_target);
                separator = ", ";
            }
            for (count_t rule : conflict->rules) {
                lines += separator + ("reduce " + rule_text(rule));
                separator = ", ";
            }
            lines += "\n";
        }
        return lines;
    }

    // Lets write_shifts colour just the edge whose token is in an unresolved conflict, while
    // write_node colours the box if any token is.
    bool conflicted(int s, count_t token) const {
        for (const Conflict *conflict : conflicts_.left[s])
            if (conflict->token == token) return true;
        return false;
    }

    // The token shifts the parser keeps; red where a conflict remains.
    void write_shifts(int s) {
        for (const TokenAction &action : actions_.actions(s)) {
            if (!action.is_shift()) continue;
            std::fprintf(out_, "    s%d -> s%d [label=\"%s\"%s];\n", s, action.target(),
                         dot_escaped(name(action.token)).c_str(),
                         conflicted(s, action.token) ? ", color=red, fontcolor=red" : "");
        }
    }

    // The gotos, dashed so that they stand apart from the shifts.
    void write_gotos(int s) {
        // The label comes from the target, because in an LR automaton all edges into a state carry
        // the same symbol.
        for (count_t target : state_gotos(grammar_, tables_, s))
            std::fprintf(out_, "    s%d -> s%d [label=\"%s\", style=dashed];\n", s, target,
                         dot_escaped(name(tables_.state_symbol[target])).c_str());
    }

    // Each line escaped and ended with "\l", which left-aligns it.
    static std::string left_aligned(const std::string &lines) {
        // The "\l" is added after escaping, since dot_escaped would double its backslash and
        // Graphviz would show it as text. The last line needs its '\n' too: without it find gives
        // npos, end + 1 wraps round to 0 and the loop starts over.
        std::string label;
        for (size_t start = 0; start < lines.size();) {
            const size_t end = lines.find('\n', start);
            label += dot_escaped(lines.substr(start, end - start)) + "\\l";
            start = end + 1;
        }
        return label;
    }

    const Grammar &grammar_;
    const LalrTables &tables_;
    const ResolvedActions &actions_;
    FILE *out_;
    // Built once in the constructor and only read afterwards.
    const StateConflicts conflicts_;
};

}  // namespace

// Works on one character at a time, so the backslashes it adds are not escaped again. A token
// written as '\n' becomes '\\n', which Graphviz shows as a backslash and an n rather than a line
// break.
std::string dot_escaped(const std::string &text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"')
            escaped += {'\\', c};
        else if (c == '&')
            escaped += "&amp;";
        else
            escaped += c;
    }
    return escaped;
}

void write_graph(const Grammar &grammar, const LalrTables &tables,
                 const ResolvedActions &actions, FILE *out) {
    Graph(grammar, tables, actions, out).write();
}
