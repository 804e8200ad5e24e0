// The grid map's queries and changes, and the orders it promises: elements in arrival order within a
// cell, cells in first-arrival order since the last clear.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "blocks/movable_block.h"
#include "grid/map_dump.h"
#include "grid/utils.h"
#include "grid_test_support.h"

namespace pel {
namespace {

using O = ObstacleType;
using E = EffectType;

// Calls the grid map directly and compares its answers with small hand-built layouts. Two empty
// objects, a and b, serve as sources, so that elements can be told apart by owner. Most queries
// come in an exact-key form and a snapping form, and many cases use odd keys or fractional
// positions to show which one applies. Element order within a cell and the order of cells are
// checked as promises, because other results depend on them. Tests of the map's own creation,
// water row and destruction build their own MapWorld instead.
class MapTest : public ::testing::Test {
protected:
    test::MapWorld w;
    Map& map = *w.map;
    GameObject* a = w.Object("A");
    GameObject* b = w.Object("B");
};

// Adding or looking up by Vec2i uses the key as given, but GetMapElementsAt snaps even a Vec2i.
// Key (1, 1) therefore lists the elements of (0, 0), as 1 / 2 rounds to the even 0, while
// IsMapSolidAt finds no cell there. For (3, 3), 3 / 2 rounds to 2 and the list is that of (4, 4).
TEST_F(MapTest, KeyedLookupsAreExactWhileElementListsResnapTheKey) {
    auto e0 = map.AddMapElement(a, Vec2i(0, 0), O::Solid, E::None);
    auto e4 = map.AddMapElement(a, Vec2i(4, 4), O::Solid, E::Beam);
    const struct {
        Vec2i key;
        const MapElement* snappedFirst;  // first of GetMapElementsAt (re-snapped key)
        bool exactSolid;                 // IsMapSolidAt / GetMapElementAt (exact key)
    } cases[] = {
        {{0, 0}, e0.get(), true},  {{1, 1}, e0.get(), false}, {{-1, -1}, e0.get(), false},
        {{3, 3}, e4.get(), false}, {{4, 4}, e4.get(), true},  {{2, 2}, nullptr, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.key));
        auto& list = map.GetMapElementsAt(c.key);
        EXPECT_EQ(list.empty() ? nullptr : list.front().get(), c.snappedFirst);
        EXPECT_EQ(map.IsMapSolidAt(c.key), c.exactSolid);
        EXPECT_EQ(map.GetMapElementAt(c.key, O::Solid) != nullptr, c.exactSolid);
        EXPECT_EQ(map.GetMapEffectAt(c.key, E::Beam) != nullptr, c.key == Vec2i(4, 4));
    }
    EXPECT_TRUE(map.IsMapSolidAt(Vec3(0.9f, -0.9f, 5))) << "world positions snap";
    // 1.1 / 2 is 0.55 and rounds to 1, so this reads the cell (2, 0), which does not exist.
    EXPECT_FALSE(map.IsMapSolidAt(Vec3(1.1f, 0, 0)));
    EXPECT_TRUE(map.IsMapSolidAt(Vec3(3, 3, 0))) << "(3, 3) is in the cell (4, 4)";
}

TEST_F(MapTest, AnElementListIsTheCellsOwnAndAMissingCellIsNotMade) {
    map.AddMapElement(a, Vec2i(2, 0), O::Solid, E::None);
    // Only x = 2 itself lands in the column 2: 1 / 2 rounds to 0 and 3 / 2 to 2.
    EXPECT_EQ(&map.GetMapElementsAt(Vec2i(2, 0)), &map.GetMapElementsAt(Vec2i(2, 1)));
    // The y of -1 gives -0.5, which rounds to 0, so the row is the same; equal addresses show that
    // the cell's own list comes back and not a copy.
    EXPECT_EQ(&map.GetMapElementsAt(Vec2i(2, 0)), &map.GetMapElementsAt(Vec2i(2, -1)));
    EXPECT_TRUE(map.GetMapElementsAt(Vec2i(3, 0)).empty()) << "(3, 0) is in the cell (4, 0)";
    EXPECT_TRUE(map.GetMapElementsAt(Vec2i(10, 10)).empty());
    EXPECT_EQ(map.mapElements.size(), 1u) << "queries never create cells";
    // A list handed out stays readable while other cells are made.
    auto& list = map.GetMapElementsAt(Vec2i(2, 0));
    // The 200 new cells force the storage to grow while list is held; the reference stays good
    // because a cell does not move in memory.
    for (int i = 0; i < 200; ++i) map.AddMapElement(b, Vec2i(100 + 2 * i, 0), O::Panel, E::None);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->source.get(), a);
}

