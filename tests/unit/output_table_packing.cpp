// Ordering and packing of the sparse vectors, on hand-made vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "output/table_packing.h"

namespace {

TableVectors make_vectors(const std::vector<std::vector<std::pair<count_t, count_t>>> &entries) {
    TableVectors vectors(static_cast<int>(entries.size()));
    for (size_t v = 0; v < entries.size(); ++v) {
        for (auto [from, to] : entries[v]) {
            vectors.vector_froms[v].push_back(from);
            vectors.vector_tos[v].push_back(to);
        }
        if (entries[v].empty()) continue;
        vectors.vector_tally[v] = static_cast<count_t>(entries[v].size());
        vectors.vector_width[v] =
            static_cast<count_t>(entries[v].back().first - entries[v].front().first + 1);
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
    EXPECT_EQ(packed.vector_order, (std::vector<int>{2, 3, 0, 4, 5}));
    EXPECT_EQ(packed.vector_order.size(), 5u);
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
}

// The second vector fits at base 0, which the first one holds, so it goes
// to base 1: once with all positions far from the highest one used, once
// with its last entry among the last positions of the first vector's
// window.
TEST(TablePacking, FittingCandidateWithATakenBaseIsPassedOver) {
    for (count_t far : {10, 31960}) {
        TableVectors vectors = make_vectors({{{0, 1}, {31999, 1}}, {{1, 2}, {far, 2}}});
        PackedTables packed;
        sort_vectors(vectors, packed);
        pack_table(vectors, 2, packed);
        EXPECT_EQ(packed.vector_base[0], 0);
        EXPECT_EQ(packed.vector_base[1], 1) << far;
        EXPECT_EQ(packed.highest_used, 31999);
    }
}

std::vector<std::pair<count_t, count_t>> full_table() {
    std::vector<std::pair<count_t, count_t>> entries;
    for (count_t p = 0; p < 32000; ++p) entries.push_back({p, 1});
    return entries;
}

// The table has no end: a vector that needs position 32000 or more gets
// it, whether it is the second wide column, a row after a full table, or
// a row starting at index 0 after a full table.
TEST(TablePacking, VectorsPastThirtyTwoThousandPositionsArePlaced) {
    struct Case {
        std::vector<std::vector<std::pair<count_t, count_t>>> entries;
        int last_vector;
        int base;
    };
    const std::vector<Case> cases = {
        {{{}, {{0, 1}, {31999, 1}}, {{0, 2}, {31999, 2}}}, 2, 1},
        {{full_table(), {{5, 2}}}, 1, 31995},
        {{full_table(), {{0, 2}}}, 1, 32000},
    };
    for (const auto &c : cases) {
        TableVectors vectors = make_vectors(c.entries);
        PackedTables packed;
        sort_vectors(vectors, packed);
        pack_table(vectors, 1, packed);
        EXPECT_EQ(packed.vector_base[c.last_vector], c.base);
        EXPECT_EQ(packed.highest_used, 32000);
        EXPECT_EQ(packed.packed_table.at(32000), 2);
        EXPECT_EQ(packed.packed_check.at(32000), 32000 - c.base);
    }
}

// The plain search, position by position, that the packing must agree
// with: for each vector in order, share the base of an identical earlier
// action row, or take the lowest base from lowest_free on where all entries
// fall on free positions and no earlier vector has the base.  The entries
// of a candidate are looked at in order up to the first taken position.
struct ReferencePacking {
    std::vector<int> bases;
    int highest_used = 0;
};

ReferencePacking reference_packing(const TableVectors &vectors, const std::vector<int> &order,
                                   int state_count) {
    ReferencePacking result;
    // Room for every vector one after another, and a position more for
    // each base they may pass over.
    int room = vectors.vector_count;
    for (const auto &froms : vectors.vector_froms) room += froms.empty() ? 0 : froms.back() + 1;
    std::vector<int> table(room, 0);
    const int *cells = table.data();
    std::set<int> used;
    std::vector<int> &base = result.bases;
    base.assign(vectors.vector_count, flag_entry);
    int lowest_free = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        int v = order[i];
        const auto &froms = vectors.vector_froms[v];
        const auto &tos = vectors.vector_tos[v];
        bool placed = false;
        int found = 0;
        for (size_t k = 0; k < i && v < state_count && !placed; ++k)
            if (vectors.vector_froms[order[k]] == froms && vectors.vector_tos[order[k]] == tos) {
                found = base[order[k]];
                placed = true;
            }
        const count_t *indices = froms.data();
        const size_t entries = froms.size();
        for (int j = lowest_free - froms[0]; !placed; ++j) {
            bool fits = true;
            for (size_t k = 0; k < entries && fits; ++k) fits = cells[j + indices[k]] == 0;
            if (!fits || used.count(j)) continue;
            for (size_t k = 0; k < froms.size(); ++k) table[j + froms[k]] = tos[k];
            while (table[lowest_free] != 0) ++lowest_free;
            result.highest_used = std::max(result.highest_used, j + froms.back());
            found = j;
            placed = true;
        }
        base[v] = found;
        used.insert(found);
    }
    return result;
}

std::vector<int> reference_bases(const TableVectors &vectors, const std::vector<int> &order,
                                 int state_count) {
    return reference_packing(vectors, order, state_count).bases;
}

// The order by insertion: each vector goes in from the back, past every
// narrower vector and then past every one of its width with fewer entries.
std::vector<int> reference_order(const TableVectors &vectors) {
    std::vector<int> order;
    for (int v = 0; v < vectors.vector_count; ++v) {
        if (vectors.vector_tally[v] == 0) continue;
        auto at = order.end();
        while (at != order.begin() && vectors.vector_width[*(at - 1)] < vectors.vector_width[v])
            --at;
        while (at != order.begin() && vectors.vector_width[*(at - 1)] == vectors.vector_width[v] &&
               vectors.vector_tally[*(at - 1)] < vectors.vector_tally[v])
            --at;
        order.insert(at, v);
    }
    return order;
}

TEST(TablePacking, AgreesWithThePlainFirstFitSearch) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        int state_count = 150;
        std::vector<std::vector<std::pair<count_t, count_t>>> entries(200);
        for (auto &vector : entries) {
            count_t from = static_cast<count_t>(random() % 40);
            int count = static_cast<int>(random() % 6);
            for (int k = 0; k < count; ++k) {
                vector.push_back({from, static_cast<count_t>(1 + random() % 3)});
                from = static_cast<count_t>(from + 1 + random() % 4);
            }
        }
        // Some rows and columns copied, so that rows get shared.
        for (int k = 0; k < 20; ++k) entries[random() % 200] = entries[random() % 200];
        TableVectors vectors = make_vectors(entries);
        PackedTables packed;
        sort_vectors(vectors, packed);
        std::vector<int> want = reference_bases(vectors, packed.vector_order, state_count);
        pack_table(vectors, state_count, packed);
        ASSERT_EQ(std::vector<int>(packed.vector_base.begin(), packed.vector_base.end()), want)
            << "round " << round;
    }
}

