// The map's nodes and locks: their looks, the completion figure and the position lookups.
#include <gtest/gtest.h>

#include "core/scene2d/sprite_renderer.h"
#include "worldmap/world_map_fixture.h"

namespace pel {
namespace {

using test::LockText;
using test::NodeText;

// The helpers take object names such as "A", while Node() takes ids such as "a". Both dereference
// the lookup result directly, so a misspelled name crashes the test instead of failing an
// expectation.
class WorldMapModelTest : public test::WorldMapTest {
protected:
    std::string Sprite(const char* name) { return engine().FindByName(name)->GetComponent<SpriteRenderer>()->sprite.name; }
    bool AtomShown(const char* name) {
        return engine().FindByName(name)->FindChild("Atom")->activeSelf();
    }
};

TEST_F(WorldMapModelTest, ANodeLooksLikeItsStateAndShowsItsAtomWhileItCanBeTaken) {
    WriteMap(NodeText("A", "a", {0, 0}) + NodeText("P", "p", {2, 0}, "      containsNoCollectible = true\n"), "@A");
    Open();
    LevelNode* a = Node("a");
    // In these rows the Atom is shown exactly when the node is accessible and not collected. For
    // the sprite, collected wins over completed, and completed over revealed. Access alone still
    // gives n/closed, so the reveal flag is what opens the look.
    const struct {
        const char* name;
        bool accessible, revealed, completed, collected;
        const char* sprite;
        bool atom;
    } cases[] = {
        {"shut", false, false, false, false, "n/closed", false},
        {"reachable but not yet revealed: still shut, Atom already shown", true, false, false, false, "n/closed", true},
        {"revealed", true, true, false, false, "n/open", true},
        {"completed", true, true, true, false, "n/done", true},
        {"perfected", true, true, true, true, "n/perfect", false},
        {"Atom taken, level not won", true, false, false, true, "n/perfect", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a->isAccessible = c.accessible;
        a->accessibilityTransitionPlayed = c.revealed;
        a->isCompleted = c.completed;
        a->isCollectibleCollected = c.collected;
        // The flags are plain fields, so writing them changes nothing on screen. The looks are
        // recomputed here without stepping the world.
        a->UpdateVisuals();
        EXPECT_EQ(Sprite("A"), c.sprite);
        EXPECT_EQ(AtomShown("A"), c.atom);
    }
    // A level without an Atom uses its own three plain looks and never shows the marker.
    LevelNode* p = Node("p");
    // The plain look is already in the node's own sprite field once the map is open, before any
    // UpdateVisuals call in this test.
    EXPECT_EQ(p->spriteAccessible.name, "n/open-plain");
    p->isAccessible = p->accessibilityTransitionPlayed = true;
    p->UpdateVisuals();
    EXPECT_EQ(Sprite("P"), "n/open-plain");
    EXPECT_FALSE(AtomShown("P"));
    p->isCompleted = true;
    p->UpdateVisuals();
    EXPECT_EQ(Sprite("P"), "n/done-plain");
}

TEST_F(WorldMapModelTest, CompletionCountsHalfForALevelUntilItsAtomIsTaken) {
    WriteMap(NodeText("A", "a", {0, 0}) + NodeText("B", "b", {2, 0}) + NodeText("C", "c", {4, 0}) +
                 NodeText("P", "p", {6, 0}, "      containsNoCollectible = true\n"),
             "@A");
    Open();
    // Each argument is a string of one-letter ids, matched by substring search. An id that is part
    // of another would match by accident, so keep the ids to distinct single letters. Every call
    // rewrites both flags on all nodes, so no state carries over from the previous call.
    auto set = [&](const char* done, const char* atoms) {
        for (auto& n : Info()->GetLevelNodes()) {
            n->isCompleted = std::string(done).find(n->id) != std::string::npos;
            n->isCollectibleCollected = std::string(atoms).find(n->id) != std::string::npos;
        }
    };
    set("", "");
    EXPECT_EQ(Info()->GetCompletion(), 0);
    set("abcp", "");
    // A, B and C give half each because their Atoms are still out, and P gives a full 1 since it
    // has none: (1.5 + 1) / 4 = 0.625.
    EXPECT_EQ(Info()->GetCompletion(), (0.5f * 3 + 1) / 4);
    set("abcp", "abc");
    EXPECT_EQ(Info()->GetCompletion(), 1.0f);
    // P is completed but adds nothing here, so full completion goes with 3 Atoms on 4 levels.
    EXPECT_EQ(Info()->GetCollectedAtoms(), 3);
    set("", "ab");
    EXPECT_EQ(Info()->GetCompletion(), 0) << "an Atom counts only on a completed level";
    EXPECT_EQ(Info()->GetCollectedAtoms(), 2);
}

TEST_F(WorldMapModelTest, AllAtomsOrNoneOnAMapWhereEveryLevelHasOne) {
    WriteMap(NodeText("A", "a", {0, 0}) + NodeText("B", "b", {2, 0}), "@A");
    Open();
    for (auto& n : Info()->GetLevelNodes()) n->isCompleted = true;
    EXPECT_EQ(Info()->GetCompletion(), 0.5f);
    for (auto& n : Info()->GetLevelNodes()) n->isCollectibleCollected = true;
    EXPECT_EQ(Info()->GetCompletion(), 1.0f);
}

TEST_F(WorldMapModelTest, ALockShowsItsRequirementUntilItsOpeningHasPlayed) {
    WriteMap(NodeText("A", "a", {0, 0}) + LockText("L", {2, 0}, 4, "@A"), "@A");
    Open();
    LockNode* lock = Lock("L");
    auto* label = engine().FindByName("L")->FindChild("Label")->GetComponent<TextLabel>();
    EXPECT_EQ(label->text, "4");
    // Only an open lock that is no longer shown as locked changes its look. The row with both
    // flags true is the moment between opening and the end of its animation.
    const struct {
        bool open, showAsLocked;
        const char* sprite;
        bool label;
    } cases[] = {{false, false, "l/shut", true}, {true, true, "l/shut", true}, {true, false, "l/open", false},
                 {false, true, "l/shut", true}};
    for (const auto& c : cases) {
        lock->isOpen = c.open;
        lock->showAsLocked = c.showAsLocked;
        // The lock picks up the changed flags during a world step, so the expectations must come
        // after it.
        world->Step();
        EXPECT_EQ(Sprite("L"), c.sprite) << c.open << c.showAsLocked;
        EXPECT_EQ(label->enabled(), c.label);
        // Hiding disables the label but keeps its text, so the next row can show it again with the
        // number intact.
        EXPECT_EQ(label->text, "4");
    }
}

TEST_F(WorldMapModelTest, LookupsByCellFindTheFirstRegisteredNode) {
    // Twin and Late share the cell (4, 2), and Twin comes first in the scene text, so the cell
    // lookup returns it. Late stays reachable by id.
    WriteMap(NodeText("A", "a", {0, 0}) + NodeText("Twin", "twin", {4, 2}) + NodeText("Late", "late", {4, 2}) +
                 LockText("L", {6, 0}, 1, ""),
             "@A");
    Open();
    WorldMap* map = WorldMap::instance.get();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetLevelNodeAt({4, 2})->id, "twin");
    EXPECT_EQ(map->GetLevelNodeAt({4, 0}), nullptr);
    EXPECT_EQ(map->GetLockNodeAt({6, 0}), Lock("L"));
    EXPECT_EQ(map->GetLockNodeAt({0, 0}), nullptr);
    EXPECT_EQ(Info()->GetLevelNodeById("late")->pos, (Vec2i{4, 2}));
    EXPECT_EQ(Info()->GetLevelNodeById("nobody"), nullptr);
    EXPECT_EQ(Node("a")->levelName, "A") << "the object's name is the level's name";
}

TEST_F(WorldMapModelTest, NodesOffTheGridSnapToTheirCell) {
    WriteMap(NodeText("A", "a", {0, 0}) + "  object Odd\n    at (3, -1)\n    component LevelNode\n      id = \"odd\"\n",
             "@A");
    Open();
    // Cells are 2 units apart: 3 / 2 = 1.5 rounds to 2, giving x = 4, and -1 / 2 = -0.5 rounds to
    // 0, giving y = 0.
    EXPECT_EQ(Node("odd")->pos, (Vec2i{4, 0})) << "halves go to the even cell";
}

TEST_F(WorldMapModelTest, ALockWithoutAWorldMapSaysSoAndStillShowsItsNumber) {
    // The scene is written directly rather than through WriteMap, so that it holds a lock and no
    // WorldMap.
    world->WriteAsset("scenes/lonely.scene", "object Root\n" + LockText("L", {0, 0}, 2, ""));
    ASSERT_NE(engine().LoadSceneNow("scenes/lonely"), nullptr);
    world->Step();
    EXPECT_TRUE(world->LogContains("world map not found"));
    EXPECT_EQ(engine().FindByName("Label")->GetComponent<TextLabel>()->text, "2");
}

TEST_F(WorldMapModelTest, DebugAidsResetAndUnlockEverything) {
    WriteMap(NodeText("A", "a", {0, 0}) + NodeText("B", "b", {10, 0}), "@A");
    Open();
    Info()->DebugUnlockLevels();
    EXPECT_TRUE(world->LogContains("All levels unlocked."));
    for (auto& n : Info()->GetLevelNodes())
        EXPECT_TRUE(n->isAccessible && n->isCompleted && n->accessibilityTransitionPlayed && !n->isCollectibleCollected);
    Info()->ResetNodeStates();
    EXPECT_TRUE(world->LogContains("Level node states reset."));
    EXPECT_FALSE(Node("b")->isAccessible || Node("b")->isCompleted);
    EXPECT_TRUE(Node("a")->isAccessible) << "the start opens again at once";
}

TEST_F(WorldMapModelTest, ASecondWorldMapRemovesItself) {
    WriteMap(NodeText("A", "a", {0, 0}), "@A");
    Open();
    // Holding the first map in its own reference lets the later comparison detect a replaced
    // instance.
    Ref<WorldMap> first = WorldMap::instance;
    // No step follows, so the duplicate has to go during AddComponent itself, and its whole object
    // with it.
    engine().CreateObject("Stray")->AddComponent<WorldMap>();
    EXPECT_EQ(WorldMap::instance, first);
    EXPECT_EQ(engine().FindByName("Stray"), nullptr);
}

}  // namespace
}  // namespace pel
