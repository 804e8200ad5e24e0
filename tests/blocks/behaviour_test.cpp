// The activation contract of block behaviours, the carry hooks, the cell triggers and the relays.
#include <gtest/gtest.h>

#include "blocks/activate_behavior_on_enter.h"
#include "blocks/block_activator.h"
#include "blocks/block_behaviour_events.h"
#include "blocks/event_binding.h"
#include "blocks/recording_behaviour.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "grid/block_map_element_handler.h"
#include "player/play_world.h"

namespace pel::test {

// The level texts below create this component by name, so it has to be registered along with its
// base type.
PEL_REGISTER_COMPONENT(RecordingBehaviour) { type.Inherit<MovableBlockBehaviour>(); }

namespace {

using Calls = std::vector<std::string>;

// ---- the contract, on a bare behaviour ----

class ContractTest : public ::testing::Test {
protected:
    TestWorld world;
    // Owned by its game object in the world; the fixture only points at it.
    RecordingBehaviour* b = nullptr;
    void SetUp() override {
        world.engine().CreateEmptyScene("s");
        b = world.engine().CreateObject("Mechanism")->AddComponent<RecordingBehaviour>();
    }
};

TEST_F(ContractTest, HooksRunBeforeTheFlagChanges) {
    b->Activate();
    EXPECT_TRUE(b->isActivated);
    b->Deactivate();
    EXPECT_FALSE(b->isActivated);
    // Each record holds the hook's name and the flag as the hook saw it. "begin:off" means the
    // begin hook ran while isActivated was still false, and "end:on" that the end hook ran while
    // it was still true.
    EXPECT_EQ(b->calls, (Calls{"begin:off", "end:on"}));
}

TEST_F(ContractTest, SwitchingToTheStateItIsInDoesNothingButToggleAlwaysFlips) {
    // Already off, so no end hook is recorded; the second Activate below is dropped in the same
    // way, leaving one record from three calls.
    b->Deactivate();
    b->Activate();
    b->Activate();
    EXPECT_EQ(b->calls, (Calls{"begin:off"}));
    b->Toggle();
    b->Toggle();
    EXPECT_EQ(b->calls, (Calls{"begin:off", "end:on", "begin:off"}));
    EXPECT_TRUE(b->isActivated);
}

TEST_F(ContractTest, MapEffectsAreOwnedAndClearedWhenTheBehaviourIsDisabled) {
    GameObject* grid = world.engine().CreateObject("Grid");
    Map* map = grid->AddComponent<Map>();
    map->waterW = -2;
    // Positions go to the nearest cell, and cells are two units apart: (2.4, 0.6) lands in cell
    // (2, 0), where it is looked up below.
    b->AddMapEffect({2.4f, 0.6f}, EffectType::Beam);
    b->AddMapEffect({4, 0}, EffectType::Beam);
    ASSERT_EQ(b->mapElements.size(), 2u);
    EXPECT_NE(map->GetMapEffectAt({2, 0}, EffectType::Beam), nullptr);
    // The effect carries the behaviour's object as its source, which ties it to its owner on the
    // map.
    EXPECT_EQ(map->GetMapEffectAt({2, 0}, EffectType::Beam)->source.get(), b->gameObject());
    // Disabling has to take the effects off the map as well as out of the behaviour's own list, or
    // the beams would stay behind without an owner to clear them.
    b->SetEnabled(false);
    EXPECT_TRUE(b->mapElements.empty());
    EXPECT_EQ(map->GetMapEffectAt({2, 0}, EffectType::Beam), nullptr);
    EXPECT_EQ(map->GetMapEffectAt({4, 0}, EffectType::Beam), nullptr);
}

// ---- relays and event bindings ----

TEST_F(ContractTest, ARelaySendsItsVerbToEveryTargetAndSkipsEmptyOnes) {
    auto* other = world.engine().CreateObject("Other")->AddComponent<RecordingBehaviour>();
    auto* relay = world.engine().CreateObject("Relay")->AddComponent<BlockActivator>();
    GameObject* gone = world.engine().CreateObject("Gone");
    // Two of the four targets are empty in different ways: one is null from the start, the other
    // loses its object on the next line. The live target after them shows that the relay carries
    // on past both.
    relay->targets = {b, gone->AddComponent<RecordingBehaviour>(), nullptr, other};
    Engine::Destroy(gone);
    // Starts this target on and leaves b off, so that one TOGGLE has to move them in opposite
    // directions. The record is cleared to hold only what the relay causes.
    other->Activate();
    other->calls.clear();

    relay->onActivate = BlockActivator::Verb::TOGGLE;
    relay->SendActivate();
    EXPECT_TRUE(b->isActivated);
    EXPECT_FALSE(other->isActivated);
    // b is already on and ignores this ACTIVATE, while the other target is off and takes it. That
    // is why b ends with two records and the other with three.
    relay->onDeactivate = BlockActivator::Verb::ACTIVATE;
    relay->SendDeactivate();
    EXPECT_TRUE(b->isActivated && other->isActivated);
    relay->Send(BlockActivator::Verb::DEACTIVATE);
    EXPECT_FALSE(b->isActivated || other->isActivated);
    EXPECT_EQ(b->calls, (Calls{"begin:off", "end:on"}));
    EXPECT_EQ(other->calls, (Calls{"end:on", "begin:off", "end:on"}));
}

TEST_F(ContractTest, AnUnknownOperationInABindingIsReportedAndSkipped) {
    auto* relay = world.engine().CreateObject("Relay")->AddComponent<BlockActivator>();
    relay->targets = {b};
    relay->onActivate = BlockActivator::Verb::ACTIVATE;
    GameObject* source = world.engine().CreateObject("Switch");
    // The first binding names an operation its component lacks, the second a target without that
    // component, the third no target at all. The good one comes last, so stopping at an earlier
    // one would leave b off.
    InvokeBindings({{relay->gameObject(), "BlockActivator.Explode"},
                    {b->gameObject(), "BlockActivator.SendActivate"},
                    {nullptr, "BlockActivator.SendActivate"},
                    {relay->gameObject(), "BlockActivator.SendActivate"}},
                   source);
    EXPECT_TRUE(b->isActivated) << "the good binding still ran";
    EXPECT_TRUE(world.LogContains("Event on 'Switch': unknown operation 'BlockActivator.Explode'"));
    EXPECT_TRUE(world.LogContains("'Mechanism' has no component for 'BlockActivator.SendActivate'"));
}

// ---- the carry hooks ----

struct CarryHookCase {
    // Becomes the end of the test's name through the lambda below, so it may hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    bool deactivateOnCarry;
    bool reactImmediateOnCarry;
    int beginCarryCalls;  // over the frames while carried
    // The begin and end records expected from the lift to after the drop; the carry hooks are
    // counted apart from them.
    Calls switches;
};

class CarryHookTest : public ::testing::TestWithParam<CarryHookCase> {};

TEST_P(CarryHookTest, LiftingAndDroppingCallTheCarryHooks) {
    const CarryHookCase& c = GetParam();
    // The first column is at x -10 and columns are two units apart, so the robot starts at x -2
    // with the block right beside it at x 0, within reach of the use key.
    PlayWorld w({"#.........#", "#...RB....#", "###########"}, {-10, 2});
    MovableBlock* block = w.BlockStartingAt({0, 0});
    auto* b = block->gameObject()->AddComponent<RecordingBehaviour>();
    // Set directly, so no hook runs; the behaviour simply starts out on.
    b->isActivated = true;
    b->deactivateOnCarry = c.deactivateOnCarry;
    b->reactImmediateOnCarry = c.reactImmediateOnCarry;
    const float dt = 1.f / 60;
    w.Frames(3, dt);
    // Drops whatever the settling frames recorded, so the counts start at the lift.
    b->calls.clear();
    w.PressUse();
    w.Frame(dt);
    ASSERT_TRUE(block->isCarried);
    w.Frames(3, dt);
    // Four frames have run since the key press, the lifting one and three more. An immediate
    // behaviour is called in each of them, the others just once.
    EXPECT_EQ(b->Count("beginCarry"), c.beginCarryCalls);
    w.PressUse();
    w.Frames(3, dt);
    ASSERT_FALSE(block->isCarried);
    EXPECT_EQ(b->Switches(), c.switches);
    // Holds in all cases: the behaviour was either never switched, or switched off by the lift and
    // on again by the drop.
    EXPECT_TRUE(b->isActivated);
    EXPECT_GE(b->Count("endCarry"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarryHookTest,
    ::testing::Values(CarryHookCase{"Plain", false, false, 1, {}},
                      CarryHookCase{"DeactivateOnCarry", true, false, 1, {"end:on", "begin:off"}},
                      // Called every frame, but the flag guards the switch: still one each way.
                      CarryHookCase{"Immediate", true, true, 4, {"end:on", "begin:off"}}),
    [](const auto& p) { return p.param.name; });

// ---- the player trigger ----

// A trigger at cell (4, 0) with a recording behaviour; the robot starts at x -2.
const char* const kTrigger = R"(object Trigger
  at (4, 0)
  tag Activator
  component RecordingBehaviour
  component ActivateBehaviorOnEnter
)";

class PlayerTriggerTest : public ::testing::Test {
protected:
    // The origin (-10, 4) puts the third row at y 0, level with the trigger, and the floor row at
    // y -2, so the floor's top is at y -1.
    PlayWorld w{{"#...........#", "#...........#", "#...R.......#", "#############"}, {-10, 4}, {}, kTrigger};
    ActivateBehaviorOnEnter* trigger = nullptr;
    RecordingBehaviour* b = nullptr;
    const float dt = 1.f / 60;
    void SetUp() override {
        GameObject* t = w.engine().FindByName("Trigger");
        trigger = t->GetComponent<ActivateBehaviorOnEnter>();
        b = t->GetComponent<RecordingBehaviour>();
        w.Frames(3, dt);
    }
    // Moves the robot without walking, its feet just above the floor, then runs three frames so
    // that the trigger has tested the new place before the caller looks.
    void PutRobotAt(float x) {
        w.player->SetPosition({x, -0.95f, 0});
        w.Frames(3, dt);
    }
};

TEST_F(PlayerTriggerTest, WalkingInSwitchesOnOnceAndWalkingOutSwitchesOff) {
    w.Hold(1);
    // Waits for the switch for at most 120 frames, or two seconds, so a trigger that never fires
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 120 && !b->isActivated; ++i) w.Frame(dt);
    ASSERT_TRUE(b->isActivated);
    EXPECT_GE(w.Feet().x, 3.f) << "within range of the trigger's centre";
    EXPECT_EQ(trigger->GetActivator(), w.player);
    w.Run(0.1f, dt);  // staying in does nothing
    EXPECT_EQ(b->Switches(), (Calls{"begin:off"}));
    // The robot is still walking right, so it leaves by the far side without another key press.
    for (int i = 0; i < 120 && b->isActivated; ++i) w.Frame(dt);
    EXPECT_FALSE(b->isActivated);
    EXPECT_EQ(b->Switches(), (Calls{"begin:off", "end:on"}));
}

TEST_F(PlayerTriggerTest, ARobotInTheCellButOutOfRangeDoesNotSwitchIt) {
    // The cell spans x 3 to 5 around its centre at 4.
    PutRobotAt(2.8f);  // the right foot is in the trigger's cell, 1.2 from its centre
    EXPECT_TRUE(b->Switches().empty());
    // The robot has not moved, so range was all that held the switch back; with it off, a foot in
    // the cell is enough.
    trigger->useRange = false;
    w.Frames(2, dt);
    EXPECT_TRUE(b->isActivated);
}

TEST_F(PlayerTriggerTest, ARobotThatCannotMoveIsNotThereYet) {
    // The robot stands right at the trigger's centre, so only this flag can keep it from counting.
    w.movement->canMove = false;
    w.player->SetPosition({4, -0.95f, 0});
    w.Frames(3, dt);
    EXPECT_FALSE(b->isActivated);
    EXPECT_EQ(trigger->GetActivator(), nullptr);
    w.movement->canMove = true;
    // No step out and back in is needed: the robot counts as entering once it can move, since it
    // was not taken as present before.
    w.Frames(2, dt);
    EXPECT_TRUE(b->isActivated);
}

TEST_F(PlayerTriggerTest, AnAlreadyActiveBehaviourIsNotSwitchedOnAgainButIsSwitchedOffOnLeaving) {
    b->isActivated = true;
    // The entry is still noted although nothing is switched. Without that the trigger would not
    // see the robot leave, and the "end:on" below would be missing.
    PutRobotAt(4);
    EXPECT_TRUE(b->Switches().empty());
    PutRobotAt(-2);
    EXPECT_EQ(b->Switches(), (Calls{"end:on"}));
}

TEST_F(PlayerTriggerTest, SkippingSwallowsExactlyOneEntry) {
    trigger->SkipNextActivation();
    PutRobotAt(4);
    // The robot stood in the cell for three frames, so the skip covers the whole stay and not just
    // the first frame.
    EXPECT_FALSE(b->isActivated);
    EXPECT_FALSE(trigger->skipNextActivation);
    // Leaving first is what makes the next arrival a new entry, and the skip is already used up by
    // then.
    PutRobotAt(-2);
    PutRobotAt(4);
    EXPECT_TRUE(b->isActivated);
}

TEST_F(PlayerTriggerTest, AResetSwitchesOffAndForgetsTheActivator) {
    PutRobotAt(4);
    ASSERT_TRUE(b->isActivated);
    trigger->ResetActivation();
    EXPECT_FALSE(b->isActivated);
    EXPECT_EQ(trigger->GetActivator(), nullptr);
    // With this cleared, a robot that never left looks like a new arrival in the next frame.
    EXPECT_FALSE(trigger->wasTargetIn);
    // Still standing in the cell: the next test is a fresh entry.
    w.Frames(2, dt);
    EXPECT_TRUE(b->isActivated);
    EXPECT_EQ(b->Switches(), (Calls{"begin:off", "end:on", "begin:off"}));
}

// ---- wiring through level data: trigger -> events -> relay -> doors ----

TEST(TriggerWiringTest, ATriggerWiredToARelaySwitchesTheRelaysTargets) {
    // The Switch has no recording behaviour: its BlockBehaviourEvents is the behaviour that the
    // trigger switches, and it passes each switch on to the relay. @Relay and the doors are named
    // before they are defined, so references must be resolved after all objects are read. The
    // "none" is an empty target that has to be skipped.
    const std::string extra = R"(object Switch
  at (4, 0)
  component BlockBehaviourEvents
    onBeginActivate = [{ target = @Relay, operation = "BlockActivator.SendActivate" }]
    onEndActivate = [{ target = @Relay, operation = "BlockActivator.SendDeactivate" }]
  component ActivateBehaviorOnEnter
object Relay
  component BlockActivator
    targets = [@"Door A", none, @"Door B"]
    onActivate = ACTIVATE
    onDeactivate = DEACTIVATE
object "Door A"
  component RecordingBehaviour
object "Door B"
  component RecordingBehaviour
)";
    PlayWorld w({"#...........#", "#...........#", "#...R.......#", "#############"}, {-10, 4}, {}, extra);
    auto* a = w.engine().FindByName("Door A")->GetComponent<RecordingBehaviour>();
    auto* b = w.engine().FindByName("Door B")->GetComponent<RecordingBehaviour>();
    const float dt = 1.f / 60;
    w.Frames(3, dt);
    // On entering, the begin event calls SendActivate and the relay sends ACTIVATE to both doors;
    // leaving runs the end event and DEACTIVATE along the same path.
    w.player->SetPosition({4, -0.95f, 0});
    w.Frames(3, dt);
    EXPECT_TRUE(a->isActivated && b->isActivated);
    w.player->SetPosition({-2, -0.95f, 0});
    w.Frames(3, dt);
    EXPECT_FALSE(a->isActivated || b->isActivated);
    EXPECT_EQ(a->Switches(), (Calls{"begin:off", "end:on"}));
    // An error logged anywhere along the way fails the test and prints its text, even if the doors
    // ended up right.
    for (auto& m : Log::History()) EXPECT_NE(m.type, LogType::Error) << m.text;
}

// ---- chains that switch themselves ----

struct SwitchLoopCase {
    const char* name;
    // Each text has to give "Switch" a block behaviour, because the test looks it up by that name.
    const char* objects;  // level data; "Switch" is the behaviour switched from outside
    const char* loop;     // the objects on the loop as the report names them
};

class SwitchLoopTest : public ::testing::TestWithParam<SwitchLoopCase> {};

TEST_P(SwitchLoopTest, ALoopIsSkippedAndReportedOnceWithTheObjectsOnIt) {
    const SwitchLoopCase& c = GetParam();
    PlayWorld w({"#...#", "#R..#", "#####"}, {-10, 2}, {}, c.objects);
    auto* sw = w.engine().FindByName("Switch")->GetComponent<BlockBehaviour>();
    ASSERT_NE(sw, nullptr);
    // The flag changes only after the hooks have run, so a switch that comes back round still
    // finds the old state and the check for "already in that state" cannot stop it. The loop has
    // to be noticed by itself. Three toggles from off go on, off, on, hence the expected state
    // below.
    for (int i = 0; i < 3; ++i) sw->Toggle();  // would recurse until the stack runs out
    EXPECT_TRUE(sw->isActivated) << "each outer switch still lands";
    int reports = 0;
    for (auto& m : Log::History())
        if (m.text.find("Switch loop:") != std::string::npos) {
            ++reports;
            EXPECT_NE(m.text.find(c.loop), std::string::npos) << m.text;
        }
    // Three toggles each run into the loop, yet only the first may write to the log.
    EXPECT_EQ(reports, 1);
}

// In the first case the relay reaches the Door, which leads nowhere, and then the Switch that set
// it off; the report names only the objects on the loop, so the Door is absent from it. The other
// two loop without a relay, through one object and through two.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchLoopTest,
    ::testing::Values(
        SwitchLoopCase{"RelayWhoseTargetsLeadBackToIt", R"(object Switch
  component BlockBehaviourEvents
    onBeginActivate = [{ target = @Relay, operation = "BlockActivator.SendActivate" }]
    onEndActivate = [{ target = @Relay, operation = "BlockActivator.SendDeactivate" }]
object Relay
  component BlockActivator
    targets = [@Door, @Switch]
object Door
  component RecordingBehaviour
)",
                       "'Switch' -> 'Relay' -> 'Switch'"},
        SwitchLoopCase{"EventThatFiresItsOwnSource", R"(object Switch
  component BlockBehaviourEvents
    onBeginActivate = [{ target = @Switch, operation = "BlockBehaviour.Toggle" }]
    onEndActivate = [{ target = @Switch, operation = "BlockBehaviour.Toggle" }]
)",
                       "'Switch' -> 'Switch'"},
        SwitchLoopCase{"TwoEventsFiringEachOther", R"(object Switch
  component BlockBehaviourEvents
    onBeginActivate = [{ target = @Echo, operation = "BlockBehaviour.Toggle" }]
    onEndActivate = [{ target = @Echo, operation = "BlockBehaviour.Toggle" }]
object Echo
  component BlockBehaviourEvents
    onBeginActivate = [{ target = @Switch, operation = "BlockBehaviour.Toggle" }]
    onEndActivate = [{ target = @Switch, operation = "BlockBehaviour.Toggle" }]
)",
                       "'Switch' -> 'Echo' -> 'Switch'"}),
    [](const auto& p) { return p.param.name; });