// Removing the last element leaves the cell with an empty list. Every query must then answer as if
// nothing were there, though the key is still found.
TEST_F(MapTest, AnEmptiedCellStaysAsAKeyAndAnswersAsEmpty) {
    auto e = map.AddMapElement(a, Vec2i(0, 0), O::Solid, E::Water);
    map.AddMapElement(b, Vec2i(2, 0), O::Panel, E::None);
    map.RemoveMapElement(e);
    EXPECT_EQ(test::CellKeys(map), (std::vector<Vec2i>{{0, 0}, {2, 0}}));
    EXPECT_TRUE(map.GetMapElementsAt(Vec2i(0, 0)).empty());
    EXPECT_FALSE(map.IsMapSolidAt(Vec2i(0, 0)));
    EXPECT_TRUE(map.IsMapEmptyAt(Vec2i(0, 0)));
    EXPECT_FALSE(map.IsMapBlockedAt(Vec2i(0, 0)));
    EXPECT_EQ(map.GetMapEffectAt(Vec2i(0, 0), E::Water), nullptr);
    EXPECT_TRUE(map.GetMapEffectsAt(Vec2i(0, 0), E::Water).empty());
    // Blocked even with the player ignored, because without a Panel the cell is outside the
    // placement area.
    EXPECT_TRUE(map.IsBlockPlacementBlockedAt(Vec2i(0, 0), nullptr, true));
    // Filling it again keeps its place in the cell order.
    map.AddMapElement(b, Vec2i(0, 0), O::Blocked, E::None);
    EXPECT_EQ(test::CellKeys(map), (std::vector<Vec2i>{{0, 0}, {2, 0}}));
    map.ClearMap();
    EXPECT_TRUE(test::CellKeys(map).empty()) << "only a clear forgets cells";
}

// A cell is blocked unless it holds a Panel and nothing in the way. Solid and Blocked elements are
// in the way except the block's own, and Player elements count unless the caller ignores them.
// Elements that only carry an effect do not matter.
TEST_F(MapTest, BlockPlacementRules) {
    GameObject* block = w.Object("Block");
    GameObject* player = w.Object("Player");
    enum Setup { Nothing, OwnSolid, PanelOnly, PanelOwnSolidPlayer, PanelOtherSolid, PanelBlocked, PanelPlayer, PanelWater };
    // The Panel goes in first and the obstacles after it, so the checks have to look past the
    // first element of the cell.
    auto fill = [&](Vec2i c, Setup s) {
        if (s != Nothing && s != OwnSolid) map.AddMapElement(a, c, O::Panel, E::None);
        if (s == OwnSolid || s == PanelOwnSolidPlayer) map.AddMapElement(block, c, O::Solid, E::None);
        if (s == PanelOwnSolidPlayer || s == PanelPlayer) {
            map.AddMapElement(player, c, O::Player, E::None);
            // The player is added twice because it can have several elements in one cell; ignoring
            // just the first would still block.
            map.AddMapElement(player, c, O::Player, E::None);
        }
        if (s == PanelOtherSolid) map.AddMapElement(b, c, O::Solid, E::None);
        if (s == PanelBlocked) map.AddMapElement(b, c, O::Blocked, E::None);
        if (s == PanelWater) map.AddMapElement(b, c, O::None, E::Water);
    };
    const struct {
        const char* what;
        Setup setup;
        // The last column is false only where a Solid stands: IsMapEmptyAt counts cells with a
        // Panel, a Blocked or a Player element as empty.
        bool ignoringBlockAndPlayer, ignoringBlockOnly, byNonPlayer, empty;
    } cases[] = {
        {"outside the placement area", Nothing, true, true, true, true},
        {"outside, even for the block's own cell", OwnSolid, true, true, true, false},
        {"free panel", PanelOnly, false, false, false, true},
        {"own solid and the player", PanelOwnSolidPlayer, false, true, true, false},
        {"someone else's solid", PanelOtherSolid, true, true, true, false},
        {"blocked", PanelBlocked, true, true, true, true},
        {"the player alone", PanelPlayer, false, true, false, true},
        {"an effect only", PanelWater, false, false, false, true},
    };
    int x = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vec2i cell(x, 0);
        // Every case has a cell of its own, so the elements of earlier cases can stay in the map.
        x += 2;
        fill(cell, c.setup);
        EXPECT_EQ(map.IsBlockPlacementBlockedAt(cell, block, true), c.ignoringBlockAndPlayer);
        EXPECT_EQ(map.IsBlockPlacementBlockedAt(cell, block, false), c.ignoringBlockOnly);
        // An offset below 1 snaps back to the same cell: for x = 2, 2.6 / 2 is 1.3 and gives 2,
        // and -0.7 / 2 rounds to 0.
        EXPECT_EQ(map.IsBlockPlacementBlockedAt(Vec3(float(cell.x) + 0.6f, -0.7f, 3), block, true), c.ignoringBlockAndPlayer)
            << "by world position";
        // This query is not told which block is asking, so the block's own Solid counts as an
        // obstacle, while the player does not.
        EXPECT_EQ(map.IsBlockPlacementBlockedByNonPlayerAt(cell), c.byNonPlayer);
        EXPECT_EQ(map.IsMapEmptyAt(cell), c.empty);
    }
}

