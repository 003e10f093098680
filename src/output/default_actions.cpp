/*
 * Splits the parser's actions and gotos into one default per state or nonterminal and sparse
 * vectors of the exceptions. Action rows take their default from the resolved actions, while a
 * goto column's default is first chosen by counting targets and then used to filter the column.
 * Both kinds land in the same TableVectors, rows first and columns after them, and each vector is
 * measured once its lists are filled.
 */
#include "output/default_actions.h"

#include <algorithm>

namespace {

// Goto numbers of `nonterminal`: [first, last).
struct GotoRange {
    int first = 0;
    int last = 0;
};

GotoRange goto_range(const Grammar &grammar, const LalrTables &tables, int nonterminal) {
    int k = nonterminal - grammar.token_count;
    // The end of a range is the next nonterminal's start, so index k + 1 must exist too; anything
    // outside yields the empty range.
    if (k < 0 || k + 1 >= static_cast<int>(tables.goto_index.size())) return {};
    return {tables.goto_index[k], tables.goto_index[k + 1]};
}

// The vector's length and the span of its indices.
void measure_vector(int v, TableVectors &vectors) {
    const auto &froms = vectors.vector_froms[v];
    if (froms.empty()) return;
    vectors.vector_tally[v] = static_cast<count_t>(froms.size());
    // Holds only while indices were appended in ascending order: 3, 5, 9 give tally 3 and width 7.
    vectors.vector_width[v] = static_cast<count_t>(froms.back() - froms.front() + 1);
}

// The token actions that the default does not cover, in token order.
void save_action_row(const ResolvedActions &actions, int state, TableVectors &vectors) {
    const count_t default_rule = actions.default_rule[state];
    for (const TokenAction &action : actions.actions(state)) {
        // Without a default reduction an explicit error is the same as none.
        if (action.is_error() && default_rule == 0) continue;
        vectors.vector_froms[state].push_back(action.token);
        vectors.vector_tos[state].push_back(action.action);
    }
    measure_vector(state, vectors);
}

void save_goto_column(const Grammar &grammar, const LalrTables &tables, int state_count,
                      int nonterminal, count_t default_state, TableVectors &vectors) {
    GotoRange range = goto_range(grammar, tables, nonterminal);
    // Columns follow the rows: with 20 states and 10 tokens, nonterminal 12 gets vector 22.
    int v = state_count + nonterminal - grammar.token_count;
    for (int i = range.first; i < range.last; ++i) {
        if (tables.goto_target[i] == default_state) continue;
        vectors.vector_froms[v].push_back(tables.goto_source[i]);
        vectors.vector_tos[v].push_back(tables.goto_target[i]);
    }
    measure_vector(v, vectors);
}

}  // namespace

count_t default_goto(const Grammar &grammar, const LalrTables &tables, int nonterminal,
                     std::vector<count_t> &counts) {
    GotoRange range = goto_range(grammar, tables, nonterminal);
    if (range.first >= range.last) return -1;
    for (int i = range.first; i < range.last; ++i) ++counts[tables.goto_target[i]];
    // The largest count wins, the lowest state among equals.
    count_t best = -1;
    for (int i = range.first; i < range.last; ++i) {
        count_t target = tables.goto_target[i];
        // Targets 7, 4, 7, 4 count two each: 7 is taken first, 4 replaces it as the lower equal,
        // and the later 7 does not win it back.
        if (best < 0 || counts[target] > counts[best] ||
            (counts[target] == counts[best] && target < best))
            best = target;
    }
    // Resets just the entries this range touched, which leaves the shared counts zero for the next
    // nonterminal without clearing one per state.
    for (int i = range.first; i < range.last; ++i) counts[tables.goto_target[i]] = 0;
    return best;
}

count_t parser_flag(const Grammar &grammar, int state_count) {
    constexpr int old_limit = 32767;
    const bool narrow = grammar.rule_count <= old_limit && state_count <= old_limit &&
                        grammar.token_count <= old_limit;
    return narrow ? -32768 : flag_entry;
}

// States are numbered from 0, so 32768 states still fit a short and 32769 do not.
bool wide_state_stack(int state_count) { return state_count - 1 > 32767; }

std::vector<count_t> default_actions(const ResolvedActions &actions, int state_count,
                                     TableVectors &vectors) {
    // Without states the table still has one element, for state 0.
    std::vector<count_t> defaults(std::max(state_count, 1), 0);
    for (int s = 0; s < state_count; ++s) {
        defaults[s] = actions.default_rule[s];
        save_action_row(actions, s, vectors);
    }
    return defaults;
}

std::vector<count_t> default_gotos(const Grammar &grammar, const LalrTables &tables,
                                   int state_count, TableVectors &vectors) {
    std::vector<count_t> defaults;
    if (grammar.symbol_count <= grammar.token_count) return defaults;
    std::vector<count_t> goto_target_counts(state_count);
    defaults.reserve(grammar.symbol_count - grammar.token_count);
    for (int a = grammar.token_count; a < grammar.symbol_count; ++a) {
        const count_t d = default_goto(grammar, tables, a, goto_target_counts);
        // A nonterminal without gotos still stores its -1, so that element a - token_count stays
        // the one for nonterminal a.
        defaults.push_back(d);
        save_goto_column(grammar, tables, state_count, a, d, vectors);
    }
    return defaults;
}
