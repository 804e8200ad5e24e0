// Colour activators: the registry that flips a whole colour, floor panels, receptors, their lines and
// bursts, and the undo reset of a panel.
#include <gtest/gtest.h>

#include "beams_mech_world.h"
#include "blocks/activate_behavior_on_enter.h"
#include "blocks/activator_target_handler.h"
#include "blocks/beam_behaviour.h"
#include "blocks/beamable.h"
#include "blocks/gate_behaviour.h"
#include "blocks/movable_block.h"
#include "blocks/presentation/directional_sprites.h"
#include "blocks/panel_activator_behaviour.h"
#include "blocks/particle_target.h"
#include "blocks/receptor_behaviour.h"
#include "core/engine.h"
#include "core/scene2d/particle_emitter.h"
#include "environment/line_segments.h"
#include "grid/block_map_element_handler.h"

namespace pel {
namespace {

using test::beams::BeamsWorld;
using test::beams::Piece;

// Counts its hooks and checks the activation contract: the flag changes only after the hook.
class CountingBehaviour : public BlockBehaviour {
public:
    // Each counter goes up once per hook call, so an on-and-off pair shows as begins 1 and ends 1
    // even though isActivated is back at false.
    int begins = 0, ends = 0;
    // Sticky result: each hook ands its check into it, so one early or late flag change keeps it
    // false to the end of the test.
    bool contractHeld = true;
    // The hook never sets isActivated itself. It expects to find the flag still false, because the
    // caller raises it only after the hook returns.
    void OnBeginActivate() override {
        ++begins;
        contractHeld = contractHeld && !isActivated;
    }
    // Mirror case: the flag must still be true here and drops only afterwards.
    void OnEndActivate() override {
        ++ends;
        contractHeld = contractHeld && isActivated;
    }
};

// Gives each counter an object of its own, because GetTargets answers with game objects and the
// tests tell targets apart by them.
CountingBehaviour* Counter(BeamsWorld& w, const std::string& name) {
    return w.world.engine().CreateObject(name)->AddComponent<CountingBehaviour>();
}

// Checks that the registry filters by colour without disturbing the order, and that a flip is a
// toggle rather than a set.
TEST(ActivatorTargetsTest, AFlipTogglesEveryTargetOfThatColourInRegistrationOrder) {
    BeamsWorld w;
    CountingBehaviour* a = Counter(w, "A");
    CountingBehaviour* b = Counter(w, "B");
    CountingBehaviour* blue = Counter(w, "Blue");
    w.targets->AddTarget(a, ActivatorType::RED);
    // Blue goes in between the two reds, so the red list has to step over an entry and still come
    // out as A, B.
    w.targets->AddTarget(blue, ActivatorType::BLUE);
    w.targets->AddTarget(b, ActivatorType::RED);
    EXPECT_EQ(w.targets->GetTargets(ActivatorType::RED), (std::vector<GameObject*>{a->gameObject(), b->gameObject()}));
    w.targets->ToggleColor(ActivatorType::RED);
    EXPECT_TRUE(a->isActivated && b->isActivated);
    EXPECT_FALSE(blue->isActivated);
    // The second flip takes the reds from true to false, so A ends with one begin and one end.
    w.targets->ToggleColor(ActivatorType::RED);
    EXPECT_FALSE(a->isActivated || b->isActivated) << "two flips of one colour cancel";
    EXPECT_EQ(a->begins, 1);
    EXPECT_EQ(a->ends, 1);
    EXPECT_TRUE(a->contractHeld && b->contractHeld);
}

// The registry keeps duplicates. With two entries for A, one flip visits it twice: false to true
// through the begin hook, then true to false through the end hook.
TEST(ActivatorTargetsTest, ATargetRegisteredTwiceRunsBothHooksAndEndsWhereItWas) {
    BeamsWorld w;
    CountingBehaviour* a = Counter(w, "A");
    w.targets->AddTarget(a, ActivatorType::RED);
    w.targets->AddTarget(a, ActivatorType::RED);
    EXPECT_EQ(w.targets->GetTargets(ActivatorType::RED).size(), 2u);
    w.targets->ToggleColor(ActivatorType::RED);
    EXPECT_EQ(a->begins, 1);
    EXPECT_EQ(a->ends, 1);
    EXPECT_FALSE(a->isActivated);
    // A single call has to clear both entries; taking out only the first match would leave one
    // behind.
    w.targets->RemoveTarget(a);
    EXPECT_TRUE(w.targets->activatorTargets.empty()) << "removal takes every entry of the behaviour";
}

TEST(ActivatorTargetsTest, ASecondRegistryRemovesItself) {
    BeamsWorld w;
    // Held by Ref and not by raw pointer, because the object is gone by the time AddComponent
    // returns. The Ref then reads as null, where a raw pointer would dangle.
    Ref<GameObject> second(w.world.engine().CreateObject("Second"));
    second->AddComponent<ActivatorTargets>();
    EXPECT_FALSE(second);
    EXPECT_EQ(ActivatorTargets::instance.get(), w.targets);
}

// Follows one handler through its life. Joining the registry waits for a frame, while leaving it
// on disable or destroy takes effect inside the call.
TEST(ActivatorTargetsTest, HandlersRegisterOnTheirFirstFrameAndLeaveWhenDisabled) {
    BeamsWorld w;
    w.LoadLevel({"#g#"}, {{'g', "templates/blocks/gate-blue", "Gate"}}, {-2, 0});
    auto* gate = w.Get<GateBehaviour>("Gate");
    EXPECT_TRUE(w.targets->activatorTargets.empty()) << "nothing is registered before the first frame";
    w.Step(1);
    ASSERT_EQ(w.targets->GetTargets(ActivatorType::BLUE), std::vector<GameObject*>{gate->gameObject()});
    EXPECT_TRUE(w.targets->GetTargets(ActivatorType::RED).empty());
    auto* handler = w.Get<ActivatorTargetHandler>("Gate");
    // No Step follows before the checks, so the entry and isRegistered must both be cleared by
    // SetEnabled itself.
    handler->SetEnabled(false);
    EXPECT_TRUE(w.targets->activatorTargets.empty());
    EXPECT_FALSE(handler->isRegistered);
    handler->SetEnabled(true);
    w.Step(1);
    EXPECT_EQ(w.targets->GetTargets(ActivatorType::BLUE).size(), 1u) << "registered again on the next frame";
    // The gate and handler pointers must not be used after this call; only the registry is looked
    // at.
    Engine::Destroy(gate->gameObject());
    EXPECT_TRUE(w.targets->activatorTargets.empty());
}

// The receptor flips red and is itself a red target, so its own flip would switch it again and
// start another one. The test can finish only if the registry breaks that loop, which it reports
// in the log.
TEST(ActivatorTargetsTest, AColourActivatorThatIsATargetOfItsOwnColourDoesNotFlipForEver) {
    BeamsWorld w;
    // The extra text on the receptor adds a handler of type RED to the template, and this closes
    // the loop.
    w.LoadLevel({"#>.R#"},
                {{'>', "templates/blocks/beam", "Beam", Dir::Right},
                 {'R', "templates/blocks/receptor-red", "Receptor", Dir::Up,
                  "  component ActivatorTargetHandler\n    type = RED\n"}},
                {-6, 0});
    w.Step(6);
    EXPECT_TRUE(w.world.LogContains("flips keep flipping each other"));
}

// The level of most colour tests: two red block panels, a red robot panel, a red gate and spare boxes.
class PanelTest : public ::testing::Test {
protected:
    BeamsWorld w{true};
    // These pointers are borrowed from objects in the world above and stay null until SetUp has
    // loaded the level.
    PanelActivatorBehaviour* first = nullptr;
    PanelActivatorBehaviour* second = nullptr;
    PanelActivatorBehaviour* walk = nullptr;
    GateBehaviour* gate = nullptr;
    void SetUp() override {
        // Applied to First and Second only, so that a dropped box can press them. Walk keeps its
        // template settings and is pressed by the robot.
        const std::string byBlocks =
            "  component ActivateBehaviorOnEnter\n    isActivatedByBlocks = true\n    useRange = false\n";
        // The boxes wait in the second row, away from the panels, so the tests start with nothing
        // pressed.
        w.LoadLevel({"#1.2.W.g#",
                     "#a.b....#"},
                    {{'1', "templates/blocks/panel-red", "First", Dir::Up, byBlocks},
                     {'2', "templates/blocks/panel-red", "Second", Dir::Up, byBlocks},
                     {'W', "templates/blocks/panel-red", "Walk"},
                     {'g', "templates/blocks/gate-red", "Gate"},
                     {'a', "test/basic", "Box A"},
                     {'b', "test/basic", "Box B"}},
                    {-8, 2});
        first = w.Get<PanelActivatorBehaviour>("First");
        second = w.Get<PanelActivatorBehaviour>("Second");
        walk = w.Get<PanelActivatorBehaviour>("Walk");
        gate = w.Get<GateBehaviour>("Gate");
        // Handlers register on their first frame, so without these steps the gate would not yet be
        // a red target and the first flip would miss it.
        w.Step(2);
    }
    // Moves a box onto the cell marked by a map character, then gives the panel two frames to
    // notice it and flip its colour. It must return void for ASSERT_TRUE to compile, and a failed
    // assertion leaves only this helper, not the calling test.
    void Put(const std::string& box, char at) {
        auto* b = w.Get<MovableBlock>(box);
        ASSERT_TRUE(b->Lift());
        b->DropTo(w.CellOf(at));
        w.Step(2);
    }
    // Reads the obstacle type from the grid element and not from the gate's flag, so the tests
    // also see whether the map followed the flip.
    ObstacleType GateObstacle() { return gate->mapHandler->element()->obstacleType; }
    // The active pooled effects of a kind, by where they are.
    std::vector<Vec3> Active(ObjectPool::ObjectType type) {
        std::vector<Vec3> out;
        for (GameObject* o : ActiveObjects(type)) out.push_back(o->position());
        return out;
    }
    // A pool slot may hold a null Ref or a switched-off object, and both are skipped. A live entry
    // needs a PoolObject component, since its type is read without a check.
    std::vector<GameObject*> ActiveObjects(ObjectPool::ObjectType type) {
        std::vector<GameObject*> out;
        for (auto& ref : w.pool->pool)
            if (GameObject* o = ref.get(); o && o->activeSelf() && o->GetComponent<PoolObject>()->type == type)
                out.push_back(o);
        return out;
    }
    // Answers only when exactly one burst is active. With none or several it returns null, so
    // comparing the result with an object also checks the count.
    GameObject* BurstTarget() {
        auto bursts = ActiveObjects(ObjectPool::ObjectType::ParticleTrailBurst);
        return bursts.size() == 1 ? bursts[0]->GetComponent<ParticleTarget>()->target.get() : nullptr;
    }
};

// The gate follows the parity of red flips: none is closed, one is open, two is closed, and
// lifting Box B makes the third, which opens it again.
TEST_F(PanelTest, TwoPanelsOfOneColourCancelOut) {
    ASSERT_FALSE(gate->isActivated);
    ASSERT_EQ(GateObstacle(), ObstacleType::Solid);
    Put("Box A", '1');
    EXPECT_TRUE(first->isActivated);
    EXPECT_TRUE(gate->isActivated) << "the first panel opens the red gate";
    EXPECT_EQ(GateObstacle(), ObstacleType::Blocked);
    Put("Box B", '2');
    EXPECT_TRUE(second->isActivated);
    EXPECT_FALSE(gate->isActivated) << "the second red panel flips it back";
    EXPECT_EQ(GateObstacle(), ObstacleType::Solid);
    // Box A stays on the first panel, so only the second one ends here.
    ASSERT_TRUE(w.Get<MovableBlock>("Box B")->Lift());
    w.Step(2);
    EXPECT_FALSE(second->isActivated);
    EXPECT_TRUE(gate->isActivated) << "leaving a panel flips its colour again";
}

TEST_F(PanelTest, TheRobotOnAPanelShowsLinesAndBurstsToEveryTargetAndBackWhenItLeaves) {
    const Vec2i panelCell = w.CellOf('W');
    const Vec3 gatePos = gate->gameObject()->position();
    w.PlaceRobot(panelCell);
    w.Step(2);
    ASSERT_TRUE(walk->isActivated);
    EXPECT_TRUE(gate->isActivated);
    EXPECT_TRUE(walk->outline->activeSelf());
    EXPECT_TRUE(walk->ps->isPlaying());
    ASSERT_EQ(walk->lineVFX.size(), 1u) << "one line per red target";
    // Kept as a raw pointer because lineVFX is emptied when the robot leaves. The line is only
    // switched off, so it can still be read at the end.
    GameObject* line = walk->lineVFX[0].get();
    EXPECT_EQ(line->GetComponent<LineSegments>()->target.get(), gate->gameObject());
    EXPECT_EQ(line->position(), Vec3(float(panelCell.x), float(panelCell.y), -0.05f));
    EXPECT_EQ(Active(ObjectPool::ObjectType::ParticleTrailBurst),
              std::vector<Vec3>{Vec3(float(panelCell.x), float(panelCell.y), -1.25f)})
        << "the burst flies from the panel";
    EXPECT_EQ(BurstTarget(), gate->gameObject());

    // Switch the spent bursts off, as they do themselves when their particles are gone.
    for (auto& ref : w.pool->pool)
        if (GameObject* o = ref.get(); o && o->GetComponent<PoolObject>()->type == ObjectPool::ObjectType::ParticleTrailBurst)
            o->SetActive(false);
    // With the outward burst switched off, the only active one after this is the burst of the
    // return flip. Otherwise BurstTarget would find two and return null.
    w.RemoveRobot();
    w.Step(2);
    EXPECT_FALSE(walk->isActivated);
    EXPECT_FALSE(gate->isActivated);
    EXPECT_FALSE(walk->outline->activeSelf());
    EXPECT_FALSE(walk->ps->isPlaying());
    EXPECT_TRUE(walk->lineVFX.empty());
    EXPECT_FALSE(line->activeSelf()) << "the line went back to the pool";
    EXPECT_EQ(Active(ObjectPool::ObjectType::ParticleTrailBurst), std::vector<Vec3>{Vec3(gatePos.x, gatePos.y, -1.25f)})
        << "the burst flies back from the target";
    EXPECT_EQ(BurstTarget(), walk->gameObject());
}

// Two ways of ending a panel differ here: walking off flips the colour again, while
// ResetActivation ends the panel and leaves the gate as it is.
TEST_F(PanelTest, AnUndoResetEndsThePanelWithoutFlippingItsColour) {
    w.PlaceRobot(w.CellOf('W'));
    w.Step(2);
    ASSERT_TRUE(walk->isActivated);
    ASSERT_TRUE(gate->isActivated);
    // The checks up to RemoveRobot run without a frame in between, so the flag, outline and
    // particles must all be settled within this call. The lines alone may last until the next
    // frame.
    w.Get<ActivateBehaviorOnEnter>("Walk")->ResetActivation();
    EXPECT_FALSE(walk->isActivated);
    EXPECT_FALSE(walk->skipToggles) << "raised only around the reset";
    EXPECT_TRUE(gate->isActivated) << "the colour is not flipped back";
    EXPECT_FALSE(walk->outline->activeSelf());
    EXPECT_FALSE(walk->ps->isPlaying());
    w.RemoveRobot();  // the undo puts the robot back where it was
    w.Step(1);
    EXPECT_TRUE(walk->lineVFX.empty()) << "the lines go on the next frame";
}

TEST_F(PanelTest, APanelThatSkipsTogglesSaysSoAndFlipsNothing) {
    // Raised by hand and left up, unlike in the reset. The panel itself still activates; only the
    // flip is replaced by a log message.
    walk->skipToggles = true;
    w.PlaceRobot(w.CellOf('W'));
    w.Step(2);
    EXPECT_TRUE(walk->isActivated);
    EXPECT_FALSE(gate->isActivated);
    EXPECT_TRUE(w.world.LogContains("Skipped a panel activator toggle on activation begin."));
}

// A beam into a receptor that opens a red gate; the beam can be taken away by lifting its emitter.
class ReceptorTest : public ::testing::Test {
protected:
    BeamsWorld w{true};
    BeamBehaviour* beam = nullptr;
    ReceptorBehaviour* receptor = nullptr;
    GateBehaviour* gate = nullptr;
    // Takes no step, so each test decides for itself how the receptor gets its first light.
    void SetUp() override {
        w.LoadLevel({"#>..R...g#"},
                    {{'>', "templates/blocks/beam", "Beam", Dir::Right},
                     {'R', "templates/blocks/receptor-red", "Receptor"},
                     {'g', "templates/blocks/gate-red", "Gate"}},
                    {-10, 0});
        beam = w.Get<BeamBehaviour>("Beam");
        receptor = w.Get<ReceptorBehaviour>("Receptor");
        gate = w.Get<GateBehaviour>("Gate");
    }
};

TEST_F(ReceptorTest, ABeamedReceptorFlipsItsColourAndLosingTheBeamFlipsItBack) {
    // The beam needs some frames to light the receptor, so the test polls for up to 60 frames
    // instead of relying on an exact number.
    ASSERT_TRUE(w.StepUntil([&] { return receptor->isActivated; }, 60));
    w.Step(1);
    EXPECT_TRUE(gate->isActivated);
    EXPECT_EQ(receptor->block->dirSprites->GetSprites()[0].name, "blocks/receptor/red/on");
    EXPECT_FALSE(receptor->block->dirSprites->updateSprites) << "its look is frozen while on";
    ASSERT_EQ(receptor->lineVFX.size(), 1u);
    EXPECT_EQ(receptor->lineVFX[0]->GetComponent<LineSegments>()->target.get(), gate->gameObject());

    // Time of the switch-on flip, from which the cool-down is measured below.
    const float onAt = receptor->pToggleTime;
    // Lifting the emitter takes the light away well before the cool-down is over, so the receptor
    // has to stay on for the rest of it. The limit of 60 frames below only works while the
    // cool-down is shorter than about a second.
    ASSERT_TRUE(beam->block->Lift());
    ASSERT_TRUE(w.StepUntil([&] { return !receptor->isActivated; }, 60));
    EXPECT_GT(float(Time::time()), onAt + receptor->toggleCoolDown) << "not before its cool-down";
    EXPECT_FALSE(gate->isActivated);
    EXPECT_EQ(receptor->block->dirSprites->GetSprites()[0].name, "blocks/receptor/red/off");
    EXPECT_TRUE(receptor->block->dirSprites->updateSprites);
    EXPECT_TRUE(receptor->lineVFX.empty());
    // The gate's flag has already changed; its grid element is checked one frame later.
    w.Step(1);
    EXPECT_EQ(gate->mapHandler->element()->obstacleType, ObstacleType::Solid);
}

TEST_F(ReceptorTest, AFlickeringBeamFlipsTheReceptorAtMostOncePerCoolDown) {
    // Drive the receptor's beamable by hand: three frames lit, three dark, for four seconds.
    beam->Deactivate();
    // Both calls come before the loop so that ReceiveBeam is the receptor's only source of light.
    beam->DeactivateBeam();
    auto* beamable = w.Get<Beamable>("Receptor");
    std::vector<float> flips;
    // Starts from the current value, so a time set before the loop is not counted as a flip.
    float last = receptor->pToggleTime;
    for (int frame = 0; frame < 240; ++frame) {
        // Frames 0 to 2 of each six are lit and 3 to 5 dark. That makes 40 rounds in 240 frames,
        // so a receptor without a cool-down could flip about 80 times.
        if (frame % 6 < 3) beamable->ReceiveBeam();
        w.Step(1);
        // A flip shows as a changed toggle time. The assignment inside push_back stores it and
        // moves last along in one go.
        if (receptor->pToggleTime != last) flips.push_back(last = receptor->pToggleTime);
    }
    // Without a lower bound a receptor that never flips would pass, because the loop below would
    // have no gaps to compare.
    ASSERT_GE(flips.size(), 4u);
    for (size_t i = 1; i < flips.size(); ++i)
        EXPECT_GE(flips[i] - flips[i - 1], receptor->toggleCoolDown - 1e-4f) << "flip " << i;
    // The extra one is the first flip, which needs no gap before it. A cool-down of 0.5 s, for
    // example, would allow 8 + 1 = 9 flips.
    EXPECT_LE(flips.size(), size_t(4.f / receptor->toggleCoolDown) + 1);
}

}  // namespace
}  // namespace pel