// The placement area is read at the key exactly as given, while what stands in the way is read in the
// cell that contains the key. Cells are made at odd keys here (adding never snaps) to pull the two apart.
TEST_F(MapTest, BlockPlacementReadsThePanelAtTheKeyAndObstaclesInItsCell) {
    const Vec2i odd(1, 1);  // inside the cell (0, 0)
    const struct {
        const char* what;
        bool panelAtOddKey, panelInCell, solidInCell, solidAtOddKey;
        bool blocked;
    } cases[] = {
        {"a panel only in the containing cell is not the placement area", false, true, false, false, true},
        {"a panel at the key itself is", true, false, false, false, false},
        {"a solid in the containing cell is in the way", true, false, true, false, true},
        {"a solid kept at the odd key itself is not looked at", true, true, false, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the same two keys, so the elements of the last one must go first.
        map.ClearMap();
        if (c.panelAtOddKey) map.AddMapElement(a, odd, O::Panel, E::None);
        if (c.panelInCell) map.AddMapElement(a, Vec2i(0, 0), O::Panel, E::None);
        if (c.solidInCell) map.AddMapElement(b, Vec2i(0, 0), O::Solid, E::None);
        if (c.solidAtOddKey) map.AddMapElement(b, odd, O::Solid, E::None);
        // In the last case the obstacle search reads (0, 0), which holds only a Panel, so the
        // Solid kept at (1, 1) goes unnoticed and the answer is free.
        EXPECT_EQ(map.IsBlockPlacementBlockedAt(odd, nullptr, false), c.blocked);
    }
}

TEST_F(MapTest, TypeListsMatchOncePerEntry) {
    auto s1 = map.AddMapElement(a, Vec2i(0, 0), O::Solid, E::None);
    auto p = map.AddMapElement(a, Vec2i(0, 0), O::Panel, E::None);
    auto s2 = map.AddMapElement(b, Vec2i(0, 0), O::Solid, E::None);
    using L = Map::ElementList;
    // An element is listed once for every entry of the type list that it matches, so naming Solid
    // twice doubles both solids.
    EXPECT_EQ(map.GetMapElementsAt(Vec2i(0, 0), {O::Solid, O::Solid}), (L{s1, s1, s2, s2}));
    // The order of the requested types has no influence: Panel is asked for first, but s1 arrived
    // before p.
    EXPECT_EQ(map.GetMapElementsAt(Vec2i(1, 1), {O::Panel, O::Solid}), (L{s1, p, s2})) << "element order first";
    EXPECT_EQ(map.GetMapElementsAt(Vec2i(0, 0), O::Solid), (L{s1, s2}));
    EXPECT_TRUE(map.GetMapElementsAt(Vec2i(0, 0), O::Player).empty());
}

TEST_F(MapTest, MovingAnElementThatLeftTheMapChangesNothing) {
    auto e = map.AddMapElement(a, Vec2i(0, 0), O::Solid, E::None);
    map.AddMapElement(b, Vec2i(2, 0), O::Panel, E::None);
    map.RemoveMapElement(e);
    Json before = DumpMap(map);
    map.SetMapElementPos(e, Vec2i(8, 8));
    // The dump includes cells without elements, so this also shows that the move did not make a
    // cell at (8, 8).
    EXPECT_EQ(DumpMap(map), before);
    EXPECT_EQ(map.GetMapElementPos(e), Vec2i(0, 0));
    EXPECT_EQ(e->obstacleType, O::Solid) << "the handle stays valid";

    auto f = map.AddMapElement(a, Vec2i(4, 6), O::Solid, E::None);
    map.ClearMap();
    // The target is the very key it had before the clear, which still does not count as being in
    // the map.
    map.SetMapElementPos(f, Vec2i(4, 6));
    EXPECT_TRUE(map.GetAllMapElements().empty()) << "a cleared element is not put back by a move";
}

TEST_F(MapTest, ElementPositionIsItsCellOrTheOrigin) {
    auto e = map.AddMapElement(a, Vec2i(4, -2), O::Solid, E::None);
    EXPECT_EQ(map.GetMapElementPos(e), Vec2i(4, -2));
    map.SetMapElementPos(e, Vec2i(-6, 10));
    EXPECT_EQ(map.GetMapElementPos(e), Vec2i(-6, 10));
    // Never added to the map, so it has no cell and gets the origin as its answer. Callers cannot
    // tell that from an element really standing at (0, 0).
    auto stranger = std::make_shared<MapElement>(O::Solid, E::None, a, false);
    EXPECT_EQ(map.GetMapElementPos(stranger), Vec2i(0, 0));
    // Where an element stands belongs to that one object and not to its values, so the copy must
    // not take over the cell (-6, 10).
    MapElement copy = *e;
    EXPECT_EQ(map.GetMapElementPos(&copy), Vec2i(0, 0)) << "a copy is a new occupant in no cell";
    // Equal values are not enough to remove an element; the original has to stay in the map.
    map.RemoveMapElement(&copy);
    EXPECT_EQ(map.GetAllMapElements().size(), 1u);
}

// GetMapEffectsAt refills one list and returns a reference to it, so a result is only good until
// the next such query. A caller that needs two answers at once has to copy the first.
TEST_F(MapTest, EffectListIsOneReusedList) {
    auto w1 = map.AddMapElement(a, Vec2i(0, 0), O::None, E::Water);
    map.AddMapElement(a, Vec2i(0, 0), O::Solid, E::None);
    auto w2 = map.AddMapElement(b, Vec2i(0, 0), O::None, E::Water);
    auto beam = map.AddMapElement(b, Vec2i(2, 0), O::None, E::Beam);
    const auto& first = map.GetMapEffectsAt(Vec2i(0, 0), E::Water);
    EXPECT_EQ(first, (Map::ElementList{w1, w2}));
    const auto& second = map.GetMapEffectsAt(Vec2i(2, 0), E::Beam);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, (Map::ElementList{beam})) << "the first result now holds the second answer";
    // Unlike GetMapElementsAt, this does not snap.
    EXPECT_TRUE(map.GetMapEffectsAt(Vec2i(1, 1), E::Beam).empty()) << "exact key";
    EXPECT_EQ(map.GetMapEffectAt(Vec2i(0, 0), E::Water), w1);
}

