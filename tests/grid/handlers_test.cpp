// Registration of tile layers, blocks and the player in the grid map, and how each keeps its elements
// current through moves, lifts, restarts and destruction.
#include <gtest/gtest.h>

#include "blocks/movable_block.h"
#include "core/tile_layer.h"
#include "grid/block_map_element_handler.h"
#include "grid/grid_map_element_handler.h"
#include "grid/map_dump.h"
#include "grid/player_map_element_handler.h"
#include "grid/utils.h"
#include "grid_test_support.h"
#include "player/movement.h"

namespace pel {
namespace {

using O = ObstacleType;
using E = EffectType;

// Runs the map element handlers against a real map and checks which cells their elements end up
// in. A handler registers on its first frame, so the tests create objects, set the handler's
// fields, step the world and then read the map back through CellsOf. The later events (Begin, End,
// Move, Remove, Add, destruction) are called by hand to pin down which of them touch the map. The
// map has no water row, so what it holds comes from the handlers and the tests themselves.
class HandlerTest : public ::testing::Test {
protected:
    test::MapWorld w;
    // Bound to the map that w creates, so it has to be declared after w.
    Map& map = *w.map;

    // A tile layer with the given tiles and a handler of that type, registered by its first frame.
    GridMapElementHandler* Layer(const std::vector<Vec2i>& tiles, O type, bool step = true) {
        GameObject* o = w.Object("Layer");
        auto* layer = o->AddComponent<TileLayer>();
        for (auto t : tiles) layer->SetTile(t, "ground");
        auto* h = o->AddComponent<GridMapElementHandler>();
        h->type = type;
        // Passing step as false leaves the handler unregistered, so a caller can still set flags
        // that are read on the first frame.
        if (step) w.world.Step();
        return h;
    }
    // The result follows the map's cell order and repeats a key for every element of the source in
    // that cell, so it shows the number of elements as well as their places. Only the address of
    // source is compared, which is why a just destroyed object can still be asked about.
    std::vector<Vec2i> CellsOf(const GameObject* source) const {
        std::vector<Vec2i> out;
        for (auto& c : map.mapElements.cells())
            for (auto& e : c.elements)
                if (e->source.get() == source) out.push_back(c.key);
        return out;
    }
};

TEST_F(HandlerTest, TileLayersRegisterEveryCellThatHoldsATile) {
    // A tile fills one unit from its key upwards, while a cell reaches one unit to either side of
    // its key. Tile (5, -6) spans x 5 to 6 and y -6 to -5, which lies in the cell (6, -6),
    // spanning 5 to 7 and -7 to -5.
    const struct {
        std::vector<Vec2i> tiles;
        std::vector<Vec2i> cells;
    } cases[] = {
        {{{0, 0}}, {{0, 0}}},
        {{{1, 1}}, {{2, 2}}},    // bounds (1, 1)..(2, 2) snap to (0, 0)..(2, 2); only (2, 2) covers the tile
        {{{-1, -1}}, {{0, 0}}},
        {{{3, 3}}, {{4, 4}}},
        {{{5, -6}}, {{6, -6}}},
        {{{-1, -1}, {0, 0}}, {{0, 0}}},  // four tiles of one cell make one element
        {{{4, 1}, {-3, -2}, {0, 1}}, {{-2, -2}, {0, 2}, {4, 2}}},  // bottom row first, each row left to right
        {{}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.tiles));
        // Emptied cells keep their place in the cell order, so without a clear the keys of earlier
        // cases could change the order expected here.
        map.ClearMap();
        GridMapElementHandler* h = Layer(c.tiles, O::Solid);
        GameObject* o = h->gameObject();
        EXPECT_EQ(CellsOf(o), c.cells);
        // The elements must be gone as soon as Destroy returns; no step runs before the next
        // check.
        Engine::Destroy(o);
        EXPECT_TRUE(CellsOf(o).empty()) << "a destroyed layer leaves the map";
    }
}

TEST_F(HandlerTest, AuthoredLayerRegistersRowsBottomToTopWithItsSettings) {
    w.world.WriteAsset("levels/l.scene",
                       "object GridSolid\n"
                       "  component TileLayer\n"
                       "    origin = (-2, 2)\n"
                       "    legend = { \"#\" = ground }\n"
                       "    cells:\n"
                       "      |#.#|\n"
                       "      |##.|\n"
                       "  component GridMapElementHandler\n"
                       "    type = Blocked\n"
                       "    ignoreShadowRaycasts = true\n");
    Scene* s = w.world.engine().LoadSceneNow("levels/l");
    ASSERT_NE(s, nullptr);
    w.world.Step();
    // A character of the layer stands for a whole cell, two units wide. The top row starts at the
    // origin (-2, 2), so its marks at columns 0 and 2 give (-2, 2) and (2, 2), and the row below
    // gives (-2, 0) and (0, 0). The lower row registers first although it is written last.
    EXPECT_EQ(test::CellKeys(map), (std::vector<Vec2i>{{-2, 0}, {0, 0}, {-2, 2}, {2, 2}}));
    for (auto& e : map.GetAllMapElements()) {
        EXPECT_EQ(e->obstacleType, O::Blocked);
        EXPECT_EQ(e->effectType, E::None);
        EXPECT_TRUE(e->ignoreShadowRaycasts);
        EXPECT_FALSE(e->isMovable);
    }
}

// ClearMap takes the elements of every layer, whatever their flags. dontRemoveOnClear only takes
// effect at Begin, where the handler registers its layer again, and dontAdd overrules it.
TEST_F(HandlerTest, LayerEventsAfterAClear) {
    GridMapElementHandler* plain = Layer({{0, 0}}, O::Solid);
    GridMapElementHandler* kept = Layer({{2, 0}}, O::Panel);
    kept->dontRemoveOnClear = true;
    // Not stepped yet, because dontAdd must be set before the first frame registers the layer.
    GridMapElementHandler* hidden = Layer({{4, 0}}, O::Solid, false);
    hidden->dontAdd = true;
    hidden->dontRemoveOnClear = true;
    w.world.Step();
    EXPECT_TRUE(CellsOf(hidden->gameObject()).empty()) << "dontAdd registers nothing";

    map.ClearMap();
    for (auto* h : {plain, kept, hidden}) h->Begin();
    EXPECT_TRUE(CellsOf(plain->gameObject()).empty()) << "a layer of the level scene comes back with the scene";
    EXPECT_EQ(CellsOf(kept->gameObject()), (std::vector<Vec2i>{{2, 0}}));
    EXPECT_TRUE(CellsOf(hidden->gameObject()).empty()) << "dontAdd wins even at Begin";
    plain->End();
    // The one element left is the one kept put back; End on the plain layer neither adds nor
    // removes anything.
    EXPECT_EQ(map.GetAllMapElements().size(), 1u);
}

TEST_F(HandlerTest, ALayerHandlerWithoutATileLayerSaysSoAndRegistersNothing) {
    GameObject* o = w.Object("Bare Layer");
    auto* h = o->AddComponent<GridMapElementHandler>();
    h->dontRemoveOnClear = true;
    w.world.Step();
    // Begin would register again because of dontRemoveOnClear, so both ways into the map are tried
    // without a tile layer.
    h->Begin();
    EXPECT_TRUE(map.GetAllMapElements().empty());
    EXPECT_TRUE(w.world.LogContains("GridMapElementHandler on 'Bare Layer' has no TileLayer"));
}

TEST_F(HandlerTest, BlocksFollowLiftsDropsAndPushes) {
    GameObject* o = w.Object("Block", {4.3f, -1.8f, 0});
    o->AddComponent<MovableBlock>();
    auto* h = o->AddComponent<BlockMapElementHandler>();
    h->type = O::Solid;
    h->effect = E::Lock;
    EXPECT_EQ(h->element(), nullptr) << "registers before its first frame, not at creation";
    w.world.Step();
    ASSERT_NE(h->element(), nullptr);
    EXPECT_TRUE(h->element()->isMovable);
    EXPECT_EQ(h->element()->effectType, E::Lock);
    // Snapping halves, rounds and doubles: 4.3 / 2 is 2.15 and gives 4, -1.8 / 2 is -0.9 and gives
    // -2.
    EXPECT_EQ(map.GetMapElementPos(h->element()), Vec2i(4, -2));

    // 5.1 / 2 is 2.55, which rounds to 3 and gives 6; 0.9 / 2 rounds to 0. The z of 3 plays no
    // part.
    h->Move(Vec3(5.1f, 0.9f, 3));
    EXPECT_EQ(map.GetMapElementPos(h->element()), Vec2i(6, 0)) << "Move snaps a world position";
    h->Move(Vec2i(7, 7));
    EXPECT_EQ(map.GetMapElementPos(h->element()), Vec2i(7, 7)) << "a key is used unchanged";
    h->ChangeType(O::Blocked);
    // ChangeType alters the registered element in place, so the lookup returns the same handle and
    // not a replacement.
    EXPECT_EQ(map.GetMapElementAt(Vec2i(7, 7), O::Blocked), h->element());

    // Remove empties the handler's own handle, so a second one is kept to look at the element
    // after it has left the map.
    MapElementRef old = h->element();
    h->Remove();  // lifted
    EXPECT_EQ(h->element(), nullptr);
    EXPECT_FALSE(map.Contains(old.get()));
    Json before = DumpMap(map);
    h->Move(Vec2i(0, 0));
    h->ChangeType(O::Solid);
    EXPECT_EQ(DumpMap(map), before) << "a lifted block's Move and ChangeType do nothing";
    // The lifted element keeps the type it had on leaving; ChangeType on the handler no longer
    // reaches it.
    EXPECT_EQ(old->obstacleType, O::Blocked);

    // The object itself has not moved from (4.3, -1.8), so the cell (-2, 4) can only come from the
    // block's target.
    o->GetComponent<MovableBlock>()->targetPos = {-2, 4, 0};  // dropped here
    h->Add();
    EXPECT_EQ(map.GetMapElementPos(h->element()), Vec2i(-2, 4));
    // The earlier ChangeType to Blocked changed the element alone and left the handler's type at
    // Solid, which Add reads again.
    EXPECT_EQ(h->element()->obstacleType, O::Solid) << "a new element takes the authored type again";

    o->GetComponent<MovableBlock>()->targetPos = {6, 4, 0};
    // Add has to drop the element registered before, or the block would stand in both (-2, 4) and
    // (6, 4).
    h->Add();  // registered again with no lift in between
    EXPECT_EQ(CellsOf(o), (std::vector<Vec2i>{{6, 4}})) << "no ghost of the block stays in its old cell";
}

TEST_F(HandlerTest, AnObjectWithoutAMovableBlockIsNotMovable) {
    GameObject* o = w.Object("Pad", {2, 2, 0});
    // The handler is set up like a block's; only the missing MovableBlock makes the element not
    // movable.
    auto* h = o->AddComponent<BlockMapElementHandler>();
    h->type = O::Solid;
    w.world.Step();
    ASSERT_NE(h->element(), nullptr);
    EXPECT_FALSE(h->element()->isMovable);
    EXPECT_FALSE(map.ContainsMovableBlockAt(Vec2i(2, 2)));
}

TEST_F(HandlerTest, SkipAddOnStartLeavesRegistrationToTheCreator) {
    GameObject* o = w.Object("Clone", {0, 0, 0});
    o->AddComponent<MovableBlock>();
    auto* h = o->AddComponent<BlockMapElementHandler>();
    h->skipAddOnStart = true;
    w.world.Step();
    EXPECT_EQ(h->element(), nullptr);
    EXPECT_TRUE(map.GetAllMapElements().empty());
    // The flag holds back the first frame only, so an explicit Add still registers.
    h->Add();
    EXPECT_NE(h->element(), nullptr);
}

TEST_F(HandlerTest, DestroyingABlockRemovesItsEffectElementsToo) {
    GameObject* o = w.Object("Beam Block", {0, 0, 0});
    o->AddComponent<MovableBlock>();
    auto* h = o->AddComponent<BlockMapElementHandler>();
    h->type = O::Solid;
    w.world.Step();
    // A behaviour on the block marks its beam path under the block's own object.
    map.AddMapElement(o, Vec2i(2, 0), O::None, E::Beam);
    map.AddMapElement(o, Vec2i(4, 0), O::None, E::Beam);
    GameObject* other = w.Object("Other");
    map.AddMapElement(other, Vec2i(2, 0), O::None, E::Beam);
    // Removal goes by source object and not by the handler's own handle. That takes the Solid and
    // both Beam elements but leaves the Beam of the other object, even in the shared cell (2, 0).
    Engine::Destroy(o);
    ASSERT_EQ(map.GetAllMapElements().size(), 1u);
    EXPECT_EQ(map.GetAllMapElements()[0]->source.get(), other);
}

// Built on a bare TestWorld, because the fixture would bring a map along.
TEST(HandlerWithoutMapTest, RegistrationWithoutAMapDoesNothing) {
    test::TestWorld world;
    world.engine().CreateEmptyScene("s");
    GameObject* o = world.engine().CreateObject("Block");
    o->AddComponent<MovableBlock>();
    auto* h = o->AddComponent<BlockMapElementHandler>();
    GameObject* p = world.engine().CreateObject("Player");
    p->AddComponent<Movement>();
    auto* ph = p->AddComponent<PlayerMapElementHandler>();
    world.Step(2);
    EXPECT_EQ(h->element(), nullptr);
    EXPECT_EQ(ph->element, nullptr);
    h->Move(Vec2i(2, 2));
    // The block goes before the map exists, so destruction has to cope without a map and the count
    // at the end covers the player alone.
    Engine::Destroy(o);

    // The player registers on the first frame a map exists.
    GameObject* grid = world.engine().CreateObject("Grid");
    Map* map = grid->AddComponent<Map>();
    // A negative value makes no water row, which would otherwise add to the three elements counted
    // below.
    map->waterW = -2;
    world.Step();
    ASSERT_NE(ph->element, nullptr);
    EXPECT_EQ(map->GetAllMapElements().size(), 3u);
}

// Adds a player at (4, -0.9) to the handler fixture. The handler stays null until a test adds it,
// so a test can prepare the movement or the map first and choose between the first frame and a
// direct Add.
class PlayerHandlerTest : public HandlerTest {
protected:
    GameObject* player = w.Object("Player", {4, -0.9f, 0});
    Movement* movement = player->AddComponent<Movement>();
    PlayerMapElementHandler* handler = nullptr;

