#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/bitset.h"

// Elements on both sides of word edges, whatever the word width: each one
// is found again, visited in ascending order, and taken by union and
// intersection tests.
TEST(BitSet, ElementsAcrossWordsInAscendingOrder) {
    const int elements = 200;
    const int words = set_words(elements);
    EXPECT_GE(words * set_word_bits, elements);
    const std::vector<int> members = {0, 15, 16, 17, 31, 32, 63, 64, 65, 127, 128, 199};
    std::vector<set_word> set(words, 0), other(words, 0);
    for (int b : members) bit_set(set.data(), b);
    for (int b = 0; b < elements; ++b)
        EXPECT_EQ(bit_test(set.data(), b), std::count(members.begin(), members.end(), b) == 1) << b;
    std::vector<int> visited;
    for_each_element(set.data(), words, [&](int b) { visited.push_back(b); });
    EXPECT_EQ(visited, members);

    bit_clear(set.data(), 17);
    EXPECT_FALSE(bit_test(set.data(), 17));
    bit_set(other.data(), 17);
    EXPECT_FALSE(sets_intersect(set.data(), other.data(), words));
    bit_set(other.data(), 128);
    EXPECT_TRUE(sets_intersect(set.data(), other.data(), words));
    std::vector<int> common;
    for_each_common_element(set.data(), other.data(), words, [&](int b) { common.push_back(b); });
    EXPECT_EQ(common, std::vector<int>{128});
    set_union(set.data(), other.data(), words);
    EXPECT_TRUE(bit_test(set.data(), 17));
}

#include "support/grammar_builder.h"

// The worked example of the grammar tables: expr : expr '+' NUM | NUM.
TEST(GrammarBuilder, WorkedExampleTables) {
    Grammar g = test_support::build_grammar({{"NUM", "'+'"}, {"expr : expr '+' NUM", "expr : NUM"}, {}});
    EXPECT_EQ(g.symbol_count, 6);
    EXPECT_EQ(g.token_count, 5);
    EXPECT_EQ(g.start_symbol, 5);
    EXPECT_EQ(g.rule_items, (std::vector<count_t>{5, 4, 3, -1, 3, -2, 0}));
    EXPECT_EQ(g.rule_rhs_start[2], 4);
}