// ---- the block trigger ----

// A block trigger at cell (2, 0) in the placement area; blocks at x 0 and x 6.
const char* const kBlockTrigger = R"(object "Block Trigger"
  at (2, 0)
  component RecordingBehaviour
  component ActivateBehaviorOnEnter
    isActivatedByBlocks = true
    useRange = false
)";

class BlockTriggerTest : public ::testing::Test {
protected:
    // The robot starts at x -8, well away from the trigger, so that only the blocks can set it
    // off.
    PlayWorld w{{"#...........#", "#...........#", "#R...B..B...#", "#############"}, {-10, 4}, {}, kBlockTrigger};
    ActivateBehaviorOnEnter* trigger = nullptr;
    RecordingBehaviour* b = nullptr;
    MovableBlock* first = nullptr;
    MovableBlock* second = nullptr;
    const float dt = 1.f / 60;
    void SetUp() override {
        GameObject* t = w.engine().FindByName("Block Trigger");
        trigger = t->GetComponent<ActivateBehaviorOnEnter>();
        b = t->GetComponent<RecordingBehaviour>();
        first = w.BlockStartingAt({0, 0});
        second = w.BlockStartingAt({6, 0});
        w.Frames(3, dt);
    }
};

TEST_F(BlockTriggerTest, ABlockPushedInSwitchesOnAndPushedOutSwitchesOff) {
    // One push moves the block one cell, two units, from x 0 into the trigger's cell at x 2; the
    // run after it leaves time for the glide.
    ASSERT_TRUE(first->Push({1, 0}));
    w.Run(0.4f, dt);
    EXPECT_TRUE(b->isActivated);
    EXPECT_EQ(trigger->GetActivator(), first->gameObject());
    // Upwards, because that takes the block out of the cell without passing back over where it
    // came from.
    ASSERT_TRUE(first->Push({0, 1}));
    w.Run(0.4f, dt);
    EXPECT_FALSE(b->isActivated);
    EXPECT_EQ(b->Switches(), (Calls{"begin:off", "end:on"}));
}