    void Start() {
        // The feet lie half the width to either side of the centre, so 0.8 puts them 0.4 left and
        // right of x.
        movement->width = 0.8f;
        movement->centerGridPos = Vec2i(4, 0);
        handler = player->AddComponent<PlayerMapElementHandler>();
        w.world.Step();
    }
    // Walks the robot: the movement's body cell follows the position as the real movement does.
    void WalkTo(Vec3 at) {
        player->SetPosition(at);
        // The body height of -0.9 plus 0.95 is 0.05, which snaps to row 0. The cell must be set
        // before the step, since the handler reads it during that frame.
        movement->centerGridPos = Utils::SnapToGridInt(Vec3(at.x, at.y + 0.95f, 0));
        w.world.Step();
    }
    // An element that is in no cell also reads as (0, 0); CellsOf tells the two apart.
    Vec2i Cell(const MapElementRef& e) const { return map.GetMapElementPos(e); }
};

TEST_F(PlayerHandlerTest, ThreeElementsStartInThePlayersCell) {
    movement->width = 0.8f;
    handler = player->AddComponent<PlayerMapElementHandler>();
    EXPECT_EQ(handler->element, nullptr);
    map.AddMapElement(player, Vec2i(10, 10), O::Player, E::None);  // a stale element of the player
    // Set by hand because Add runs here before the handler has had its first frame.
    handler->movement = movement;
    handler->Add();
    EXPECT_EQ(CellsOf(player), (std::vector<Vec2i>{{4, 0}, {4, 0}, {4, 0}})) << "stale elements go first";
    for (auto* e : {&handler->element, &handler->bottomElementL, &handler->bottomElementR}) {
        EXPECT_EQ((*e)->obstacleType, O::Player);
        EXPECT_EQ((*e)->effectType, E::None);
        EXPECT_FALSE((*e)->ignoreShadowRaycasts);
    }
    EXPECT_EQ(map.GetMapElementsAt(Vec2i(4, 0)),
              (Map::ElementList{handler->element, handler->bottomElementL, handler->bottomElementR}));
    // Add places the elements in (4, 0) but leaves the remembered cell at its starting value; only
    // the per-frame update writes it.
    EXPECT_EQ(handler->pPos, Vec2i(0, 0));
}

TEST_F(PlayerHandlerTest, FeetStraddlingTwoCellsKeepBlocksOutOfBoth) {
    // Panels make the row a placement area, so a blocked answer below can only come from the
    // player.
    for (int x = -2; x <= 6; x += 2) map.AddMapElement(w.map->gameObject(), Vec2i(x, 0), O::Panel, E::None);
    Start();
    // 0.6 / 2 rounds to 0 and 1.4 / 2 to 1, giving the cells 0 and 2. The centre is 1 / 2, a tie
    // that rounds to the even 0.
    WalkTo({1.0f, -0.9f, 0});  // feet at x 0.6 and 1.4: cells 0 and 2
    EXPECT_EQ(Cell(handler->bottomElementL), Vec2i(0, 0));
    EXPECT_EQ(Cell(handler->bottomElementR), Vec2i(2, 0));
    EXPECT_EQ(Cell(handler->element), Vec2i(0, 0)) << "the body follows the movement's centre cell";
    EXPECT_TRUE(map.IsBlockPlacementBlockedAt(Vec2i(0, 0), nullptr, false));
    EXPECT_TRUE(map.IsBlockPlacementBlockedAt(Vec2i(2, 0), nullptr, false));
    EXPECT_FALSE(map.IsBlockPlacementBlockedAt(Vec2i(2, 0), nullptr, true));
    // The player stood here after Start, so the cell is free only if all three elements left it.
    EXPECT_FALSE(map.IsBlockPlacementBlockedAt(Vec2i(4, 0), nullptr, false));

    WalkTo({2.0f, -0.9f, 0});
    EXPECT_EQ(Cell(handler->bottomElementL), Vec2i(2, 0));
    EXPECT_EQ(Cell(handler->bottomElementR), Vec2i(2, 0));
    EXPECT_FALSE(map.IsBlockPlacementBlockedAt(Vec2i(0, 0), nullptr, false)) << "the left foot moved on";
    EXPECT_EQ(handler->pPosLegsL, Vec2i(2, 0));
}

TEST_F(PlayerHandlerTest, ElementsMoveOnlyWhenTheirComputedCellChanges) {
    using Cells = std::vector<Vec2i>;
    Start();
    EXPECT_EQ(CellsOf(player), (Cells{{4, 0}, {4, 0}, {4, 0}}));
    EXPECT_EQ(handler->pPos, Vec2i(4, 0));
    EXPECT_EQ(handler->pPosLegsL, Vec2i(4, 0));
    EXPECT_EQ(handler->pPosLegsR, Vec2i(4, 0));

    // A restart clears the map while the robot stands at the origin; Begin puts all three there and
    // leaves the remembered cells alone.
    map.ClearMap();
    player->SetPosition({0, -0.9f, 0});
    handler->Begin();
    EXPECT_EQ(CellsOf(player), (Cells{{0, 0}, {0, 0}, {0, 0}}));
    // Begin used the position for the elements and did not touch the remembered cells, so the two
    // now disagree.
    EXPECT_EQ(handler->pPosLegsL, Vec2i(4, 0));

    // Back at x 4 every computed cell equals the remembered one, so nothing moves...
    player->SetPosition({4, -0.9f, 0});
    w.world.Step();
    // The comparison is with the remembered cell 4 and not with where the elements are, so they
    // stay at 0 while the robot stands at 4.
    EXPECT_EQ(CellsOf(player), (Cells{{0, 0}, {0, 0}, {0, 0}}));
    // ...until the computed cells change.
    WalkTo({5.5f, -0.9f, 0});
    EXPECT_EQ(CellsOf(player), (Cells{{6, 0}, {6, 0}, {6, 0}}));
}

TEST_F(PlayerHandlerTest, AClearedMapGetsThePlayerBackAtBegin) {
    Start();
    map.ClearMap();
    w.world.Step();
    EXPECT_TRUE(map.GetAllMapElements().empty()) << "moving cleared elements does not bring them back";
    WalkTo({-3, -0.9f, 0});
    EXPECT_TRUE(map.GetAllMapElements().empty());
    handler->Begin();
    // With the centre at -3 the feet are at -3.4 and -2.6, in the cells -4 and -2. Begin still
    // puts all three elements in the cell of the position, and -3 / 2 rounds to the even -2,
    // giving -4.
    EXPECT_EQ(CellsOf(player), (std::vector<Vec2i>{{-4, 0}, {-4, 0}, {-4, 0}}));
    handler->End();
    EXPECT_EQ(CellsOf(player).size(), 3u);
}

}  // namespace
}  // namespace pel
