// The map's cell index: every key finds its own cell however many cells there are and however their
// keys collide in the index, cells keep their first-arrival order, and a cell never moves in memory.
#include <gtest/gtest.h>

#include <vector>

#include "grid/cell_map.h"
#include "grid_test_support.h"

namespace pel {
namespace {

// Keys of the shapes levels use and of shapes that crowd an index: a wide row, a tall column, a
// block around the origin with negative keys, far-off keys and keys that differ only in their high bits.
std::vector<Vec2i> AwkwardKeys() {
    std::vector<Vec2i> keys;
    for (int x = -400; x <= 400; x += 2) keys.push_back({x, 0});
    for (int y = -300; y <= 300; y += 2)
        if (y != 0) keys.push_back({0, y});
    for (int x = -20; x <= 20; x += 2)
        for (int y = -20; y <= 20; y += 2)
            if (x != 0 && y != 0) keys.push_back({x, y});
    for (int i = 1; i <= 64; ++i) {
        keys.push_back({i << 20, 6});
        keys.push_back({-(i << 24), 6});
        keys.push_back({1000000 + 2 * i, -1000000});
    }
    keys.push_back({INT32_MAX, INT32_MIN});
    keys.push_back({INT32_MIN, INT32_MAX});
    return keys;
}

TEST(CellMapTest, EveryKeyFindsItsOwnCellThroughGrowth) {
    CellMap cells;
    const std::vector<Vec2i> keys = AwkwardKeys();
    ASSERT_GT(keys.size(), 1100u) << "enough keys to make the index grow more than once";
    std::vector<const CellMap::List*> lists;
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(cells.GetOrAdd(keys[i]), uint32_t(i));
        lists.push_back(&cells.at(uint32_t(i)).elements);
        EXPECT_EQ(cells.GetOrAdd(keys[i]), uint32_t(i)) << "asking again makes no second cell";
    }
    ASSERT_EQ(cells.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(::testing::PrintToString(keys[i]));
        EXPECT_EQ(cells.IndexOf(keys[i]), uint32_t(i));
        EXPECT_EQ(cells.Find(keys[i]), lists[i]) << "the list made first is still the one found";
        EXPECT_EQ(cells.at(uint32_t(i)).key, keys[i]) << "cells stay in first-arrival order";
    }
    for (Vec2i missing : {Vec2i(1, 0), Vec2i(402, 0), Vec2i(0, -302), Vec2i(22, 22), Vec2i(INT32_MAX, INT32_MAX)}) {
        EXPECT_EQ(cells.IndexOf(missing), CellMap::npos) << ::testing::PrintToString(missing);
        EXPECT_EQ(cells.Find(missing), nullptr);
    }
    EXPECT_EQ(cells.size(), keys.size()) << "lookups never make cells";
}

TEST(CellMapTest, ClearForgetsEveryKeyAndNumbersAfresh) {
    CellMap cells;
    for (int x = 0; x < 1500; ++x) cells.GetOrAdd({2 * x, 4});
    cells.Clear();
    EXPECT_EQ(cells.size(), 0u);
    EXPECT_EQ(cells.Find({0, 4}), nullptr);
    EXPECT_EQ(cells.IndexOf({2998, 4}), CellMap::npos);
    EXPECT_EQ(cells.GetOrAdd({2998, 4}), 0u);
    EXPECT_EQ(cells.GetOrAdd({0, 4}), 1u);
    EXPECT_EQ(cells.at(0).key, Vec2i(2998, 4));
}

}  // namespace
}  // namespace pel
