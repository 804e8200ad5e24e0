// Each achievement trigger watches for its feat on small hand-made objects: the feat completes the
// achievement (stored, and then the trigger switches itself off), and the near misses do not.
#include <gtest/gtest.h>

#include "blocks/movable_block.h"
#include "diagnostics/achievement_block_lifted.h"
#include "diagnostics/achievement_hundred_percent.h"
#include "diagnostics/achievement_infinite_loop.h"
#include "diagnostics/achievement_level_complete.h"
#include "diagnostics/achievement_lock_removed.h"
#include "diagnostics/achievement_stacker.h"
#include "diagnostics/achievement_trapped.h"
#include "diagnostics/achievement_walk.h"
#include "diagnostics/achievements.h"
#include "grid/map.h"
#include "player/carry.h"
#include "player/character_animation_events.h"
#include "player/movement.h"
#include "player/teleport.h"
#include "support/test_world.h"
#include "worldmap/level_node_info.h"

namespace pel {
namespace {

// The tests here set the state of bare objects by hand and step the engine, so that a trigger's
// own update meets that state and reports to the static Achievements store, where the result is
// read back. Components that merely hold state are added through Inert and switched off, so they
// cannot overwrite the fields a test has set. The watcher is added last, through Trigger, because
// it looks up what it needs around it. A near miss is proved by stepping and finding the id still
// open, a feat by changing one field and stepping again.
class AchievementTriggerTest : public ::testing::Test {
protected:
    test::TestWorld world{true};