TEST_F(MapTest, MovesKeepArrivalOrderInCellsAndFirstArrivalOrderOfCells) {
    auto e1 = map.AddMapElement(a, Vec2i(0, 0), O::Solid, E::None);
    auto e2 = map.AddMapElement(a, Vec2i(0, 0), O::Panel, E::None);
    auto e3 = map.AddMapElement(b, Vec2i(0, 0), O::Player, E::None);
    auto e4 = map.AddMapElement(b, Vec2i(-2, 0), O::Solid, E::None);
    using L = Map::ElementList;

    // A move takes the element out and appends it, even when the cell stays the same, so e1 goes
    // from first to last.
    map.SetMapElementPos(e1, Vec2i(0, 0));
    EXPECT_EQ(map.GetMapElementsAt(Vec2i(0, 0)), (L{e2, e3, e1})) << "a move within the cell goes to its end";

    map.SetMapElementPos(e2, Vec2i(6, 0));
    // The cell (-2, 0) is empty from here on but keeps its second place, ahead of (6, 0), which
    // was made by the move before.
    map.SetMapElementPos(e4, Vec2i(0, 0));
    EXPECT_EQ(test::CellKeys(map), (std::vector<Vec2i>{{0, 0}, {-2, 0}, {6, 0}}));
    // Cells come first and arrival within the cell second: (0, 0) gives e3, e1, e4, then (-2, 0)
    // nothing, then (6, 0) e2.
    EXPECT_EQ(map.GetAllMapElements(), (L{e3, e1, e4, e2}));
    EXPECT_EQ(map.GetMapElementAt(Vec2i(0, 0), O::Solid), e1) << "first Solid in arrival order";

    // Takes e1 out of (0, 0) and e2 out of (6, 0), and leaves both elements of b.
    map.RemoveMapElement(a);
    EXPECT_EQ(map.GetAllMapElements(), (L{e3, e4})) << "every element of the source, from every cell";
    map.RemoveMapElement(e3);
    EXPECT_EQ(map.GetAllMapElements(), (L{e4}));
    EXPECT_EQ(test::CellKeys(map).size(), 3u);
}

