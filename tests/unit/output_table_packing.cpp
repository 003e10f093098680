// Ordering and packing of the sparse vectors, on hand-made vectors.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/diagnostics.h"
#include "output/table_packing.h"

namespace {

TableVectors make_vectors(const std::vector<std::vector<std::pair<int16_t, int16_t>>> &entries) {
    TableVectors vectors(static_cast<int>(entries.size()));
    for (size_t v = 0; v < entries.size(); ++v) {
        for (auto [from, to] : entries[v]) {
            vectors.vector_froms[v].push_back(from);
            vectors.vector_tos[v].push_back(to);
        }
        if (entries[v].empty()) continue;
        vectors.vector_tally[v] = static_cast<int16_t>(entries[v].size());
        vectors.vector_width[v] =
            static_cast<int16_t>(entries[v].back().first - entries[v].front().first + 1);
    }
    return vectors;
}

TEST(TablePacking, OrderIsWidestThenDensestThenByNumber) {
    TableVectors vectors = make_vectors({
        {{1, 1}, {3, 1}},           // 0: width 3, tally 2
        {},                         // 1: empty, left out
        {{0, 1}, {4, 1}},           // 2: width 5, tally 2
        {{2, 1}, {3, 1}, {4, 1}},   // 3: width 3, tally 3
        {{5, 1}, {7, 1}},           // 4: width 3, tally 2, after 0
        {{9, 1}},                   // 5: width 1
    });
    PackedTables packed;
    sort_vectors(vectors, packed);
    EXPECT_EQ(packed.vector_order, (std::vector<int16_t>{2, 3, 0, 4, 5}));
    EXPECT_EQ(packed.order_count, 5);
}

// Vectors 0 and 1 are action rows (state_count 2), 2 and 3 goto columns.
TEST(TablePacking, IdenticalRowsShareABaseIdenticalColumnsDoNot) {
    TableVectors vectors = make_vectors({
        {{3, 7}, {5, 8}},
        {{3, 7}, {5, 8}},
        {{0, 4}},
        {{0, 4}},
    });
    PackedTables packed;
    sort_vectors(vectors, packed);
    pack_table(vectors, 2, packed);
    EXPECT_EQ(packed.vector_base[0], packed.vector_base[1]);
    EXPECT_NE(packed.vector_base[2], packed.vector_base[3]);
    EXPECT_EQ(std::count(packed.packed_table.begin(), packed.packed_table.end(), 7), 1);
    EXPECT_EQ(std::count(packed.packed_table.begin(), packed.packed_table.end(), 4), 2);
    // Row at base -3 (its first index 3 on position 0); the columns take
    // the first free positions at bases not yet used.
    EXPECT_EQ(packed.vector_base[0], -3);
    EXPECT_EQ(packed.vector_base[2], 1);
    EXPECT_EQ(packed.vector_base[3], 3);
    EXPECT_EQ(packed.highest_used, 3);
    EXPECT_TRUE(vectors.vector_froms.empty());
}

// Two columns of width 32000 cannot both fit: the second needs position
// 32000.
TEST(TablePacking, PositionBeyondTheLimitEndsTheRun) {
    TableVectors vectors = make_vectors({{}, {{0, 1}, {31999, 1}}, {{0, 2}, {31999, 2}}});
    PackedTables packed;
    sort_vectors(vectors, packed);
    try {
        pack_table(vectors, 1, packed);
        FAIL() << "packing went past the table";
    } catch (const RunEnd &end) {
        EXPECT_EQ(end.code, 1);
    }
}

}  // namespace
