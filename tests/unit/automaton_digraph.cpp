// Sets closed over a relation, against a plain search of what each node
// reaches.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "automaton/digraph.h"
#include "support/bitset.h"

namespace {

// The set of node i as a whole-width word set.
std::vector<set_word> whole(const SparseSets &sets, int i, int words) {
    std::vector<set_word> set(words, 0);
    sets.for_each_element_of(i, [&](int b) { bit_set(set.data(), b); });
    return set;
}

// Random relations on up to 60 nodes, with cycles, self loops and chains,
// and random sets of up to 300 elements, from empty to nearly full so that
// sets change from sorted lists to bit sets on the way: each closed set
// must be the union of the node's own set and the sets of every node it
// reaches, visited in ascending order.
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
        const int density = 1 + static_cast<int>(random() % 3);
        for (int bits = static_cast<int>(random() % (density * density * 4 * nodes)); bits > 0; --bits)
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
        SparseSets closed(nodes, elements);
        for (int i = 0; i < nodes; ++i)
            for_each_element(sets.data() + i * words, words, [&](int b) { closed.insert(i, b); });
        close_over_relation(relation, closed);
        for (int i = 0; i < nodes; ++i) {
            const std::vector<set_word> wanted(want.begin() + i * words, want.begin() + (i + 1) * words);
            ASSERT_EQ(whole(closed, i, words), wanted) << "round " << round << " node " << i;
            int last = -1;
            closed.for_each_element_of(i, [&](int b) {
                ASSERT_GT(b, last) << "round " << round << " node " << i;
                last = b;
            });
        }
    }
}

}  // namespace
