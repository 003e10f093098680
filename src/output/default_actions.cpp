/*
 * Shrinks the parser's action and goto tables by factoring out one default per state and per
 * nonterminal. For a state, build_action_row merges reductions, shifts and errors into a row and
 * picks the default reduction, and save_action_row keeps the nonzero rest as a sparse vector. For
 * a nonterminal, default_goto picks the target and save_goto_column keeps the gotos that differ.
 * Both passes fill the same TableVectors, states first and nonterminals behind them, and print
 * their defaults as a table.
 */
#include "output/default_actions.h"

#include <algorithm>
#include <cstdio>

#include "support/bitset.h"
#include "output/table_text.h"

namespace {

// Goto numbers of `nonterminal`: [first, last).
struct GotoRange {
    int first = 0;
    int last = 0;
};

// Nonterminals are numbered from token_count: with 10 tokens, nonterminal 12 has k = 2 and the
// range goto_index[2] to goto_index[3]. A number without both bounds gets an empty range.
GotoRange goto_range(const Grammar &grammar, const LalrTables &tables, int nonterminal) {
    int k = nonterminal - grammar.token_count;
    if (k < 0 || k + 1 >= static_cast<int>(tables.goto_index.size())) return {};
    return {tables.goto_index[k], tables.goto_index[k + 1]};
}

// The row's nonzero entries, in token order.
void save_action_row(int state, RowBuffer &row, TableVectors &vectors) {
    auto &froms = vectors.vector_froms[state];
    auto &tos = vectors.vector_tos[state];
    // Tokens were recorded in the order they were set, and the width below is last minus first
    // plus 1, so they must be sorted. Tokens 3, 7 and 12 give tally 3 and width 10.
    std::sort(row.tokens.begin(), row.tokens.end());
    for (count_t t : row.tokens)
        if (row.entries[t] != 0) {
            froms.push_back(t);
            tos.push_back(row.entries[t]);
        }
    if (froms.empty()) return;
    vectors.vector_tally[state] = static_cast<count_t>(froms.size());
    vectors.vector_width[state] = static_cast<count_t>(froms.back() - froms.front() + 1);
}

// Sets entry t; the entries set while a row is built are never 0.
void set_entry(RowBuffer &row, int t, count_t action) {
    // A zero entry means the token is not listed yet; this test keeps a token from being listed
    // twice when a shift overwrites a reduction.
    if (row.entries[t] == 0) row.tokens.push_back(static_cast<count_t>(t));
    row.entries[t] = action;
}

void clear_row(RowBuffer &row) {
    for (count_t t : row.tokens) row.entries[t] = 0;
    row.tokens.clear();
}

void save_goto_column(const Grammar &grammar, const LalrTables &tables, int state_count,
                      int nonterminal, count_t default_state, TableVectors &vectors) {
    GotoRange range = goto_range(grammar, tables, nonterminal);
    // With 20 states and 10 tokens, nonterminal 12 fills vector 22. Nothing is sorted here, so the
    // width is right only if goto_source ascends within the range.
    int v = state_count + nonterminal - grammar.token_count;
    for (int i = range.first; i < range.last; ++i) {
        if (tables.goto_target[i] == default_state) continue;
        vectors.vector_froms[v].push_back(tables.goto_source[i]);
        vectors.vector_tos[v].push_back(tables.goto_target[i]);
    }
    const auto &froms = vectors.vector_froms[v];
    if (froms.empty()) return;
    vectors.vector_tally[v] = static_cast<count_t>(froms.size());
    vectors.vector_width[v] = static_cast<count_t>(froms.back() - froms.front() + 1);
}

}  // namespace

