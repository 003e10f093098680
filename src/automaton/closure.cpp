// Item closure through precomputed predicted-rule sets.
#include "automaton/closure.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "automaton/bitset.h"

void transitive_closure(uint16_t *matrix, int n) {
    const int words = set_words(n);
    for (int j = 0; j < n; ++j) {
        const uint16_t *pivot = matrix + static_cast<size_t>(j) * words;
        for (int i = 0; i < n; ++i) {
            uint16_t *row = matrix + static_cast<size_t>(i) * words;
            if (i != j && bit_test(row, j)) set_union(row, pivot, words);
        }
    }
}

void reflexive_transitive_closure(uint16_t *matrix, int n) {
    transitive_closure(matrix, n);
    const int words = set_words(n);
    for (int i = 0; i < n; ++i) bit_set(matrix + static_cast<size_t>(i) * words, i);
}

// Row A holds B when B can stand first in a string derived from A by
// repeatedly replacing the first symbol (A itself included).
static std::vector<uint16_t> build_left_corners(const Grammar &grammar,
                                                const Derivations &derivations) {
    const int tokens = grammar.token_count;
    const int n = grammar.nonterminal_count;
    const int words = set_words(n);
    std::vector<uint16_t> matrix(static_cast<size_t>(n) * words, 0);
    for (int a = 0; a < n; ++a) {
        uint16_t *row = matrix.data() + static_cast<size_t>(a) * words;
        for (const int16_t *r = derivations.derivations(a + tokens); *r > 0; ++r) {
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
    closure.rule_set_words = (grammar.rule_count + 16) / 16;
    closure.closure_items.assign(static_cast<size_t>(max_size), 0);
    closure.closure_rules.assign(static_cast<size_t>(closure.rule_set_words), 0);
    closure.predicted_rules.assign(static_cast<size_t>(n) * closure.rule_set_words, 0);

    const std::vector<uint16_t> left_corners = build_left_corners(grammar, derivations);
    const int words = set_words(n);
    for (int a = 0; a < n; ++a) {
        const uint16_t *corners = left_corners.data() + static_cast<size_t>(a) * words;
        uint16_t *rules =
            closure.predicted_rules.data() + static_cast<size_t>(a) * closure.rule_set_words;
        for (int b = 0; b < n; ++b)
            if (bit_test(corners, b))
                for (const int16_t *r = derivations.derivations(b + tokens); *r > 0; ++r)
                    bit_set(rules, *r);
    }
    return closure;
}

void compute_closure(Closure &closure, const int16_t *kernel, int kernel_size) {
    const Grammar &grammar = *closure.grammar;
    const int words = closure.rule_set_words;
    uint16_t *rules = closure.closure_rules.data();

    if (kernel_size == 0) {
        // A start symbol that is no nonterminal has nothing to predict.
        if (grammar.start_symbol < grammar.token_count ||
            grammar.start_symbol >= grammar.symbol_count) {
            std::fill(rules, rules + words, 0);
        } else {
            const uint16_t *start = closure.predicted(grammar.start_symbol);
            std::copy(start, start + words, rules);
        }
    } else {
        std::fill(rules, rules + words, 0);
        for (int k = 0; k < kernel_size; ++k) {
            const int symbol = grammar.rule_items[kernel[k]];
            if (symbol >= grammar.token_count) set_union(rules, closure.predicted(symbol), words);
        }
    }

    // Merge the start items of the predicted rules with the kernel; both
    // are ascending because rules lie in rule_items in rule order.
    int16_t *out = closure.closure_items.data();
    int written = 0, next_kernel = 0;
    for (int w = 0; w < words; ++w) {
        for (unsigned bits = rules[w]; bits != 0; bits &= bits - 1) {
            const int r = w * 16 + std::countr_zero(bits);
            const int16_t item = grammar.rule_rhs_start[r];
            while (next_kernel < kernel_size && kernel[next_kernel] < item)
                out[written++] = kernel[next_kernel++];
            out[written++] = item;
        }
    }
    while (next_kernel < kernel_size) out[written++] = kernel[next_kernel++];
    closure.closure_size = written;
}
