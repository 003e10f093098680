// Sets closed over a relation, against a plain search of what each node
// reaches.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "automaton/digraph.h"
#include "support/bitset.h"

namespace {

// The set of node i as a whole-width word set.
std::vector<set_word> whole(const SpanSets &sets, int i, int words) {
    std::vector<set_word> set(words, 0);
    sets.add_to(i, set.data());
    return set;
}

// The span of a whole-width word set.
WordSpan span_of(const set_word *set, int words) {
    WordSpan span;
    for (int w = 0; w < words; ++w)
        if (set[w]) span = span_union(span, WordSpan{w, w + 1});
    return span;
}

// Random relations on up to 60 nodes, with cycles, self loops and chains,
// and random sets of up to 300 elements: each closed set must be the union
// of the node's own set and the sets of every node it reaches.  The sets
// are closed once stored over every word, and once over the spans that
// closing the spans alone gives, which must be the spans of the closed
// sets.
TEST(Digraph, EverySetTakesInTheSetsOfWhatItReaches) {
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        const int nodes = 1 + static_cast<int>(random() % 60);
        const int elements = 1 + static_cast<int>(random() % 300), words = set_words(elements);
        std::vector<std::vector<int>> successors(nodes);
        for (int e = static_cast<int>(random() % (3 * nodes)); e > 0; --e)
            successors[random() % nodes].push_back(static_cast<int>(random() % nodes));
        Relation relation;
        for (const auto &list : successors) {
            relation.start.push_back(static_cast<int>(relation.targets.size()));
            for (int j : list) relation.targets.push_back(static_cast<count_t>(j));
        }
        relation.start.push_back(static_cast<int>(relation.targets.size()));
        std::vector<set_word> sets(static_cast<size_t>(nodes) * words, 0);
        for (int bits = static_cast<int>(random() % (2 * nodes)); bits > 0; --bits)
            bit_set(sets.data() + (random() % nodes) * words, static_cast<int>(random() % elements));

        std::vector<set_word> want(sets.size(), 0);
        for (int i = 0; i < nodes; ++i) {
            std::vector<bool> reached(nodes, false);
            std::vector<int> stack = {i};
            while (!stack.empty()) {
                const int k = stack.back();
                stack.pop_back();
                if (reached[k]) continue;
                reached[k] = true;
                set_union(want.data() + i * words, sets.data() + k * words, words);
                stack.insert(stack.end(), successors[k].begin(), successors[k].end());
            }
        }
        SpanSets everywhere(std::vector<WordSpan>(nodes, WordSpan{0, words}));
        SetSpans spans;
        for (int i = 0; i < nodes; ++i) spans.spans.push_back(span_of(sets.data() + i * words, words));
        close_over_relation(relation, spans);
        SpanSets spanned(spans.spans);
        for (int i = 0; i < nodes; ++i)
            for_each_element(sets.data() + i * words, words, [&](int b) {
                everywhere.insert(i, b);
                spanned.insert(i, b);
            });
        close_over_relation(relation, everywhere);
        close_over_relation(relation, spanned);
        for (int i = 0; i < nodes; ++i) {
            const std::vector<set_word> wanted(want.begin() + i * words, want.begin() + (i + 1) * words);
            ASSERT_EQ(whole(everywhere, i, words), wanted) << "round " << round << " node " << i;
            ASSERT_EQ(whole(spanned, i, words), wanted) << "round " << round << " node " << i;
            const WordSpan closed = span_of(wanted.data(), words);
            ASSERT_EQ(spans.spans[i].first, closed.first) << "round " << round << " node " << i;
            ASSERT_EQ(spans.spans[i].end, closed.end) << "round " << round << " node " << i;
        }
    }
}

}  // namespace
