// Tile layers: cells, bounds, replacing tiles and the per-texture geometry.
#include <gtest/gtest.h>

#include "core/render/tile_grid.h"

namespace pel {
namespace {

// Ids follow the order of adding and start at 1, since 0 means an empty cell. Tiles 1 and 2 share
// the atlas and 3 has a texture of its own, which is what the grouping test relies on.
std::shared_ptr<TileSet> TwoTextureSet() {
    auto set = std::make_shared<TileSet>();
    auto atlas = std::make_shared<Texture>(Image(16, 8), "atlas");
    auto other = std::make_shared<Texture>(Image(8, 8), "other");
    set->Add(Sprite::Create(atlas, {0, 0, 8, 8}, {0.5f, 0.5f}, 8, "a"));
    set->Add(Sprite::Create(atlas, {8, 0, 8, 8}, {0.5f, 0.5f}, 8, "b"));
    set->Add(Sprite::Create(other, {0, 0, 8, 8}, {0.5f, 0.5f}, 8, "c"));
    return set;
}

TEST(TileGrid, CellsGrowTheBoundsAndReadBack) {
    TileGrid g(TwoTextureSet());
    EXPECT_EQ(g.bounds().size(), (Vec2i{0, 0}));
    EXPECT_FALSE(g.HasTile({0, 0}));
    g.SetTile({2, -1}, 1);
    g.SetTile({-3, 4}, 2);
    EXPECT_EQ(g.bounds(), (CellBounds{{-3, -1}, {3, 5}})) << "max is one past the last cell";
    EXPECT_EQ(g.GetTile({2, -1}), 1);
    EXPECT_EQ(g.GetTile({-3, 4}), 2);
    EXPECT_EQ(g.GetTile({0, 0}), 0);
    // Reading outside the bounds gives 0, the same as an empty cell inside them.
    EXPECT_EQ(g.GetTile({100, 100}), 0);
    EXPECT_EQ(g.tileCount(), 2);
    g.SetTile({2, -1}, 0);
    EXPECT_EQ(g.bounds(), (CellBounds{{-3, -1}, {3, 5}})) << "emptying keeps the bounds";
    g.CompressBounds();
    EXPECT_EQ(g.bounds(), (CellBounds{{-3, 4}, {-2, 5}}));
    // Shrinking the bounds must not shift the tiles: the cell keeps its coordinates.
    EXPECT_EQ(g.GetTile({-3, 4}), 2);
}

TEST(TileGrid, ReplaceAllOnACopyLeavesTheOriginal) {
    TileGrid g(TwoTextureSet());
    // Even x gets tile 1 and odd x tile 2, so cells 0, 2 and 4 are the three replaced below.
    for (int x = 0; x < 5; ++x) g.SetTile({x, 0}, x % 2 ? 2 : 1);
    TileGrid copy = g;
    EXPECT_EQ(copy.ReplaceAll(1, 3), 3);
    EXPECT_EQ(copy.GetTile({0, 0}), 3);
    EXPECT_EQ(copy.GetTile({1, 0}), 2);
    EXPECT_EQ(g.GetTile({0, 0}), 1);
    // An id that is nowhere in the grid is no error; the count is just 0.
    EXPECT_EQ(copy.ReplaceAll(7, 1), 0);
}

TEST(TileGrid, GeometryIsOneGroupPerTextureAndFollowsChanges) {
    TileGrid g(TwoTextureSet());
    g.SetTile({0, 0}, 1);
    g.SetTile({1, 0}, 2);
    g.SetTile({0, 1}, 3);
    ASSERT_EQ(g.groups().size(), 2u);
    // Each tile is one quad of two triangles, 6 indices.
    EXPECT_EQ(g.groups()[0].indexCount, 12u) << "two tiles on the atlas";
    EXPECT_EQ(g.groups()[1].indexCount, 6u);
    // The version must rise with a change, so that whoever keeps built geometry can see it is
    // stale. The test asks only for a larger number, not for a step of one.
    const uint64_t before = g.version();
    g.SetTile({0, 1}, 0);
    EXPECT_GT(g.version(), before);
    // A texture whose last tile is gone loses its group, rather than keeping one with no indices.
    ASSERT_EQ(g.groups().size(), 1u);
    g.SetTile({5, 5}, 9);  // no such tile: stored, but nothing to draw for it
    EXPECT_EQ(g.groups()[0].indexCount, 12u);
}

}  // namespace
}  // namespace pel
