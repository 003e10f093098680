#include <gtest/gtest.h>

#include "support/bitset.h"

TEST(BitSet, WordLayout) {
    uint16_t set[2] = {0, 0};
    bit_set(set, 17);
    EXPECT_EQ(set[1], 2u);
    EXPECT_TRUE(bit_test(set, 17));
    bit_clear(set, 17);
    EXPECT_FALSE(bit_test(set, 17));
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
