// Tile layers: the authored character grids, the tiles they make, bounds, painting and cloning.
#include <gtest/gtest.h>

#include "core/dump.h"
#include "core/scene_builder.h"
#include "core/tile_layer.h"
#include "grid_test_support.h"

namespace pel {
namespace {

// Layers are loaded from scene text, so these tests cover parsing as well as the resulting tiles.
// Load builds the scene and returns the layer, and Tiles flattens it into a list for comparison.
// The painting test instead adds an empty layer in code.
class TileLayerTest : public ::testing::Test {
protected:
    test::TestWorld world;

    // Loads a scene holding one object "Layer" with a TileLayer whose body is given.
    TileLayer* Load(const std::string& body) {
        world.WriteAsset("levels/t.scene", "object Layer\n  component TileLayer\n" + body);
        Scene* s = world.engine().LoadSceneNow("levels/t");
        // A scene that fails to load gives null, which the broken legend test expects. Other tests
        // must assert the result before using it.
        if (!s) return nullptr;
        GameObject* o = s->FindRoot("Layer");
        return o ? o->GetComponent<TileLayer>() : nullptr;
    }
    // Keeps the order in which ForEachTile visits, so comparing the result also checks that order.
    static std::vector<std::pair<Vec2i, std::string>> Tiles(const TileLayer& l) {
        std::vector<std::pair<Vec2i, std::string>> out;
        l.ForEachTile([&](Vec2i t, int id) { out.emplace_back(t, l.TileName(id)); });
        return out;
    }
};

TEST_F(TileLayerTest, EachCellCharacterFillsTheFourTilesOfItsCell) {
    // The origin is the key of the top left cell, and keys go up by 2 per column and down by 2 per
    // row. A cell covers the tiles key - 1 and key on each axis: (-2, 2) fills x -3 and -2, y 1
    // and 2. In the second row, the '#' at key (2, 0) fills x 1 and 2, y -1 and 0.
    TileLayer* l = Load(
        "    origin = (-2, 2)\n"
        "    legend = { \"#\" = ground, P = tile:panel }\n"
        "    cells:\n"
        "      |#P|\n"
        "      |. #|\n");
    ASSERT_NE(l, nullptr);
    using T = std::pair<Vec2i, std::string>;
    // Rows bottom to top, each left to right. Row 1 column 2 is the cell (2, 0).
    EXPECT_EQ(Tiles(*l), (std::vector<T>{
                             {{1, -1}, "ground"}, {{2, -1}, "ground"},
                             {{1, 0}, "ground"},  {{2, 0}, "ground"},
                             {{-3, 1}, "ground"}, {{-2, 1}, "ground"}, {{-1, 1}, "panel"}, {{0, 1}, "panel"},
                             {{-3, 2}, "ground"}, {{-2, 2}, "ground"}, {{-1, 2}, "panel"}, {{0, 2}, "panel"},
                         }));
    // The box spans all the tiles, so its corner (-3, -1) need not hold a tile itself.
    EXPECT_EQ(l->cellBounds(), (TileBounds{{-3, -1}, {3, 3}})) << "max is one past the last tile";
    EXPECT_EQ(l->tileCount(), 12);
    EXPECT_TRUE(l->HasTile(-3, 2));
    EXPECT_FALSE(l->HasTile(-1, 0)) << "'.' is empty";
    EXPECT_FALSE(l->HasTile(0, -1)) << "' ' is empty";
    EXPECT_EQ(l->GetTile(Vec2i(0, 2)), "panel");
    EXPECT_EQ(l->GetTile(Vec2i(50, 50)), "");
    // Ids are compared through lookups, not as fixed numbers, so the test does not depend on how
    // the legend is numbered.
    EXPECT_EQ(l->TileIdOf("ground"), l->GetTileId(Vec2i(1, -1)));
    EXPECT_EQ(l->TileIdOf("nothing"), TileLayer::kNoTile);
}

TEST_F(TileLayerTest, TileFormIsOneCharacterPerTile) {
    // Here the origin is the top left tile and each character moves by 1, not 2. The x in the
    // second row is therefore tile (6, 2), and it comes first because rows are visited bottom to
    // top.
    TileLayer* l = Load(
        "    origin = (5, 3)\n"
        "    legend = { x = a, y = b }\n"
        "    tiles:\n"
        "      |x.y|\n"
        "      |.x.|\n");
    ASSERT_NE(l, nullptr);
    using T = std::pair<Vec2i, std::string>;
    EXPECT_EQ(Tiles(*l), (std::vector<T>{{{6, 2}, "a"}, {{5, 3}, "a"}, {{7, 3}, "b"}}));
    EXPECT_EQ(l->cellBounds(), (TileBounds{{5, 2}, {8, 4}}));
}

TEST_F(TileLayerTest, CharactersMissingFromTheLegendAreReportedAndLeftEmpty) {
    TileLayer* l = Load(
        "    origin = (0, 0)\n"
        "    legend = { \"#\" = ground }\n"
        "    cells:\n"
        "      |#?|\n"
        "      |?#|\n");
    ASSERT_NE(l, nullptr);
    // Only the two '#' cells are filled, at 4 tiles each. The unknown character costs its own
    // cells and not the whole layer.
    EXPECT_EQ(l->tileCount(), 8);
    EXPECT_TRUE(world.LogContains("TileLayer on 'Layer' (scene 'levels/t'): '?' in cells row 1, column 2 (line 6) is not in the legend"));
    int reports = 0;
    for (auto& m : Log::History()) reports += m.text.find("'?'") != std::string::npos;
    EXPECT_EQ(reports, 1) << "one report per character";
}

TEST_F(TileLayerTest, DoubtfulLayoutsAreReported) {
    TileLayer* l = Load(
        "    origin = (1, 0)\n"
        "    legend = { g = ground }\n"
        "    cells:\n"
        "      |g|\n"
        "    tiles:\n"
        "      |gg|\n");
    ASSERT_NE(l, nullptr);
    // The count shows which grid was used: one cell makes 4 tiles, while the two characters under
    // tiles would make 2.
    EXPECT_EQ(l->tileCount(), 4) << "cells win over tiles";
    EXPECT_TRUE(world.LogContains("both 'cells' and 'tiles' are given"));
    // Cell keys are even on both axes, so an x of 1 cannot be one. This is only reported and the
    // layer still loads.
    EXPECT_TRUE(world.LogContains("origin (1, 0) is not a cell key"));
}

TEST_F(TileLayerTest, BrokenLegendsStopTheSceneWithTheFileAndLine) {
    const struct {
        const char* legend;
        const char* message;
    } cases[] = {
        {"{ ab = ground }", "legend key 'ab' must be a single character"},
        {"{ \".\" = ground }", "is reserved"},
        {"{ g = ground, g = rock }", "legend key 'g' is given twice"},
        {"{ g = 3 }", "legend entry 'g' needs a tile name"},
        {"ground", "expected a legend"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // Without clearing, the "t.scene:3" check would pass on a message left by an earlier case.
        Log::ClearHistory();
        EXPECT_EQ(Load(std::string("    legend = ") + c.legend + "\n"), nullptr);
        EXPECT_TRUE(world.LogContains(c.message));
        EXPECT_TRUE(world.LogContains("t.scene:3")) << "names the file and line";
    }
    Log::ClearHistory();
    EXPECT_EQ(Load("    cells = 3\n"), nullptr);
    EXPECT_TRUE(world.LogContains("expected character rows"));
}

TEST_F(TileLayerTest, PaintingGrowsAndShrinksTheBounds) {
    world.engine().CreateEmptyScene("s");
    auto* l = world.engine().CreateObject("Painted")->AddComponent<TileLayer>();
    EXPECT_EQ(l->cellBounds(), TileBounds{});
    EXPECT_TRUE(l->cellBounds().empty());
    // The version is compared rather than fixed, so a paint may raise it by any amount.
    uint64_t v0 = l->version();
    l->SetTile(Vec2i(3, -2), "rock");
    l->SetTile(Vec2i(-40, 25), "rock");
    l->SetTile(Vec2i(100, 7), "moss");
    EXPECT_GT(l->version(), v0);
    // The x range runs from -40 to 100 and y from -2 to 25, and the upper corner is one past each:
    // 101 and 26.
    EXPECT_EQ(l->cellBounds(), (TileBounds{{-40, -2}, {101, 26}}));
    EXPECT_EQ(l->GetTile(Vec2i(3, -2)), "rock") << "tiles survive the grid growing";
    // Entry 0 is the empty name, and the others follow in the order they were first painted.
    EXPECT_EQ(l->tileNames(), (std::vector<std::string>{"", "rock", "moss"}));
    l->ClearTile(Vec2i(100, 7));
    // Setting an empty name clears the tile just as ClearTile does. With both outer tiles gone,
    // the bounds shrink back to the single tile at (3, -2).
    l->SetTile(Vec2i(-40, 25), "");
    EXPECT_EQ(l->cellBounds(), (TileBounds{{3, -2}, {4, -1}}));
    EXPECT_EQ(l->tileCount(), 1);
    uint64_t v1 = l->version();
    l->SetTile(Vec2i(3, -2), "rock");
    // Readers can rely on an unchanged version to mean unchanged tiles, so a repeated paint must
    // not raise it.
    EXPECT_EQ(l->version(), v1) << "setting the same tile is no change";
    // The only tile left is at x = 3, so a tile kMaxExtent further on would stretch the grid past
    // its limit. All three attempts are refused, but the run is reported once.
    for (int k = 0; k < 3; ++k) l->SetTile(Vec2i(3 + TileLayer::kMaxExtent + k, 0), "rock");
    EXPECT_FALSE(l->HasTile(3 + TileLayer::kMaxExtent, 0));
    EXPECT_EQ(world.CountLog("tiles from the rest of the layer; not set"), 1) << "one warning for a stray run";
    // Coordinates next to the largest int are refused by a separate check with its own message,
    // again once for the run.
    for (int k = 0; k < 3; ++k) l->SetTile(Vec2i(INT32_MAX - k, 0), "rock");
    EXPECT_EQ(world.CountLog("too far from the world origin"), 1);
    // The name list held three entries, ids 0 to 2, so 99 names nothing.
    l->SetTileId(Vec2i(0, 0), 99);
    EXPECT_TRUE(world.LogContains("unknown tile id 99"));
    l->ClearAllTiles();
    EXPECT_EQ(l->tileCount(), 0);
    EXPECT_TRUE(l->cellBounds().empty());
}

TEST_F(TileLayerTest, ACloneTakesTheTilesAsTheyAreNow) {
    TileLayer* l = Load(
        "    origin = (0, 0)\n"
        "    legend = { P = panel }\n"
        "    cells:\n"
        "      |PP|\n");
    ASSERT_NE(l, nullptr);
    // Overwrites one tile of the first cell after loading, so the live tiles now differ from the
    // authored rows and the copy shows which of them it took.
    l->SetTile(Vec2i(-1, -1), "panel-flash");
    GameObject* copy = Instantiate(l->gameObject(), {0, 0, 0});
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<TileLayer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetTile(Vec2i(-1, -1)), "panel-flash");
    // Still two cells of 4 tiles, as the repaint replaced a tile and added none.
    EXPECT_EQ(c->tileCount(), 8);
    c->SetTile(Vec2i(0, 0), "");
    EXPECT_TRUE(l->HasTile(0, 0)) << "the copy's tiles are its own";
    // This works only if the clone carries the authored rows and legend along with the live tiles.
    c->Rebuild();
    EXPECT_EQ(c->GetTile(Vec2i(-1, -1)), "panel") << "Rebuild goes back to the authored grid";
}

TEST_F(TileLayerTest, DumpShowsTheAuthoredGridAndTheResult) {
    TileLayer* l = Load(
        "    origin = (0, 0)\n"
        "    legend = { \"#\" = ground }\n"
        "    cells:\n"
        "      |#.#|\n");
    ASSERT_NE(l, nullptr);
    Json fields = DumpComponent(*l)["fields"];
    EXPECT_EQ(fields["origin"], Json::parse("[0, 0]"));
    EXPECT_EQ(fields["legend"], Json::parse(R"({"#": "ground"})"));
    EXPECT_EQ(fields["cells"], Json::parse(R"(["#.#"])"));
    EXPECT_EQ(fields["tileCount"], 8);
    // The filled cells have keys (0, 0) and (4, 0), so tiles run from x -1 to 4 and y -1 to 0. The
    // upper corner is one past that, at (5, 1).
    EXPECT_EQ(fields["bounds"], Json::parse("[[-1, -1], [5, 1]]"));
}

}  // namespace
}  // namespace pel