TEST_F(MapTest, SourceBasedAddUsesTheBlocksTarget) {
    GameObject* blockObj = w.Object("Block", {4.2f, 1.9f, 0});
    auto* block = blockObj->AddComponent<MovableBlock>();
    EXPECT_EQ(block->targetPos, Vec3(4.2f, 1.9f, 0)) << "taken at creation";
    block->targetPos = {8, 2, 0};  // gliding towards (8, 2)
    auto e = map.AddMapElement(blockObj, O::Solid, E::None);
    // The object stands at (4.2, 1.9), which would snap to (4, 2); the block's target decides
    // instead, so a gliding block is registered where it will arrive.
    EXPECT_EQ(map.GetMapElementPos(e), Vec2i(8, 2));
    GameObject* plain = w.Object("Plain", {-3.1f, 0.9f, 0});
    // Without a MovableBlock the object's own position counts: -3.1 / 2 is -1.55 and rounds to -2,
    // giving -4, and 0.9 / 2 rounds to 0.
    EXPECT_EQ(map.GetMapElementPos(map.AddMapElement(plain, O::Solid, E::None)), Vec2i(-4, 0));
    // The same numbers give different cells by type: a Vec2 is a position and snaps to (4, 4), a
    // Vec2i is a key and stays (3, 3).
    EXPECT_EQ(map.GetMapElementPos(map.AddMapElement(plain, Vec2(3, 3), O::Solid, E::None)), Vec2i(4, 4));
    EXPECT_EQ(map.GetMapElementPos(map.AddMapElement(plain, Vec2i(3, 3), O::Solid, E::None)), Vec2i(3, 3))
        << "a key is used unchanged";
    // A missing source gives an empty handle and a log message instead of an element without an
    // owner.
    EXPECT_EQ(map.AddMapElement(nullptr, O::Solid, E::None), nullptr);
    EXPECT_TRUE(w.world.LogContains("no source object"));
}

