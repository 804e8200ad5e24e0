// The Atom and the level exit: taking the Atom makes it follow the robot and marks the exit; walking into
// the exit returns to the world map with the level completed and the Atom's state.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "blocks/activate_behavior_on_enter.h"
#include "blocks/collectible_behaviour.h"
#include "blocks/level_exit_behaviour.h"
#include "blocks/resize_exit_trigger.h"
#include "core/engine.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene_builder.h"
#include "grid/object_pool.h"
#include "levels/level_manager.h"
#include "mechanisms/teleport_world.h"

namespace pel::test {
namespace {

const std::vector<std::string> kLevel = {
    "#............#",
    "#............#",
    "#R..A....E...#",
    "##############",
};

bool MapHasElementsOf(Map* map, const GameObject* o) {
    for (auto& e : map->GetAllMapElements())
        if (e->source.get() == o) return true;
    return false;
}

TEST(Atom, TheRobotTakesItAndItFollowsTheRobot) {
    MechWorld w(kLevel);
    auto* atom = w.Get<CollectibleBehaviour>("Atom");
    auto* exit = w.Get<LevelExitBehaviour>("Exit");
    ASSERT_TRUE(atom && exit);
    w.Frames(3);
    EXPECT_TRUE(MapHasElementsOf(w.map, atom->gameObject()));
    EXPECT_FALSE(exit->isCollectibleCollected);

    ASSERT_TRUE(w.WalkTo(atom->position().x - 0.8f));
    ASSERT_TRUE(w.RunUntil([&] { return atom->isCollected(); }, 30));
    EXPECT_EQ(atom->followTarget.get(), w.player);
    EXPECT_TRUE(exit->isCollectibleCollected);
    EXPECT_EQ(atom->levelExit.get(), exit);
    EXPECT_FALSE(MapHasElementsOf(w.map, atom->gameObject())) << "off the grid, out of undo";
    EXPECT_FALSE(atom->GetComponent<MovableBlock>()->enabled());
    EXPECT_FALSE(atom->GetComponent<ActivateBehaviorOnEnter>()->enabled());
    ASSERT_TRUE(atom->disableOnActivate);
    EXPECT_FALSE(atom->disableOnActivate->activeSelf());
    ASSERT_TRUE(atom->ps);
    EXPECT_TRUE(atom->ps->isPlaying());
    w.Frame();
    EXPECT_EQ(w.CountSound("collectibleTake"), 1);
    EXPECT_EQ(w.FieldOf("Atom", "CollectibleBehaviour", "followTarget"), Json("Player"));

    // It floats after the robot and settles above and in front of it.
    ASSERT_TRUE(w.WalkTo(4.f));
    w.Run(3);
    const Vec3 goal = w.Feet() + CollectibleBehaviour::followOffset;
    EXPECT_NEAR(atom->position().x, goal.x, 0.05f);
    EXPECT_NEAR(atom->position().y, goal.y, 0.05f);
    EXPECT_NEAR(atom->position().z, goal.z, 0.05f);
}

// The taken Atom closes followSpeed (4) times the frame time of the way to its follow point each frame;
// frames of a quarter second or longer put it there, however long they are.
class AtomFollowFrames : public ::testing::TestWithParam<float> {};

TEST_P(AtomFollowFrames, TheFollowSettlesForAnyFrameLength) {
    const float dt = GetParam();
    MechWorld w(kLevel);
    auto* atom = w.Get<CollectibleBehaviour>("Atom");
    ASSERT_TRUE(atom);
    w.Frames(3);
    ASSERT_TRUE(w.WalkTo(atom->position().x - 0.8f));
    ASSERT_TRUE(w.RunUntil([&] { return atom->isCollected(); }, 30));
    const Vec3 start = atom->position();
    const Vec3 goal = w.Feet() + CollectibleBehaviour::followOffset;
    w.world().Step(1, dt);
    const Vec3 expected = start + (goal - start) * std::min(1.f, 4 * dt);
    EXPECT_NEAR(atom->position().y, expected.y, 0.05f) << "one step";
    w.world().Step(12, dt);
    const Vec3 now = atom->position();
    const Vec3 settled = w.Feet() + CollectibleBehaviour::followOffset;
    EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z));
    EXPECT_NEAR(now.x, settled.x, 0.05f);
    EXPECT_NEAR(now.y, settled.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, AtomFollowFrames, ::testing::Values(0.25f, 0.6f, 5.f, 60.f));

TEST(Atom, GoesWhenTheExitNoLongerHoldsItAndFindsARebuiltExit) {
    MechWorld w(kLevel);
    auto* atom = w.Get<CollectibleBehaviour>("Atom");
    w.Frames(3);
    ASSERT_TRUE(w.WalkTo(atom->position().x - 0.8f));
    ASSERT_TRUE(w.RunUntil([&] { return atom->isCollected(); }, 30));

    // An undo that stops after the taking rebuilds the exit as collected: the Atom keeps following it.
    GameObject* oldExit = w.Find("Exit");
    const Vec3 at = oldExit->position();
    Engine::Destroy(oldExit);
    GameObject* rebuilt = Instantiate(TemplateRef{"templates/blocks/exit"}, at, nullptr);
    ASSERT_TRUE(rebuilt);
    rebuilt->GetComponent<LevelExitBehaviour>()->PickUpCollectible();
    w.Frames(2);
    ASSERT_TRUE(w.Find("Atom"));
    EXPECT_EQ(atom->levelExit.get(), rebuilt->GetComponent<LevelExitBehaviour>());

    // One that goes back before the taking leaves it uncollected: the following Atom goes.
    rebuilt->GetComponent<LevelExitBehaviour>()->isCollectibleCollected = false;
    w.Frames(2);
    EXPECT_EQ(w.Find("Atom"), nullptr);
}

struct ExitCase {
    bool takeAtom;
};

class ExitReturn : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitReturn, TheExitReturnsToTheWorldMapWithTheLevelsFlags) {
    MechWorld w(kLevel);
    w.Frames(3);
    auto* manager = w.engine().FindWithTag("LevelManager")->GetComponent<LevelManager>();
    if (GetParam().takeAtom) {
        ASSERT_TRUE(w.WalkTo(-2.6f));
        ASSERT_TRUE(w.RunUntil([&] { return w.Get<CollectibleBehaviour>("Atom")->isCollected(); }, 30));
    } else {
        // Over the Atom's cell without taking it: it is not there.
        Engine::Destroy(w.Find("Atom"));
    }
    w.Hold(1);
    ASSERT_TRUE(w.RunUntil([&] { return manager->isCurrentLevelComplete; }, 300));
    w.Hold(0);
    EXPECT_GE(w.Feet().x, w.Find("Exit")->position().x - 1);
    EXPECT_EQ(manager->isCurrentCollictibleCollected, GetParam().takeAtom);
    // The robot rises out of view while the level ends.
    w.Run(0.4f);
    EXPECT_TRUE(w.teleport->isTeleporting);

