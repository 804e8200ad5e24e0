// Edge-matched tile kinds: a block of "rock" painted with one character draws rims and corners that follow
// its outline, picked from the sheet's "rock/URDL" frames.
#include <gtest/gtest.h>

#include <string>

#include "core/render/pixel_art_parser.h"
#include "core/render/pixel_art_sheet.h"
#include "core/scene_draw/sprite_resolver.h"
#include "core/scene_draw/tile_layer_grids.h"
#include "core/tile_layer.h"
#include "support/test_world.h"

namespace pel {
namespace {

std::string EdgeSheet(bool withBareName) {
    std::string s = "sheet edge\npixels-per-unit 1\n\npalette\n  r #ff0000\n\n";
    for (int m = 0; m < 16; ++m) {
        std::string digits;
        for (int i = 0; i < 4; ++i) digits += (m & (8 >> i)) ? '1' : '0';
        s += "frame rock/" + digits + "\n  r\n\n";
    }
    if (withBareName) s += "frame rock\n  r\n\n";
    return s;
}

std::string DrawnName(TileGrid& grid, Vec2i t) {
    const Sprite* s = grid.tileSet()->Get(grid.GetTile(t));
    return s ? s->name : "";
}

TEST(TileEdges, EachTileDrawsTheVariantMatchingItsNeighbours) {
    test::TestWorld world;
    SpriteResolver sprites;
    sprites.library().AddSheet(BuildPixelArtSheet(ParsePixelArt(EdgeSheet(false), "edge.sheet")));
    auto* layer = world.engine().CreateObject("Rock")->AddComponent<TileLayer>();
    // An L of three tiles: (0,0) (1,0) (0,1).
    for (Vec2i t : {Vec2i(0, 0), Vec2i(1, 0), Vec2i(0, 1)}) layer->SetTile(t, "rock");
    TileLayerGrids grids(sprites);
    TileGrid& grid = grids.GridFor(*layer, "edge", 1);
    const struct {
        Vec2i tile;
        const char* frame;  // up, right, down, left
    } cases[] = {
        {{0, 0}, "rock/1100"},  // rock above and to the right
        {{1, 0}, "rock/0001"},  // rock to the left only
        {{0, 1}, "rock/0010"},  // rock below only
    };
    for (const auto& c : cases) EXPECT_EQ(DrawnName(grid, c.tile), std::string("edge/") + c.frame) << c.frame;
    EXPECT_EQ(sprites.missingCount(), 0) << "no placeholder for the bare kind";

    // An edit re-matches the neighbours of the new tile.
    layer->SetTile({1, 1}, "rock");
    TileGrid& again = grids.GridFor(*layer, "edge", 2);
    EXPECT_EQ(DrawnName(again, {0, 0}), "edge/rock/1100");
    EXPECT_EQ(DrawnName(again, {1, 1}), "edge/rock/0011");
    EXPECT_EQ(DrawnName(again, {1, 0}), "edge/rock/1001");
}

TEST(TileEdges, AFrameOfTheBareNameWins) {
    test::TestWorld world;
    SpriteResolver sprites;
    sprites.library().AddSheet(BuildPixelArtSheet(ParsePixelArt(EdgeSheet(true), "edge.sheet")));
    auto* layer = world.engine().CreateObject("Rock")->AddComponent<TileLayer>();
    layer->SetTile({0, 0}, "rock");
    layer->SetTile({1, 0}, "rock");
    TileLayerGrids grids(sprites);
    EXPECT_EQ(DrawnName(grids.GridFor(*layer, "edge", 1), {0, 0}), "edge/rock");
}

}  // namespace
}  // namespace pel
