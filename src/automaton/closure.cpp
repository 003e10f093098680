// Item closure by a walk over the nonterminals that stand first in rules.
#include "automaton/closure.h"

#include <algorithm>
#include <cstddef>

namespace {

// Enters nonterminal `symbol` among the predicted ones, once.
void predict(Closure &closure, int symbol) {
    const int a = symbol - closure.grammar->token_count;
    if (closure.predicted[a]) return;
    closure.predicted[a] = 1;
    closure.pending.push_back(static_cast<count_t>(a));
}

// Predicts the rules of every pending nonterminal and, through the
// nonterminals that stand first in them, of every nonterminal they lead
// to.  Leaves every predicted flag clear again.
void expand_predictions(Closure &closure) {
    const Grammar &grammar = *closure.grammar;
    const int tokens = grammar.token_count;
    closure.predicted_rules.clear();
    std::vector<count_t> &reached = closure.pending;
    for (size_t next = 0; next < reached.size(); ++next) {
        const int a = reached[next];
        for (const count_t *r = closure.derivations->derivations(a + tokens); *r > 0; ++r)
            closure.predicted_rules.push_back(*r);
        for (int k = closure.first_start[a]; k < closure.first_start[a + 1]; ++k)
            predict(closure, closure.first_nonterminals[k]);
    }
    for (count_t a : reached) closure.predicted[a] = 0;
    reached.clear();
    std::sort(closure.predicted_rules.begin(), closure.predicted_rules.end());
}

}  // namespace

Closure prepare_closure(const Grammar &grammar, const Derivations &derivations, int max_size) {
    const int tokens = grammar.token_count;
    const int n = grammar.nonterminal_count;
    Closure closure;
    closure.grammar = &grammar;
    closure.derivations = &derivations;
    closure.closure_items.assign(static_cast<size_t>(max_size), 0);
    closure.predicted.assign(n, 0);
    closure.first_start.assign(static_cast<size_t>(n) + 1, 0);
    // Each nonterminal's list holds its first nonterminals once; the
    // predicted flags mark the ones already listed.
    for (int a = 0; a < n; ++a) {
        closure.first_start[a] = static_cast<int>(closure.first_nonterminals.size());
        for (const count_t *r = derivations.derivations(a + tokens); *r > 0; ++r) {
            const int first = grammar.rule_items[grammar.rule_rhs_start[*r]];
            if (first < tokens || closure.predicted[first - tokens]) continue;
            closure.predicted[first - tokens] = 1;
            closure.first_nonterminals.push_back(static_cast<count_t>(first));
        }
        for (int k = closure.first_start[a]; k < static_cast<int>(closure.first_nonterminals.size()); ++k)
            closure.predicted[closure.first_nonterminals[k] - tokens] = 0;
    }
    closure.first_start[n] = static_cast<int>(closure.first_nonterminals.size());
    return closure;
}

void compute_closure(Closure &closure, const count_t *kernel, int kernel_size) {
    const Grammar &grammar = *closure.grammar;
    const int tokens = grammar.token_count;

    if (kernel_size == 0) {
        // A start symbol that is no nonterminal has nothing to predict.
        if (grammar.start_symbol >= tokens && grammar.start_symbol < grammar.symbol_count)
            predict(closure, grammar.start_symbol);
    } else {
        for (int k = 0; k < kernel_size; ++k) {
            const int symbol = grammar.rule_items[kernel[k]];
            if (symbol >= tokens) predict(closure, symbol);
        }
    }
    expand_predictions(closure);

    // Merge the start items of the predicted rules with the kernel; both
    // are ascending because rules lie in rule_items in rule order.
    count_t *out = closure.closure_items.data();
    int written = 0, next_kernel = 0;
    for (count_t r : closure.predicted_rules) {
        const count_t item = grammar.rule_rhs_start[r];
        while (next_kernel < kernel_size && kernel[next_kernel] < item)
            out[written++] = kernel[next_kernel++];
        out[written++] = item;
    }
    while (next_kernel < kernel_size) out[written++] = kernel[next_kernel++];
    closure.closure_size = written;
}