TEST_F(MapTest, MovableBlockQueries) {
    auto makeBlock = [&](const char* name, Vec2i cell) {
        GameObject* o = w.Object(name, Vec3(Vec2(cell)));
        auto* mb = o->AddComponent<MovableBlock>();
        auto e = map.AddMapElement(o, O::Solid, E::None);
        // Set by hand because the element is added directly to the map here, without a block
        // handler to do it.
        e->isMovable = true;
        // The object now has two elements in the cell, of which only the Solid is movable, so a
        // query must not count the block twice.
        map.AddMapElement(o, cell, O::None, E::Beam);  // a behaviour's effect on the same object
        return mb;
    };
    // Comes before the block in the same cell, so the query has to pass over a Solid that is not
    // movable.
    map.AddMapElement(a, Vec2i(0, 2), O::Solid, E::None);  // a wall first in the cell above
    MovableBlock* up = makeBlock("Up", {0, 2});
    MovableBlock* left = makeBlock("Left", {-2, 0});
    MovableBlock* right = makeBlock("Right", {2, 0});
    MovableBlock* right2 = makeBlock("Right2", {2, 0});

    EXPECT_EQ(map.GetMovableBlocksAt(Vec2i(0, 2)), up);
    EXPECT_EQ(map.GetMovableBlocksAt(Vec2i(1, 2)), up) << "snapped";
    EXPECT_EQ(map.GetMovableBlocksAt(Vec2i(1, 3)), nullptr) << "(1, 3) is in the cell (0, 4)";
    EXPECT_EQ(map.GetMovableBlocksAt(Vec2i(2, 0)), right) << "the first one only";
    EXPECT_TRUE(map.ContainsMovableBlockAt(Vec2i(-2, -1)));
    EXPECT_FALSE(map.ContainsMovableBlockAt(Vec2i(-3, 1))) << "(-3, 1) is in the cell (-4, 0)";
    EXPECT_FALSE(map.ContainsMovableBlockAt(Vec2i(0, 0)));
    // -2.4 / 2 is -1.2 and rounds to -1, giving -2, and 0.7 / 2 rounds to 0.
    EXPECT_EQ(map.GetMovableBlockAt(Vec2(-2.4f, 0.7f)), left);
    auto around = map.GetAdjacentMovableBlocks(Vec2(0.3f, -0.2f));
    // The position snaps to (0, 0) and the neighbours lie two units away. The slots run up, right,
    // down, left, and an empty side is null, so the index tells the direction.
    EXPECT_EQ(around, (std::array<MovableBlock*, 4>{up, right, nullptr, left}));
    // Follows the order in which the cells (0, 2), (-2, 0) and (2, 0) were made, then arrival
    // within the cell.
    std::vector<GameObject*> all{up->gameObject(), left->gameObject(), right->gameObject(), right2->gameObject()};
    EXPECT_EQ(map.GetAllMovableBlocks(), all) << "distinct sources in element order";
}

