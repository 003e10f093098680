// Sets closed over a relation, against a plain search of what each node
// reaches.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "automaton/digraph.h"
#include "support/bitset.h"

namespace {

// Random relations on up to 60 nodes, with cycles, self loops and chains,
// and random sets of up to 40 elements: each closed set must be the union
// of the node's own set and the sets of every node it reaches.
TEST(Digraph, EverySetTakesInTheSetsOfWhatItReaches) {
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        const int nodes = 1 + static_cast<int>(random() % 60);
        const int elements = 1 + static_cast<int>(random() % 40), words = set_words(elements);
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
        close_over_relation(relation, sets.data(), words);
        ASSERT_EQ(sets, want) << "round " << round;
    }
}

}  // namespace
