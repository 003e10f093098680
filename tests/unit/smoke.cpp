#include <gtest/gtest.h>

#include "automaton/bitset.h"

TEST(BitSet, WordLayout) {
    uint16_t set[2] = {0, 0};
    bit_set(set, 17);
    EXPECT_EQ(set[1], 2u);
    EXPECT_TRUE(bit_test(set, 17));
    bit_clear(set, 17);
    EXPECT_FALSE(bit_test(set, 17));
}
