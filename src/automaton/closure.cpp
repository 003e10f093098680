// Item closure through precomputed predicted-rule sets.
#include "automaton/closure.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "automaton/digraph.h"
#include "support/bitset.h"

// The bits of the matrix are both the relation and the sets closed over
// it: row i ends holding every element that i reaches in one step or more.
void transitive_closure(set_word *matrix, int n) {
    const int words = set_words(n);
    Relation relation;
    relation.start.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        relation.start.push_back(static_cast<int>(relation.targets.size()));
        const set_word *row = matrix + static_cast<size_t>(i) * words;
        for_each_element(row, words, [&](int j) { relation.targets.push_back(j); });
    }
    relation.start.push_back(static_cast<int>(relation.targets.size()));
    close_over_relation(relation, matrix, words);
}

void reflexive_transitive_closure(set_word *matrix, int n) {
    transitive_closure(matrix, n);
    const int words = set_words(n);
    for (int i = 0; i < n; ++i) bit_set(matrix + static_cast<size_t>(i) * words, i);
}

// Row A holds B when B can stand first in a string derived from A by
// repeatedly replacing the first symbol (A itself included).
static std::vector<set_word> build_left_corners(const Grammar &grammar,
                                                const Derivations &derivations) {
    const int tokens = grammar.token_count;
    const int n = grammar.nonterminal_count;
    const int words = set_words(n);
    std::vector<set_word> matrix(static_cast<size_t>(n) * words, 0);
    for (int a = 0; a < n; ++a) {
        set_word *row = matrix.data() + static_cast<size_t>(a) * words;
        for (const count_t *r = derivations.derivations(a + tokens); *r > 0; ++r) {
            const int first = grammar.rule_items[grammar.rule_rhs_start[*r]];
            if (first >= tokens) bit_set(row, first - tokens);
        }
    }
    reflexive_transitive_closure(matrix.data(), n);
    return matrix;
}

Closure prepare_closure(const Grammar &grammar, const Derivations &derivations, int max_size) {
    const int tokens = grammar.token_count;
    const int n = grammar.nonterminal_count;
    Closure closure;
    closure.grammar = &grammar;
    closure.rule_set_words = set_words(grammar.rule_count + 1);
    closure.closure_items.assign(static_cast<size_t>(max_size), 0);
    closure.closure_rules.assign(static_cast<size_t>(closure.rule_set_words), 0);
    closure.predicted_rules.assign(static_cast<size_t>(n) * closure.rule_set_words, 0);
    closure.predicted_first.assign(n, 0);
    closure.predicted_end.assign(n, 0);

    const std::vector<set_word> left_corners = build_left_corners(grammar, derivations);
    const int words = set_words(n);
    for (int a = 0; a < n; ++a) {
        const set_word *corners = left_corners.data() + static_cast<size_t>(a) * words;
        set_word *rules =
            closure.predicted_rules.data() + static_cast<size_t>(a) * closure.rule_set_words;
        for_each_element(corners, words, [&](int b) {
            for (const count_t *r = derivations.derivations(b + tokens); *r > 0; ++r)
                bit_set(rules, *r);
        });
        int first = 0, end = closure.rule_set_words;
        while (first < end && rules[first] == 0) ++first;
        while (end > first && rules[end - 1] == 0) --end;
        closure.predicted_first[a] = first < end ? first : 0;
        closure.predicted_end[a] = first < end ? end : 0;
    }
    return closure;
}

void compute_closure(Closure &closure, const count_t *kernel, int kernel_size) {
    const Grammar &grammar = *closure.grammar;
    set_word *rules = closure.closure_rules.data();
    const int tokens = grammar.token_count;

    // Union of the predicted rows of the nonterminals after the dots (of
    // the start symbol for the initial state), over the words they span.
    int first = closure.rule_set_words, end = 0;
    auto add_row = [&](int symbol) {
        const int a = symbol - tokens;
        const int row_first = closure.predicted_first[a], row_end = closure.predicted_end[a];
        if (row_first == row_end) return;
        first = std::min(first, row_first);
        end = std::max(end, row_end);
        const set_word *row = closure.predicted(symbol);
        set_union(rules + row_first, row + row_first, row_end - row_first);
    };
    if (kernel_size == 0) {
        // A start symbol that is no nonterminal has nothing to predict.
        if (grammar.start_symbol >= tokens && grammar.start_symbol < grammar.symbol_count)
            add_row(grammar.start_symbol);
    } else {
        for (int k = 0; k < kernel_size; ++k) {
            const int symbol = grammar.rule_items[kernel[k]];
            if (symbol >= tokens) add_row(symbol);
        }
    }

    // Merge the start items of the predicted rules with the kernel; both
    // are ascending because rules lie in rule_items in rule order.  The
    // scratch set is cleared on the way.
    count_t *out = closure.closure_items.data();
    int written = 0, next_kernel = 0;
    for_each_element(rules, first, end, [&](int r) {
        const count_t item = grammar.rule_rhs_start[r];
        while (next_kernel < kernel_size && kernel[next_kernel] < item)
            out[written++] = kernel[next_kernel++];
        out[written++] = item;
    });
    std::fill(rules + first, rules + std::max(first, end), 0);
    while (next_kernel < kernel_size) out[written++] = kernel[next_kernel++];
    closure.closure_size = written;
}