    // A component that only holds state for a trigger to read: it never runs itself.
    template <class T>
    T* Inert(GameObject* o) {
        // The component is added first and switched off afterwards, so whatever it does on being
        // added still happens; only its later updates are held back.
        T* c = o->AddComponent<T>();
        c->SetEnabled(false);
        return c;
    }
    template <class T>
    T* Trigger(GameObject* o, const char* id) {
        // The ID is assigned after AddComponent has returned. Code that runs while the trigger is
        // being added therefore still sees the default ID, and a trigger has to read its ID later
        // than that.
        T* t = o->AddComponent<T>();
        t->ID = id;
        return t;
    }
    // No test hands this map to a trigger. A trigger that needs the grid finds it by itself, so
    // the map is made before the trigger.
    Map* MakeMap() {
        GameObject* o = world.engine().CreateObject("Grid Map");
        return o->AddComponent<Map>();
    }
    void BlockAt(Map* map, Vec2i cell) {
        GameObject* b = world.engine().CreateObject("Block");
        // The object's position and its map cell are two separate records. Both come from the same
        // cell here, one world unit to a cell, so they agree.
        b->SetPosition(Vec3(float(cell.x), float(cell.y), 0));
        Inert<MovableBlock>(b);
        // The call takes no movable flag, so the flag is set on the element it returns.
        map->AddMapElement(b, cell, ObstacleType::Solid, EffectType::None)->isMovable = true;
    }
};

TEST_F(AchievementTriggerTest, BlockLiftedCompletesWhenItsBlockIsInTheRobotsHands) {
    GameObject* o = world.engine().CreateObject("Crate");
    auto* block = Inert<MovableBlock>(o);
    auto* t = Trigger<AchievementBlockLifted>(o, "FIRST_LIFT");
    // The test never assigns mb. The trigger has found the block on its own object by the time it
    // is added, which is why the block comes first.
    EXPECT_EQ(t->mb.get(), block);
    world.Step(3);
    EXPECT_FALSE(Achievements::IsCompleted("FIRST_LIFT")) << "a block standing in its cell is no lift";
    block->isCarried = true;
    world.Step();
    EXPECT_TRUE(Achievements::IsCompleted("FIRST_LIFT"));
    EXPECT_FALSE(t->enabled()) << "done: nothing left to watch";
}

// Each case is checked twice: CountStack gives the height at once, and stepping past the interval
// shows whether that height completes the achievement. The goal is four.
TEST_F(AchievementTriggerTest, StackerCountsTheColumnThroughTheLastDrop) {
    struct Case {
        const char* what;
        std::vector<Vec2i> blocks;
        Vec2i dropped;
        int expected;
    };
    // Blocks stand two cells apart in a column, and the count runs both ways from the dropped
    // cell. From {0, 4} with blocks at 0, 2, 4 and 6 it finds itself, two below and one above: 4.
    // With nothing at 4 the count from 0 stops after 0 and 2. The last column has 15 blocks, but
    // six up, six down and the one in the middle give 13.
    const std::vector<Case> cases = {
        {"three high", {{0, 0}, {0, 2}, {0, 4}}, {0, 0}, 3},
        {"four high from the bottom", {{0, 0}, {0, 2}, {0, 4}, {0, 6}}, {0, 0}, 4},
        {"four high from the middle", {{0, 0}, {0, 2}, {0, 4}, {0, 6}}, {0, 4}, 4},
        {"a gap breaks the column", {{0, 0}, {0, 2}, {0, 6}, {0, 8}}, {0, 0}, 2},
        {"four in a row is no column", {{0, 0}, {2, 0}, {4, 0}, {6, 0}}, {0, 0}, 1},
        {"nothing where the drop was", {{0, 2}, {0, 4}, {0, 6}, {0, 8}}, {0, 0}, 0},
        {"at most six each way", {{0, -14}, {0, -12}, {0, -10}, {0, -8}, {0, -6}, {0, -4}, {0, -2}, {0, 0},
                                  {0, 2}, {0, 4}, {0, 6}, {0, 8}, {0, 10}, {0, 12}, {0, 14}}, {0, 0}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world for each case: the fourth case expects an open achievement right after two cases
        // that completed the same id, so nothing stored may carry over.
        test::TestWorld fresh(true);
        GameObject* mapObject = fresh.engine().CreateObject("Grid Map");
        Map* map = mapObject->AddComponent<Map>();
        for (Vec2i cell : c.blocks) {
            GameObject* b = fresh.engine().CreateObject("Block");
            b->AddComponent<MovableBlock>()->SetEnabled(false);
            map->AddMapElement(b, cell, ObstacleType::Solid, EffectType::None)->isMovable = true;
        }
        GameObject* carryObject = fresh.engine().CreateObject("Carry");
        auto* carry = carryObject->AddComponent<Carry>();
        carry->SetEnabled(false);
        // The count starts at this cell, not at the Carry object's own place, so the drop can be
        // set without carrying anything.
        carry->droppedBlockPosition = c.dropped;
        auto* t = carryObject->AddComponent<AchievementStacker>();
        t->ID = "STACKER";
        // Half a second is 30 steps at 60 a second. The 40 steps below pass one check but do not
        // reach a second one.
        t->checkInterval = 0.5f;
        EXPECT_EQ(t->CountStack(), c.expected);
        fresh.Step(40);  // past one check interval
        EXPECT_EQ(Achievements::IsCompleted("STACKER"), c.expected >= 4);
    }
}

TEST_F(AchievementTriggerTest, StackerLooksOnlyEveryCheckInterval) {
    Map* map = MakeMap();
    // The column is four high from the start, so the check interval alone can hold the completion
    // back.
    for (int y : {0, 2, 4, 6}) BlockAt(map, {0, y});
    GameObject* carryObject = world.engine().CreateObject("Carry");
    Inert<Carry>(carryObject)->droppedBlockPosition = {0, 0};
    auto* t = Trigger<AchievementStacker>(carryObject, "STACKER");
    t->checkInterval = 2;
    world.Step(60);  // one second
    EXPECT_FALSE(Achievements::IsCompleted("STACKER"));
    // 60 + 70 = 130 steps, about 2.17 s, which is just past the interval of 2 s.
    world.Step(70);
    EXPECT_TRUE(Achievements::IsCompleted("STACKER"));
}

TEST_F(AchievementTriggerTest, TrappedNeedsFourSolidSidesAGroundedRobotAndABlockInHand) {
    struct Case {
        const char* what;
        std::vector<Vec2i> solids;  // around the robot's cell (0, 0)
        bool carrying, grounded, canMove;
        bool expected;
    };
    const std::vector<Vec2i> all = {{0, 2}, {2, 0}, {-2, 0}, {0, -2}};
    // The first case meets every condition. The later ones each take away one requirement, so a
    // failure names the condition that is no longer checked. The corner case keeps the floor but
    // has diagonal cells in place of the other three sides.
    const std::vector<Case> cases = {
        {"walled in", all, true, true, true, true},
        {"open above", {{2, 0}, {-2, 0}, {0, -2}}, true, true, true, false},
        {"open to the left", {{0, 2}, {2, 0}, {0, -2}}, true, true, true, false},
        {"corners do not count", {{2, 2}, {-2, 2}, {2, -2}, {-2, -2}, {0, -2}}, true, true, true, false},
        {"hands empty", all, false, true, true, false},
        {"in the air", all, true, false, true, false},
        {"held still (a level change)", all, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestWorld fresh(true);
        Map* map = fresh.engine().CreateObject("Grid Map")->AddComponent<Map>();
        // The map's own object is registered for every solid cell, so no wall objects have to be
        // made. The sides lie two cells from the robot's centre, like the blocks of a column.
        for (Vec2i s : c.solids) map->AddMapElement(map->gameObject(), s, ObstacleType::Solid, EffectType::None);
        GameObject* robot = fresh.engine().CreateObject("Player");
        auto* m = robot->AddComponent<Movement>();
        // Switched off so that its update cannot replace the grounded and canMove values set next.
        m->SetEnabled(false);
        m->centerGridPos = {0, 0};
        m->isGrounded = c.grounded;
        m->canMove = c.canMove;
        GameObject* carryObject = fresh.engine().CreateObject("Carry", robot);
        auto* carry = carryObject->AddComponent<Carry>();
        carry->SetEnabled(false);
        // With empty hands the field is simply left as it was created.
        if (c.carrying) carry->carriedBlock = fresh.engine().CreateObject("Crate");
        auto* t = robot->AddComponent<AchievementTrapped>();
        t->ID = "TRAPPED";
        t->carry = carry;
        fresh.Step(2);
        EXPECT_EQ(Achievements::IsCompleted("TRAPPED"), c.expected);
    }
}

// The trigger is driven through three flags alone: grounded, walking and teleporting. Its phase
// goes from INIT to WAITING once the robot has walked, and to FALLING with the first flight after
// that. Later flights raise loopCount until it reaches requiredLoops. Since the trigger compares
// one frame with the next, the helpers are written as short runs of frames.
class InfiniteLoopTest : public AchievementTriggerTest {
protected:
    void SetUp() override {
        robot = world.engine().CreateObject("Player");
        movement = Inert<Movement>(robot);
        teleport = Inert<Teleport>(robot);
        loop = Trigger<AchievementInfiniteLoop>(robot, "INFINITE_LOOP");
        loop->teleport = teleport;
        // The flight that starts the fall is not counted, so three loops take four flights.
        loop->requiredLoops = 3;
    }
    // One frame with the robot in that state.
    void Frame(bool grounded, bool walking, bool flying) {
        // All three flags are set before the step, so the trigger never sees a mixture of two
        // frames.
        movement->isGrounded = grounded;
        movement->isWalking = walking;
        teleport->isTeleporting = flying;
        world.Step();
    }
    // The comma runs the frames from left to right: one walking, then one standing still, so the
    // controls are at rest when a flight follows.
    void WalkOnGround() { Frame(true, true, false), Frame(true, false, false); }
    // A flight and the fall out of it, without touching the controls.
    void FlyAndFall() {
        // A flight lasts two frames and must still count once. The two falling frames after it
        // separate it from the next flight.
        Frame(false, false, true), Frame(false, false, true);
        Frame(false, false, false), Frame(false, false, false);
    }
    GameObject* robot = nullptr;
    Movement* movement = nullptr;
    Teleport* teleport = nullptr;
    AchievementInfiniteLoop* loop = nullptr;
};

TEST_F(InfiniteLoopTest, ThreeFlightsInARowWhileFallingComplete) {
    Frame(false, false, true);  // a flight before the robot ever walked counts for nothing
    Frame(false, false, false);
    EXPECT_EQ(loop->phase, AchievementInfiniteLoop::Phase::INIT);
    WalkOnGround();
    EXPECT_EQ(loop->phase, AchievementInfiniteLoop::Phase::WAITING);
    FlyAndFall();  // the first flight only starts the fall
    EXPECT_EQ(loop->phase, AchievementInfiniteLoop::Phase::FALLING);
    EXPECT_EQ(loop->loopCount, 0);
    FlyAndFall();
    FlyAndFall();
    EXPECT_EQ(loop->loopCount, 2);
    EXPECT_FALSE(Achievements::IsCompleted("INFINITE_LOOP"));
    // The fourth flight is the third one counted, which brings loopCount from 2 to 3.
    FlyAndFall();
    EXPECT_EQ(loop->loopCount, 3);
    EXPECT_TRUE(Achievements::IsCompleted("INFINITE_LOOP"));
}

TEST_F(InfiniteLoopTest, WalkingBetweenFlightsStartsTheCountAgain) {
    WalkOnGround();
    FlyAndFall();
    FlyAndFall();
    FlyAndFall();
    EXPECT_EQ(loop->loopCount, 2);
    // The robot is still in the air here; walking alone is enough to end the run.
    Frame(false, true, false);  // steering during the fall
    EXPECT_EQ(loop->loopCount, 0);
    EXPECT_EQ(loop->phase, AchievementInfiniteLoop::Phase::WAITING);
    FlyAndFall();
    FlyAndFall();
    FlyAndFall();
    // Six flights in all, but the one after the steering only starts a new fall, so each half
    // reaches 2 and neither reaches 3.
    EXPECT_EQ(loop->loopCount, 2);
    EXPECT_FALSE(Achievements::IsCompleted("INFINITE_LOOP"));
}

TEST_F(AchievementTriggerTest, WalkCountsFootstepsAcrossRobotsAndGames) {
    // The step count is static and outlives a world, so it is zeroed before and after the test to
    // keep other tests' steps out and these from leaking.
    AchievementWalk::storedSteps = 0;
    GameObject* first = world.engine().CreateObject("Player");
    auto* walk = Trigger<AchievementWalk>(first, "WALK");
    EXPECT_FALSE(walk->disableWhenComplete) << "steps go on counting after the goal";
    for (int i = 0; i < 600; ++i) walk->Footstep();
    Engine::Destroy(first);  // the level ends
    world.Step();
    // Only 600 steps were made, short of the goal, so the count must be stored when the robot goes
    // and not just on completion.
    EXPECT_EQ(Achievements::GetCounter(AchievementWalk::counterKey), 600);

    // A later game: the steps come back from the file.
    AchievementWalk::storedSteps = 0;
    // Both memories are dropped, the static count and the loaded store, so the 600 can come only
    // from the file.
    Achievements::Forget();
    auto* next = Trigger<AchievementWalk>(world.engine().CreateObject("Player"), "WALK");
    // 600 + 399 = 999, one short of the goal; the single step below makes it 1000.
    for (int i = 0; i < 399; ++i) next->Footstep();
    EXPECT_FALSE(Achievements::IsCompleted("WALK"));
    next->Footstep();
    EXPECT_TRUE(Achievements::IsCompleted("WALK"));
    EXPECT_TRUE(next->enabled());
    AchievementWalk::storedSteps = 0;
}

TEST_F(AchievementTriggerTest, RobotFootstepsReachTheWalkTrigger) {
    // The shipped robot: its walk animation's footstep events count.
    AchievementWalk::storedSteps = 0;
    GameObject* robot = world.engine().CreateObject("Player");
    auto* m = Inert<Movement>(robot);
    m->isGrounded = true;
    auto* walk = Trigger<AchievementWalk>(robot, "WALK");
    // The sprite is a child of the robot, and its events component is given no reference. It has
    // to find both the Movement and the walk trigger through its parent.
    GameObject* sprite = world.engine().CreateObject("Sprite", robot);
    auto* events = sprite->AddComponent<CharacterAnimationEvents>();
    events->OnAnimationEvent("Footstep");
    events->OnAnimationEvent("Footstep");
    EXPECT_EQ(walk->currentSteps, 2);
    m->isGrounded = false;
    events->OnAnimationEvent("Footstep");
    EXPECT_EQ(walk->currentSteps, 2) << "no step in the air";
    AchievementWalk::storedSteps = 0;
}

TEST_F(AchievementTriggerTest, WorldMapNodesCompleteOnAFinishedLevelAnOpenedLockAndAFullMap) {
    GameObject* root = world.engine().CreateObject("Level Nodes");
    auto* info = Inert<LevelNodeInfo>(root);
    auto* hundred = Trigger<AchievementHundredPercent>(root, "HUNDRED_PERCENT");
    std::vector<LevelNode*> nodes;
    std::vector<AchievementLevelComplete*> levelTriggers;
    for (const char* id : {"a", "b"}) {
        GameObject* o = world.engine().CreateObject(id, root);
        auto* n = Inert<LevelNode>(o);
        n->id = id;
        nodes.push_back(n);
        // The nodes are listed after the hundred percent trigger was added, so that trigger must
        // read the list when it counts, not when it is created.
        info->levelNodes.emplace_back(n);
        levelTriggers.push_back(Trigger<AchievementLevelComplete>(o, "LEVEL_COMPLETE"));
    }
    // Each of the two nodes is worth 50 %, half for finishing and half for its collectible. A node
    // without one earns both halves on being finished, and nothing before.
    nodes[1]->containsNoCollectible = true;
    GameObject* lockObject = world.engine().CreateObject("Lock", root);
    auto* lock = Inert<LockNode>(lockObject);
    Trigger<AchievementLockRemoved>(lockObject, "LOCK_REMOVED");
    world.Step(2);
    for (const char* id : {"LEVEL_COMPLETE", "LOCK_REMOVED", "HUNDRED_PERCENT"}) EXPECT_FALSE(Achievements::IsCompleted(id)) << id;

    nodes[0]->isCompleted = true;  // finished without its Atom: 25 %
    lock->isOpen = true;
    lock->showAsLocked = true;     // its opening has not been shown yet
    world.Step(2);
    EXPECT_TRUE(Achievements::IsCompleted("LEVEL_COMPLETE"));
    EXPECT_FALSE(Achievements::IsCompleted("LOCK_REMOVED"));
    EXPECT_EQ(hundred->Percent(), 25);
    // An open lock counts only once the map no longer draws it as locked, so this one field
    // decides the completion below.
    lock->showAsLocked = false;
    nodes[1]->isCompleted = true;  // 75 %
    world.Step(2);
    EXPECT_TRUE(Achievements::IsCompleted("LOCK_REMOVED"));
    EXPECT_EQ(hundred->Percent(), 75);
    EXPECT_FALSE(Achievements::IsCompleted("HUNDRED_PERCENT"));
    nodes[0]->isCollectibleCollected = true;
    world.Step(2);
    EXPECT_EQ(hundred->Percent(), 100);
    EXPECT_TRUE(Achievements::IsCompleted("HUNDRED_PERCENT"));
}

TEST_F(AchievementTriggerTest, ATriggerWithoutAnIdWarnsAndCompletesNothing) {
    GameObject* o = world.engine().CreateObject("Crate");
    Inert<MovableBlock>(o)->isCarried = true;
    // Added without the helper, so the ID stays unset. The block is already carried, so only the
    // missing ID stands between the trigger and a completion.
    o->AddComponent<AchievementBlockLifted>();
    EXPECT_TRUE(world.LogContains("Achievement ID missing"));
    world.Step(2);
    EXPECT_TRUE(Achievements::Completed().empty());
}

TEST_F(AchievementTriggerTest, ATriggerDoneInAnEarlierGameStaysOff) {
    Achievements::Complete("TRAPPED");
    GameObject* robot = world.engine().CreateObject("Player");
    auto* t = Trigger<AchievementTrapped>(robot, "TRAPPED");
    // There is no map, Movement or Carry here, so the trigger must switch itself off on the stored
    // completion alone.
    world.Step();
    EXPECT_FALSE(t->enabled());
}

}  // namespace
}  // namespace pel
