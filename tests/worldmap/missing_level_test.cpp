// A world map one of whose levels has lost its scene file: that node is shown as unavailable, and the
// rest of the map loads, plays and saves as before.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/storage.h"
#include "worldmap/world_map_fixture.h"

namespace pel {
namespace {

using test::NodeText;

// A (0, 0) won, next to B (2, 0) whose scene is gone and C (0, 2); D (4, 0) lies beyond B.
class MissingLevel : public test::WorldMapTest {
protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        WriteMap(NodeText("A", "a", {0, 0}, "      isCompleted = true\n") + NodeText("B", "b", {2, 0}) +
                     NodeText("C", "c", {0, 2}) + NodeText("D", "d", {4, 0}),
                 "@A");
        std::filesystem::remove(world->assetsDir() + "/levels/b.scene");
        world->WriteAsset("levels/unrelated.scene", "object X\n");  // drops cached parses
        Open();
        Frame();
    }
    void StandOn(Vec2i cell) {
        Selector()->transform().SetPosition({float(cell.x), float(cell.y), 0});
        Selector()->OnMoveComplete();
        Frame();
    }
};

TEST_F(MissingLevel, TheMapLoadsWithThatNodeUnavailable) {
    ASSERT_NE(Info(), nullptr) << "the map loaded";
    EXPECT_TRUE(world->LogContains("scenes/world-map: level 'B' (id 'b') names the scene 'levels/b', which does not "
                                   "exist; it is shown as unavailable"));
    EXPECT_TRUE(Node("b")->isSceneMissing);
    EXPECT_FALSE(Node("b")->isAccessible) << "next to a won level, yet it cannot be played";
    EXPECT_TRUE(Node("c")->isAccessible) << "the other neighbour opens as usual";
    EXPECT_FALSE(Node("c")->isSceneMissing);

    StandOn({2, 0});
    EXPECT_EQ(CaptionText(), "B\n(unavailable)");
    sounds.clear();
    Selector()->StartSelected(true);  // not even a forced start
    EXPECT_FALSE(WorldMapSelector::isStarting);
    EXPECT_EQ(sounds, (std::vector<std::string>{"failed"}));
}

TEST_F(MissingLevel, ARevealPassesItByAndTheNextWinIsSaved) {
    Node("c")->isCompleted = Node("c")->isCompletedTransition = true;
    Node("a")->isCollectibleCollected = Node("a")->isCollectibleCollectedTransition = true;
    ASSERT_TRUE(world->StepUntil([] { return !LevelNode::isTransitionPlaying; }, 200, kDt));
    Frame(2);
    EXPECT_FALSE(Node("b")->accessibilityTransitionPlayed) << "not lit up as playable";
    EXPECT_FALSE(Node("b")->isAccessible);

    ASSERT_TRUE(Saver()->Save());
    std::string text, error;
    Json doc;
    ASSERT_TRUE(Storage::ReadAllText(SaveLevels::GetSavePath(1), text));
    ASSERT_TRUE(ParseJson(text, doc, error)) << error;
    ASSERT_EQ(doc["levels"].size(), 4u) << "the missing level keeps its place in the file";
    EXPECT_EQ(doc["levels"][2]["id"], "c");
    EXPECT_EQ(doc["levels"][2]["isCompleted"], true);

    // Once its file is back, the level is played like any other.
    world->WriteAsset("levels/b.scene", "object Floor\n");
    SaveLevels::ForgetLatestSave();
    engine().UnloadSceneAsync("scenes/world-map");
    Frame(2);
    Open();
    EXPECT_FALSE(Node("b")->isSceneMissing);
    EXPECT_TRUE(Node("b")->isAccessible);
}

}  // namespace
}  // namespace pel