TEST_F(MapTest, OnlyTheFirstSolidDecidesShadows) {
    // The last argument is ignoreShadowRaycasts. This first Solid ignores them, so the second one,
    // which does not, is no longer asked.
    map.AddMapElement(a, Vec2i(0, 0), O::Solid, E::None, true);
    map.AddMapElement(a, Vec2i(0, 0), O::Solid, E::None, false);
    // A Panel in front does not decide anything; the search goes on to the Solid behind it.
    map.AddMapElement(a, Vec2i(2, 0), O::Panel, E::None, false);
    map.AddMapElement(a, Vec2i(2, 0), O::Solid, E::None, false);
    map.AddMapElement(a, Vec2i(4, 0), O::Blocked, E::None, false);
    EXPECT_FALSE(map.AreShadowRaycastsBlockedAt(Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(map.AreShadowRaycastsBlockedAt(Vec2(2, 0)));
    EXPECT_FALSE(map.AreShadowRaycastsBlockedAt(Vec2(4, 0))) << "only Solid casts shadows";
    EXPECT_FALSE(map.AreShadowRaycastsBlockedAt(Vec2(40, 0)));
}

TEST_F(MapTest, ClearForgetsElementsButHandlesStayValid) {
    auto e = map.AddMapElement(a, Vec2i(0, 0), O::Solid, E::None);
    // Asks for the effect None, which e carries, so that an earlier effect answer exists when the
    // map is cleared.
    map.GetMapEffectsAt(Vec2i(0, 0), E::None);
    map.ClearMap();
    EXPECT_TRUE(map.GetAllMapElements().empty());
    EXPECT_TRUE(map.temp.empty());
    EXPECT_FALSE(map.Contains(e.get()));
    // The handle shares ownership of the element, so its fields can still be read after the map
    // has let go of it.
    EXPECT_EQ(e->source.get(), a);
    map.AddMapElement(b, Vec2i(6, 6), O::Panel, E::None);
    EXPECT_EQ(test::CellKeys(map), (std::vector<Vec2i>{{6, 6}})) << "cell order restarts after a clear";
}

// waterW is a half-width in world units: 4 gives a row from x = -4 to 4 in steps of one cell, two
// units, which makes five cells. The row is made on the first frame and again at Begin, because a
// clear removes it with everything else.
TEST(MapLifecycleTest, WaterRowBeforeTheFirstFrameAndAtEveryBegin) {
    test::MapWorld w(4, -6);
    // Waiting for the first frame leaves time to set waterW and waterY after the component has
    // been added.
    EXPECT_TRUE(w.map->GetAllMapElements().empty()) << "not before the first frame";
    w.world.Step();
    std::vector<Vec2i> row{{-4, -6}, {-2, -6}, {0, -6}, {2, -6}, {4, -6}};
    EXPECT_EQ(test::CellKeys(*w.map), row);
    for (auto& c : row) {
        auto e = w.map->GetMapEffectAt(c, EffectType::Water);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->obstacleType, ObstacleType::None);
        EXPECT_EQ(e->source.get(), w.map->gameObject());
    }
    w.map->End();
    EXPECT_EQ(w.map->GetAllMapElements().size(), 5u) << "End does nothing";
    w.map->ClearMap();
    w.map->Begin();
    EXPECT_EQ(test::CellKeys(*w.map), row);
    w.map->ClearMap();
    w.map->waterW = -1;
    w.map->Begin();
    EXPECT_TRUE(w.map->GetAllMapElements().empty()) << "a negative half-width makes no water";
    // Zero is not the same as none: the row still has its middle cell at x = 0.
    w.map->waterW = 0;
    w.map->Begin();
    EXPECT_EQ(test::CellKeys(*w.map), (std::vector<Vec2i>{{0, -6}}));
}

// Calls AddWater directly with both ends of the int range. Counting up to the largest int in steps
// of two would overflow, and the most negative int has no positive counterpart, so neither may
// reach the loop as it is.
TEST(MapLifecycleTest, AnAbsurdWaterWidthIsCutAndTheMostNegativeMakesNone) {
    test::MapWorld w(std::numeric_limits<int>::max(), 0);
    w.map->AddWater();
    auto keys = test::CellKeys(*w.map);
    // front() and back() below need at least one cell.
    ASSERT_FALSE(keys.empty());
    // The cut has to shorten both ends equally, or the water would sit to one side of the level.
    EXPECT_EQ(keys.front().x, -keys.back().x) << "still centred on x = 0";
    EXPECT_LT(keys.size(), 10000u) << "the row stops well before the map fills the memory";
    EXPECT_TRUE(w.world.LogContains("waterW " + std::to_string(std::numeric_limits<int>::max())));
    w.map->ClearMap();
    w.map->waterW = std::numeric_limits<int>::min();  // negating it must not wrap round to a huge width
    w.map->AddWater();
    EXPECT_TRUE(w.map->GetAllMapElements().empty());
}

TEST(MapLifecycleTest, DebugOutlinesAreSteadyFromFrameToFrame) {
    test::MapWorld w;
    std::vector<std::pair<Vec2, Vec2>> lines;
    // The sink stays installed beyond this test unless it is taken out, and it writes to the local
    // lines by reference.
    Utils::SetDebugLineSink([&](Vec2 a, Vec2 b, Color) { lines.emplace_back(a, b); });
    w.map->AddMapElement(w.map->gameObject(), Vec2i(0, 0), ObstacleType::Solid, EffectType::None);
    w.map->AddMapElement(w.map->gameObject(), Vec2i(0, 0), ObstacleType::Panel, EffectType::None);
    w.map->debug = true;
    w.world.Step();
    // A copy, because lines is emptied to collect the second frame on its own.
    auto first = lines;
    lines.clear();
    w.world.Step();
    // Must happen before lines goes out of scope, or a later debug line would write into a dead
    // vector.
    Utils::SetDebugLineSink(nullptr);
    // Two elements with four sides each make eight lines; 0 to 3 belong to the first square and 4
    // to 7 to the second.
    EXPECT_EQ(first.size(), 8u) << "a square per element";
    EXPECT_EQ(lines, first);
    EXPECT_NE(first[0], first[4]) << "two elements of one cell get squares of different sizes";
}

TEST(MapLifecycleTest, ASecondMapDestroysItsOwnObject) {
    test::MapWorld w;
    GameObject* dupObj = w.world.engine().CreateObject("Second Grid");
    // The Ref reads as none once its object is destroyed, which the plain pointer cannot show.
    Ref<GameObject> dup(dupObj);
    // Adding the second map destroys the object it is added to before the call returns, so neither
    // dupObj nor the returned component may be used afterwards.
    dupObj->AddComponent<Map>();
    EXPECT_FALSE(dup) << "the duplicate's object is destroyed";
    EXPECT_EQ(Map::instance.get(), w.map);
    // Destroyed objects are freed during a step, and freeing the duplicate must not reset the
    // instance that belongs to the first map.
    w.world.Step();
    EXPECT_EQ(Map::instance.get(), w.map);
}

TEST(MapLifecycleTest, TheInstanceReadsAsNoneOnceItsObjectIsGone) {
    // Declared outside the block so that the handle outlives the whole first world.
    MapElementRef e;
    {
        test::MapWorld w;
        e = w.map->AddMapElement(w.map->gameObject(), Vec2i(2, 2), ObstacleType::Solid, EffectType::None);
        Engine::Destroy(w.map->gameObject());
        // The instance has to read as none straight after Destroy, although the memory is still
        // there until the next step.
        EXPECT_FALSE(Map::instance);
        w.world.Step();  // the map's memory is freed here
        EXPECT_EQ(e->obstacleType, ObstacleType::Solid) << "handles outlive the map";
    }
    test::MapWorld again;
    EXPECT_EQ(Map::instance.get(), again.map) << "a new map claims the instance";
    // The element stood at (2, 2) in the old map; the new one does not know it and answers with
    // the origin.
    EXPECT_EQ(again.map->GetMapElementPos(e), Vec2i(0, 0));
}

TEST_F(MapTest, DumpListsCellsInOrderWithTheirElements) {
    GameObject* blockObj = w.Object("Block A", {2, 0, 0});
    blockObj->AddComponent<MovableBlock>();
    map.AddMapElement(a, Vec2i(2, 0), ObstacleType::Panel, EffectType::None);
    // Lands in (2, 0) through the block's target, behind the Panel already there, which fixes the
    // order of the two entries in the dump.
    auto e = map.AddMapElement(blockObj, ObstacleType::Solid, EffectType::Beam);
    e->isMovable = true;
    map.AddMapElement(b, Vec2i(-4, 0), ObstacleType::None, EffectType::Water);
    Json expected = Json::parse(R"([
        {"cell": [2, 0], "elements": [
            {"obstacle": "Panel", "effect": "None", "source": "A", "isMovable": false},
            {"obstacle": "Solid", "effect": "Beam", "source": "Block A", "isMovable": true}]},
        {"cell": [-4, 0], "elements": [
            {"obstacle": "None", "effect": "Water", "source": "B", "isMovable": false}]}
    ])");
    // Without an argument the dump takes the current map instance, which here is the fixture's
    // map.
    EXPECT_EQ(DumpMap(), expected);
}

// Uses a plain TestWorld because MapWorld would create a map. The answer is null and not an empty
// list, so no map can be told from an empty one.
TEST(MapDumpTest, NoMapDumpsAsNull) {
    test::TestWorld world;
    EXPECT_TRUE(DumpMap().is_null());
}

}  // namespace
}  // namespace pel