// Many vectors of a few shapes, each at a first index of its own: the
// search for a shape goes on where the last one of the shape ended, and
// a first position whose base another vector held may still take a vector
// of another first index.  The bases match the plain search.
TEST(TablePacking, VectorsOfFewShapesAgreeWithThePlainSearch) {
    const std::vector<std::vector<int>> shapes = {{0}, {0, 1}, {0, 2}, {0, 2, 5}, {0, 1, 2, 3}};
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::vector<std::pair<count_t, count_t>>> entries(400);
        for (auto &vector : entries) {
            const int first = static_cast<int>(random() % 12);
            for (int offset : shapes[random() % shapes.size()])
                vector.push_back({static_cast<count_t>(first + offset),
                                  static_cast<count_t>(1 + random() % 3)});
        }
        TableVectors vectors = make_vectors(entries);
        PackedTables packed;
        sort_vectors(vectors, packed);
        std::vector<int> want = reference_bases(vectors, packed.vector_order, 200);
        pack_table(vectors, 200, packed);
        ASSERT_EQ(std::vector<int>(packed.vector_base.begin(), packed.vector_base.end()), want)
            << "round " << round;
    }
}

// Wide, sparse vectors reaching far into the table, many of one width and
// tally so that ties are common: the order, the bases and YYLAST match the
// plain algorithms, also where the table passes 32000 positions.
TEST(TablePacking, AgreesWithThePlainAlgorithmsFarIntoTheTable) {
    std::mt19937 random(11);
    int past_32000 = 0;
    for (int round = 0; round < 60; ++round) {
        // Three shapes: narrow and dense, wide and sparse anywhere, and
        // many medium ones that fill the table from its start.
        struct Shape {
            int span, step, tally, most_vectors;
        };
        const Shape shapes[] = {{3000, 4, 20, 200}, {31000, 300, 120, 200}, {200, 40, 150, 200}};
        const Shape &shape = shapes[round % 3];
        int count = 20 + static_cast<int>(random() % shape.most_vectors);
        int state_count = static_cast<int>(random() % count);
        std::vector<std::vector<std::pair<count_t, count_t>>> entries(count);
        for (auto &vector : entries) {
            if (random() % 8 == 0) continue;
            int from = static_cast<int>(random() % shape.span);
            int step = 1 + static_cast<int>(random() % shape.step);
            int tally = 1 + static_cast<int>(random() % shape.tally);
            for (int k = 0; k < tally && from < 40000; ++k) {
                vector.push_back({static_cast<count_t>(from),
                                  static_cast<count_t>(random() % 2 ? 1 + random() % 5
                                                                    : -1 - random() % 5)});
                from += 1 + static_cast<int>(random() % step);
            }
        }
        for (int k = 0; k < count / 5; ++k) entries[random() % count] = entries[random() % count];
        TableVectors vectors = make_vectors(entries);
        PackedTables packed;
        sort_vectors(vectors, packed);
        ASSERT_EQ(packed.vector_order, reference_order(vectors)) << "round " << round;
        ReferencePacking want = reference_packing(vectors, packed.vector_order, state_count);
        past_32000 += want.highest_used >= 32000;
        pack_table(vectors, state_count, packed);
        ASSERT_EQ(std::vector<int>(packed.vector_base.begin(), packed.vector_base.end()),
                  want.bases)
            << "round " << round;
        EXPECT_EQ(packed.highest_used, want.highest_used) << "round " << round;
    }
    // Some tables went past where the old limit stopped.
    EXPECT_GT(past_32000, 0);
}

}  // namespace