    ASSERT_TRUE(w.RunUntil([&] { return w.engine().GetSceneByPath("scenes/level-common") == nullptr; }, 300));
    EXPECT_EQ(w.engine().GetSceneByPath("levels/one"), nullptr);
    ASSERT_NE(w.engine().GetSceneByPath("scenes/world-map"), nullptr);
    EXPECT_EQ(w.FieldOf("Level One", "LevelNode", "isCompleted"), Json(true));
    EXPECT_EQ(w.FieldOf("Level One", "LevelNode", "isCollectibleCollected"), Json(GetParam().takeAtom));
}

INSTANTIATE_TEST_SUITE_P(AtomTakenOrNot, ExitReturn, ::testing::Values(ExitCase{true}, ExitCase{false}));

TEST(Exit, WithoutALevelManagerTheExitDoesNothing) {
    MechWorld w(kLevel);
    w.Frames(3);
    Engine::Destroy(w.engine().FindWithTag("LevelManager"));
    auto* exit = w.Get<LevelExitBehaviour>("Exit");
    ASSERT_TRUE(w.WalkTo(exit->position().x - 0.8f));
    w.Frames(30);
    EXPECT_TRUE(exit->isActivated);
    EXPECT_FALSE(w.teleport->isTeleporting);
    EXPECT_NE(w.engine().GetSceneByPath("levels/one"), nullptr);
}

TEST(Exit, ResizeExitTriggerSetsHowCloseTheRobotMustCome) {
    MechWorldOptions o;
    o.extra = "object Resize\n  component ResizeExitTrigger\n    range = 0.2\n";
    MechWorld w(kLevel, o);
    auto* exit = w.Get<LevelExitBehaviour>("Exit");
    auto* trigger = exit->GetComponent<ActivateBehaviorOnEnter>();
    auto* resize = w.Get<ResizeExitTrigger>("Resize");
    w.Frame();
    EXPECT_EQ(resize->exitObject.get(), exit->gameObject()) << "found by its tag on the first frame";
    w.Frame();
    EXPECT_FLOAT_EQ(trigger->range, 0.2f);

    // Half a unit off the centre is in the cell but not within the range.
    Engine::Destroy(w.Find("Atom"));
    ASSERT_TRUE(w.WalkTo(exit->position().x - 0.5f));
    w.Frames(20);
    EXPECT_FALSE(exit->isActivated);
    const float exitX = exit->position().x;
    w.Hold(1);
    ASSERT_TRUE(w.RunUntil([&] { return exit->isActivated; }, 30));
    w.Hold(0);
    EXPECT_GE(w.Feet().x, exitX - 0.2f);
    EXPECT_LT(w.Feet().x, exitX - 0.2f + 0.1f) << "activated as soon as it came within the range";
}

}  // namespace
}  // namespace pel::test