TEST_F(BlockTriggerTest, AnotherBlockTakingTheCellEndsTheActivationAndStartsANewOne) {
    ASSERT_TRUE(first->Push({1, 0}));
    w.Run(0.4f, dt);
    ASSERT_TRUE(b->isActivated);
    // Between two tests the first block leaves and the second lands in the cell.
    ASSERT_TRUE(first->Lift());
    ASSERT_TRUE(second->Lift());
    // No frame runs between the lifts and this drop, so the trigger finds the cell filled both
    // before and after. It must compare the block with its remembered activator, not just ask
    // whether the cell is taken, to give the "end:on" and "begin:off" below.
    second->DropTo({2, 0});
    w.Frames(2, dt);
    EXPECT_TRUE(b->isActivated);
    EXPECT_EQ(trigger->GetActivator(), second->gameObject());
    EXPECT_EQ(b->Switches(), (Calls{"begin:off", "end:on", "begin:off"}));
}

TEST_F(BlockTriggerTest, ATriggerRidingOnACarriedBlockStandsStill) {
    // A player trigger riding on the first block (as a teleporter has): while the block is carried its
    // trigger keeps its state, and only once the block is down does it see that nobody is there.
    auto* own = first->gameObject()->AddComponent<RecordingBehaviour>();
    auto* ownTrigger = first->gameObject()->AddComponent<ActivateBehaviorOnEnter>();
    // Sets up by hand the state of a trigger with a player on it. Nobody is there, so a trigger
    // that went on testing while carried would switch off within the frames below.
    own->isActivated = true;
    ownTrigger->wasTargetIn = true;
    ASSERT_TRUE(first->Lift());
    w.Frames(3, dt);
    EXPECT_TRUE(own->isActivated);
    EXPECT_TRUE(ownTrigger->wasTargetIn);
    first->DropTo({0, 2});
    w.Frames(2, dt);
    EXPECT_FALSE(own->isActivated);
    // One record only: the flag set by hand made none, and the switch-off comes after the drop.
    EXPECT_EQ(own->Switches(), (Calls{"end:on"}));
}

TEST_F(BlockTriggerTest, ATriggerWithoutABehaviourIsReportedAndDoesNothing) {
    // The block has no block behaviour of its own, so the trigger finds nothing to switch.
    first->gameObject()->AddComponent<ActivateBehaviorOnEnter>();
    w.Frames(2, dt);
    EXPECT_TRUE(w.world().LogContains("ActivateBehaviorOnEnter on 'Block 0,0': no block behaviour"));
}

}  // namespace
}  // namespace pel::test