count_t build_action_row(const Grammar &grammar, const LalrTables &tables,
                         const ConflictResults &conflicts, int state, RowBuffer &row) {
    clear_row(row);
    const ReductionRecord *reductions = entry_or(tables.state_reductions, state, nullptr);
    bool reduces = reductions && reductions->reduction_count() > 0;

    // Reductions, latest entry first, so that the earliest entry (the rule
    // listed first) wins a token that several entries share.
    int m = 0, n = 0;
    if (reduces) {
        m = entry_or(tables.lookahead_start, state, 0);
        n = entry_or(tables.lookahead_start, state + 1, m);
        for (int i = n - 1; i >= m; --i) {
            const count_t action = -tables.lookahead_rule[i];
            for_each_element(tables.lookahead_set(i), tables.token_set_words,
                             [&](int t) { set_entry(row, t, action); });
        }
    }

    // Token shifts override reductions; they come before the gotos.
    bool shifts_error = false;
    if (const ShiftRecord *shifts = entry_or(tables.state_shifts, state, nullptr)) {
        for (count_t target : shifts->shifts) {
            if (target == 0) continue;
            count_t symbol = tables.state_symbol[target];
            if (!grammar.is_token(symbol)) break;
            set_entry(row, symbol, target);
            if (symbol == grammar.error_token) shifts_error = true;
        }
    }

    // Errors go in last and so replace a shift or reduction on the same token. Under a default
    // reduction they must stay explicit, since 0 would take that default.
    if (state < static_cast<int>(conflicts.state_errors.size()))
        for (count_t token : conflicts.state_errors[state]) set_entry(row, token, flag_entry);

    // Only the tokens set can hold anything but 0.
    auto each_entry = [&row](auto visit) {
        for (count_t t : row.tokens) visit(row.entries[t]);
    };
    count_t default_rule = 0;
    // A state that shifts the error token gets no default, so its reductions stay explicit.
    if (reduces && !shifts_error) {
        if (entry_or(tables.state_consistent, state, 0)) {
            default_rule = reductions->rules.front();
        } else {
            // Counts the tokens each rule still holds after the overrides; the strict comparison
            // leaves a tie to the earlier entry. If rule 4 holds 3 tokens and rule 7 holds 5, the
            // default is 7 and its 5 entries drop to 0. When no rule holds a token, default_rule
            // stays 0.
            int best_count = 0;
            for (int i = m; i < n; ++i) {
                const count_t action = -tables.lookahead_rule[i];
                int count = 0;
                each_entry([&](count_t entry) { count += entry == action; });
                if (count > best_count) {
                    best_count = count;
                    default_rule = tables.lookahead_rule[i];
                }
            }
            if (default_rule)
                each_entry([&](count_t &entry) {
                    if (entry == -default_rule) entry = 0;
                });
        }
    }
    // Without a default reduction an explicit error is the same as none.
    if (default_rule == 0)
        each_entry([](count_t &entry) {
            if (entry == flag_entry) entry = 0;
        });
    return default_rule;
}

count_t default_goto(const Grammar &grammar, const LalrTables &tables, int nonterminal,
                     std::vector<count_t> &counts) {
    GotoRange range = goto_range(grammar, tables, nonterminal);
    if (range.first >= range.last) return -1;
    for (int i = range.first; i < range.last; ++i) ++counts[tables.goto_target[i]];
    // The largest count wins, the lowest state among equals.
    count_t best = -1;
    // Targets 8, 5, 8, 5, 9 count 2 for both 8 and 5: 8 is taken first, then 5 replaces it as the
    // lower state.
    for (int i = range.first; i < range.last; ++i) {
        count_t target = tables.goto_target[i];
        if (best < 0 || counts[target] > counts[best] ||
            (counts[target] == counts[best] && target < best))
            best = target;
    }
    // Clears just the counters this range touched, so the next nonterminal finds zeros without a
    // sweep over all states.
    for (int i = range.first; i < range.last; ++i) counts[tables.goto_target[i]] = 0;
    return best;
}

count_t parser_flag(const Grammar &grammar, int state_count) {
    constexpr int old_limit = 32767;
    const bool narrow = grammar.rule_count <= old_limit && state_count <= old_limit &&
                        grammar.token_count <= old_limit;
    return narrow ? -32768 : flag_entry;
}

// The highest state number is state_count - 1, so 32768 states still fit a short here, although
// parser_flag has then left its narrow case.
bool wide_state_stack(int state_count) { return state_count - 1 > 32767; }

void write_default_actions(FILE *out, const Grammar &grammar, const LalrTables &tables,
                           const ConflictResults &conflicts, int state_count,
                           TableVectors &vectors) {
    RowBuffer row(grammar.token_count);
    // Without states the table still has one element, the row of state 0.
    std::vector<count_t> defaults(std::max(state_count, 1));
    for (int s = 0; s < static_cast<int>(defaults.size()); ++s) {
        defaults[s] = build_action_row(grammar, tables, conflicts, s, row);
        // The row must be saved before the next pass clears it. Without states nothing is saved,
        // because vector 0 would then belong to a nonterminal.
        if (s < state_count) save_action_row(s, row, vectors);
    }
    write_table(out, "yydefact", defaults);
}

void write_default_gotos(FILE *out, const Grammar &grammar, const LalrTables &tables,
                         int state_count, TableVectors &vectors) {
    if (grammar.symbol_count <= grammar.token_count) return;
    std::vector<count_t> goto_target_counts(state_count);
    std::vector<count_t> defaults;
    defaults.reserve(grammar.symbol_count - grammar.token_count);
    for (int a = grammar.token_count; a < grammar.symbol_count; ++a) {
        const count_t d = default_goto(grammar, tables, a, goto_target_counts);
        defaults.push_back(d);
        save_goto_column(grammar, tables, state_count, a, d, vectors);
    }
    write_table(out, "yydefgoto", defaults);
}
