// Item closure through precomputed predicted-rule sets.
#include "automaton/closure.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "support/bitset.h"

// The closure is taken one strongly connected component at a time
// (Tarjan's depth-first search, with its own stack of frames so that long
// chains need no deep recursion).  A component is finished only after
// every component it reaches, so the closed row of each of its members is
// the union of the members' own rows and the closed rows of the successors
// outside it; a member that reaches itself has its bit from a member's own
// row.  The work is one row union per bit of the given matrix, where Warshall's
// algorithm with the pivot outermost, which gives the same matrix, needs
// up to one union per pair of related elements.
void transitive_closure(uint16_t *matrix, int n) {
    const int words = set_words(n);
    auto row = [&](int i) { return matrix + static_cast<size_t>(i) * words; };
    // The bits of each row before anything changes.
    std::vector<int> edge_start(static_cast<size_t>(n) + 1, 0);
    std::vector<int> edges;
    for (int i = 0; i < n; ++i) {
        edge_start[i] = static_cast<int>(edges.size());
        for (int w = 0; w < words; ++w)
            for (unsigned bits = row(i)[w]; bits != 0; bits &= bits - 1)
                edges.push_back(w * 16 + std::countr_zero(bits));
    }
    edge_start[n] = static_cast<int>(edges.size());

    std::vector<int> order(n, 0);       // depth-first number, 0: not yet met
    std::vector<int> low(n, 0);         // least number reachable on the stack
    std::vector<int> component(n, -1);  // finished component of each element
    std::vector<int> stack;
    std::vector<size_t> stack_position(n, 0);
    struct Frame {
        int element;
        int edge;
    };
    std::vector<Frame> frames;
    std::vector<uint16_t> closed(words, 0);
    int numbered = 0, finished = 0;

    auto enter = [&](int v) {
        order[v] = low[v] = ++numbered;
        stack_position[v] = stack.size();
        stack.push_back(v);
        frames.push_back(Frame{v, edge_start[v]});
    };
    // v is the root of the component made of v and the stack above it.
    auto finish_component = [&](int v) {
        const size_t bottom = stack_position[v];
        for (size_t k = bottom; k < stack.size(); ++k) component[stack[k]] = finished;
        std::fill(closed.begin(), closed.end(), 0);
        for (size_t k = bottom; k < stack.size(); ++k) {
            const int member = stack[k];
            set_union(closed.data(), row(member), words);
            for (int e = edge_start[member]; e < edge_start[member + 1]; ++e)
                if (component[edges[e]] != finished) set_union(closed.data(), row(edges[e]), words);
        }
        for (size_t k = bottom; k < stack.size(); ++k)
            std::copy(closed.begin(), closed.end(), row(stack[k]));
        stack.resize(bottom);
        ++finished;
    };

    for (int root = 0; root < n; ++root) {
        if (order[root] != 0) continue;
        enter(root);
        while (!frames.empty()) {
            const int v = frames.back().element;
            if (frames.back().edge < edge_start[v + 1]) {
                const int w = edges[frames.back().edge++];
                if (order[w] == 0)
                    enter(w);
                else if (component[w] < 0)
                    low[v] = std::min(low[v], order[w]);
                continue;
            }
            frames.pop_back();
            if (low[v] == order[v]) finish_component(v);
            if (!frames.empty()) {
                const int parent = frames.back().element;
                low[parent] = std::min(low[parent], low[v]);
            }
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
    closure.rule_set_words = (grammar.rule_count + 16) / 16;
    closure.closure_items.assign(static_cast<size_t>(max_size), 0);
    closure.closure_rules.assign(static_cast<size_t>(closure.rule_set_words), 0);
    closure.predicted_rules.assign(static_cast<size_t>(n) * closure.rule_set_words, 0);
    closure.predicted_first.assign(n, 0);
    closure.predicted_end.assign(n, 0);

    const std::vector<uint16_t> left_corners = build_left_corners(grammar, derivations);
    const int words = set_words(n);
    for (int a = 0; a < n; ++a) {
        const uint16_t *corners = left_corners.data() + static_cast<size_t>(a) * words;
        uint16_t *rules =
            closure.predicted_rules.data() + static_cast<size_t>(a) * closure.rule_set_words;
        for (int w = 0; w < words; ++w)
            for (unsigned bits = corners[w]; bits != 0; bits &= bits - 1) {
                const int b = w * 16 + std::countr_zero(bits);
                for (const count_t *r = derivations.derivations(b + tokens); *r > 0; ++r)
                    bit_set(rules, *r);
            }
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
    uint16_t *rules = closure.closure_rules.data();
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
        const uint16_t *row = closure.predicted(symbol);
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
    for (int w = first; w < end; ++w) {
        for (unsigned bits = rules[w]; bits != 0; bits &= bits - 1) {
            const int r = w * 16 + std::countr_zero(bits);
            const count_t item = grammar.rule_rhs_start[r];
            while (next_kernel < kernel_size && kernel[next_kernel] < item)
                out[written++] = kernel[next_kernel++];
            out[written++] = item;
        }
        rules[w] = 0;
    }
    while (next_kernel < kernel_size) out[written++] = kernel[next_kernel++];
    closure.closure_size = written;
}
