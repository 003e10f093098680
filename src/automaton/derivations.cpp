// The rules of each nonterminal, and which nonterminals derive the empty
// string.
#include "automaton/derivations.h"

#include <cstddef>

Derivations set_derivations(const Grammar &grammar) {
    const int tokens = grammar.token_count;
    const int nonterminals = grammar.nonterminal_count;
    Derivations result;
    result.token_count = grammar.token_count;

    // Chain the rules of each nonterminal, taking them from the last rule
    // down and pushing each at the front, so every chain is ascending.
    std::vector<int> head(nonterminals, 0);        // 0: empty chain
    std::vector<int> link(grammar.rule_count + 1, 0);
    for (int r = grammar.rule_count; r >= 1; --r) {
        int lhs = grammar.rule_lhs[r] - tokens;
        link[r] = head[lhs];
        head[lhs] = r;
    }

    result.rule_lists.reserve(static_cast<size_t>(nonterminals) + grammar.rule_count);
    result.list_start.resize(nonterminals);
    for (int a = 0; a < nonterminals; ++a) {
        result.list_start[a] = static_cast<int32_t>(result.rule_lists.size());
        for (int r = head[a]; r != 0; r = link[r])
            result.rule_lists.push_back(static_cast<count_t>(r));
        result.rule_lists.push_back(-1);
    }
    return result;
}

void set_nullable(const Grammar &grammar, Derivations &derivations) {
    const int tokens = grammar.token_count;
    const int nonterminals = grammar.nonterminal_count;
    const std::vector<count_t> &items = grammar.rule_items;
    std::vector<uint8_t> &nullable = derivations.nullable_flags;
    nullable.assign(nonterminals, 0);
    if (items.empty()) return;  // no rule tables: nothing was read

    std::vector<count_t> queue;
    queue.reserve(nonterminals);
    // pending[r]: occurrences in rule r not yet known to be nullable.
    std::vector<int> pending(grammar.rule_count + 1, 0);
    // Occurrence chains: for each nonterminal, the token-free rules it
    // occurs in, once per occurrence.
    std::vector<int> occurrence_head(nonterminals, -1);
    std::vector<int> cell_link;
    std::vector<count_t> cell_rule;
    cell_link.reserve(grammar.item_count);
    cell_rule.reserve(grammar.item_count);

    auto mark = [&](int symbol) {
        if (!nullable[symbol - tokens]) {
            nullable[symbol - tokens] = 1;
            queue.push_back(static_cast<count_t>(symbol));
        }
    };

    size_t i = 0;
    while (i < static_cast<size_t>(grammar.item_count)) {
        const size_t start = i;
        while (Grammar::is_symbol(items[i])) ++i;
        const int r = Grammar::rule_ended_by(items[i]);
        const size_t end = i++;  // the terminator; i now starts the next rule
        if (start == end) {
            mark(grammar.rule_lhs[r]);
            continue;
        }
        bool has_token = false;
        for (size_t k = start; k < end; ++k)
            if (items[k] < tokens) has_token = true;
        if (has_token) continue;
        for (size_t k = start; k < end; ++k) {
            const int a = items[k] - tokens;
            ++pending[r];
            cell_link.push_back(occurrence_head[a]);
            cell_rule.push_back(static_cast<count_t>(r));
            occurrence_head[a] = static_cast<int>(cell_rule.size()) - 1;
        }
    }

    for (size_t next = 0; next < queue.size(); ++next) {
        const int a = queue[next] - tokens;
        for (int cell = occurrence_head[a]; cell != -1; cell = cell_link[cell]) {
            const int r = cell_rule[cell];
            if (--pending[r] == 0) mark(grammar.rule_lhs[r]);
        }
    }
}
