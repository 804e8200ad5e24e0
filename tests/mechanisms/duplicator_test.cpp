// The duplicator: a block put on the pad is copied onto every blank, one after the other; taking it off
// turns every copy back into its blank, wherever the copy was left.
#include <gtest/gtest.h>

#include "blocks/duplicator_behaviour.h"
#include "blocks/piston_behaviour.h"
#include "blocks/teleporter_behaviour.h"
#include "core/engine.h"
#include "environment/line_segments.h"
#include "grid/block_map_element_handler.h"
#include "mechanisms/teleport_world.h"

namespace pel::test {
namespace {

using State = DuplicatorBehaviour::State;

// Shorthand for a world's duplicator. It keeps a reference to the world and a raw pointer into it,
// so it must be declared after the world and not outlive it.
struct Dup {
    MechWorld& w;
    DuplicatorBehaviour* d = nullptr;
    explicit Dup(MechWorld& world) : w(world), d(world.Get<DuplicatorBehaviour>("Duplicator")) {}
    GameObject* Blank(int i) const { return d->blanks[size_t(i)].get(); }
    // Gives null for a clone not made yet, so a test may ask at any time. Clones share the index
    // of the blank they replace.
    GameObject* Clone(int i) const { return size_t(i) < d->clones.size() ? d->clones[size_t(i)].get() : nullptr; }
    // The block that owns the movable element in a cell.
    GameObject* BlockIn(Vec2i cell) const {
        // Asks the map and not the objects' positions, which tells a clone from the hidden blank
        // that sits in the same cell.
        MovableBlock* b = w.map->GetMovableBlocksAt(cell);
        return b ? b->gameObject() : nullptr;
    }
};

// Blanks at x -8, -4 and 0; the robot at 4; the pad at 8 with a block on it from the start.
std::vector<std::string> ThreeBlanks() {
    // Cells are two units wide: column c lies at x = 2c - 10, and the row above the floor is y =
    // 2. The pad in column 9 is therefore at x 8.
    return {
        "#............#",
        "#............#",
        "#o.o.o.R.D...#",
        "##############",
    };
}
// The cell is in world units, so (8, 2) is the pad of ThreeBlanks. The direction matters because
// clones and blanks are later expected to have taken it over.
MechWorldOptions WithPrototypeAt(Vec2i cell, const std::string& dir = "Left") {
    MechWorldOptions o;
    o.extra = MechWorld::PlainBlock("Proto", cell, dir);
    return o;
}

TEST(Duplicator, ReplacesEachBlankInTurnThenSettles) {
    MechWorld w(ThreeBlanks(), WithPrototypeAt({8, 2}));
    Dup dup(w);
    ASSERT_TRUE(dup.d);
    ASSERT_EQ(dup.d->blanks.size(), 3u);
    // Building the world runs no frame, so the lines to the blanks cannot exist yet. The count of
    // frames below relies on this too.
    ASSERT_EQ(dup.d->beamFX.size(), 0u) << "the lines come before the first frame";

    std::vector<int> cloneFrames;
    int doneFrame = -1;
    for (int f = 0; f < 120 && doneFrame < 0; ++f) {
        // Comparing the size around a single frame dates each clone. Two clones in one frame would
        // give one entry, and the check for three entries would fail.
        const size_t before = dup.d->clones.size();
        w.Frame();
        if (dup.d->clones.size() > before) cloneFrames.push_back(f);
        if (dup.d->state == State::CLONES_DONE) doneFrame = f;
    }
    ASSERT_EQ(cloneFrames.size(), 3u);
    EXPECT_EQ(cloneFrames[1] - cloneFrames[0], 2);
    EXPECT_EQ(cloneFrames[2] - cloneFrames[1], 2);
    // One frame after the last clone, then conversionCoolDownTime (0.4 s) before the clones count as done.
    EXPECT_NEAR(doneFrame - cloneFrames[2], 1 + 24, 1);

    for (int i = 0; i < 3; ++i) {
        GameObject* blank = dup.Blank(i);
        GameObject* clone = dup.Clone(i);
        ASSERT_TRUE(clone);
        EXPECT_FALSE(blank->activeSelf());
        // The hidden blank keeps its position, so its cell still says where the clone has to
        // stand.
        const Vec2i cell = MechWorld::Cell(blank);
        EXPECT_EQ(MechWorld::Cell(clone), cell);
        EXPECT_EQ(dup.BlockIn(cell), clone) << "the clone holds the blank's cell";
        auto* b = clone->GetComponent<MovableBlock>();
        EXPECT_EQ(b->blockType, MovableBlock::BlockType::Blank) << "undo records clones as blanks";
        EXPECT_EQ(b->dir, Dir::Left) << "clones face the prototype's way";
        EXPECT_EQ(blank->GetComponent<MovableBlock>()->dir, Dir::Left);
        ASSERT_TRUE(dup.d->beamFX[size_t(i)]);
        // Each line follows whatever currently stands for its blank: the clone now, the blank
        // again after the revert.
        EXPECT_EQ(dup.d->beamFX[size_t(i)]->target.get(), clone);
    }
    EXPECT_EQ(dup.d->prototype->name(), "Proto");
    EXPECT_TRUE(dup.d->outline && dup.d->outline->activeSelf());
    // Clones carry the prototype's name, so a lookup by name alone does not tell them apart while
    // they exist.
    EXPECT_EQ(w.FieldOf("Duplicator", "DuplicatorBehaviour", "clones"), Json::array({"Proto", "Proto", "Proto"}));
    EXPECT_EQ(w.FieldOf("Duplicator", "DuplicatorBehaviour", "state"), Json("CLONES_DONE"));
}

TEST(Duplicator, TakingThePrototypeOffTurnsEveryCloneBack) {
    MechWorld w(ThreeBlanks(), WithPrototypeAt({8, 2}));
    Dup dup(w);
    ASSERT_TRUE(w.RunUntil([&] { return dup.d->state == State::CLONES_DONE; }, 120));
    // Drops the sounds of the cloning, so the count below covers the revert only: one teleportEnd
    // for all three clones, not one for each.
    w.ClearSounds();

    // Coming from x 4, the robot stops in the cell at x 6, facing right, with the pad at x 8 in
    // front of it.
    ASSERT_TRUE(w.WalkTo(5.8f));
    w.Frames(3);
    w.PressUse();
    w.Frames(3);
    ASSERT_TRUE(w.carry->carriedBlock) << "the robot lifted the prototype";
    EXPECT_EQ(dup.d->state, State::BLANKS);
    EXPECT_TRUE(dup.d->clones.empty());
    EXPECT_FALSE(dup.d->outline->activeSelf());
    EXPECT_EQ(w.CountSound("teleportEnd"), 1);
    for (int i = 0; i < 3; ++i) {
        GameObject* blank = dup.Blank(i);
        EXPECT_TRUE(blank->activeSelf());
        EXPECT_EQ(dup.BlockIn(MechWorld::Cell(blank)), blank);
        EXPECT_EQ(dup.d->beamFX[size_t(i)]->target.get(), blank);
    }
    EXPECT_EQ(w.engine().FindByName("Proto"), w.carry->carriedBlock.get()) << "only the prototype is left";
}

TEST(Duplicator, AMovedCloneTurnsBackInItsNewCell) {
    MechWorld w(
        {
            "#............#",
            "#............#",
            "#..o.R.D.....#",
            "##############",
        },
        WithPrototypeAt({4, 2}));
    Dup dup(w);
    ASSERT_TRUE(w.RunUntil([&] { return dup.d->state == State::CLONES_DONE; }, 120));
    GameObject* clone = dup.Clone(0);
    ASSERT_EQ(MechWorld::Cell(clone), Vec2i(-4, 2));

    // Carry the clone one cell further left.
    ASSERT_TRUE(w.WalkTo(-1.6f));
    w.Frames(3);
    w.PressUse();
    w.Frames(3);
    ASSERT_EQ(w.carry->carriedBlock.get(), clone);
    // At x -3.6 the robot stands in the clone's old cell, -4, still facing left, so the block is
    // put down in the next cell, -6.
    ASSERT_TRUE(w.WalkTo(-3.6f));
    w.Frames(3);
    w.PressUse();
    w.Frames(40);
    ASSERT_FALSE(w.carry->carriedBlock);
    ASSERT_EQ(MechWorld::Cell(clone), Vec2i(-6, 2));

    // Then take the prototype off the pad.
    ASSERT_TRUE(w.WalkTo(2.2f));
    w.Frames(3);
    w.PressUse();
    w.Frames(3);
    ASSERT_EQ(w.carry->carriedBlock.get(), w.Find("Proto"));
    GameObject* blank = dup.Blank(0);
    EXPECT_TRUE(blank->activeSelf());
    EXPECT_EQ(MechWorld::Cell(blank), Vec2i(-6, 2));
    // The target position must move along with the object, and the map entry as well. The two
    // checks after this one show that the old cell is free and the new one is held by the blank.
    EXPECT_EQ(blank->GetComponent<MovableBlock>()->targetPos, Vec3(-6, 2, 0));
    EXPECT_EQ(dup.BlockIn({-6, 2}), blank);
    EXPECT_EQ(dup.BlockIn({-4, 2}), nullptr);
}

// A blank at x -4, the robot at 0, the pad at 4 and the prototype at `proto`.
std::vector<std::string> OneBlank() {
    return {
        "#............#",
        "#............#",
        "#..o.R.D.....#",
        "##############",
    };
}

// Faces left at x -2 and lifts what is at -4.
void LiftFromTheLeft(MechWorld& w) {
    // A failed ASSERT in a helper leaves only the helper, not the test. That is why the callers
    // check carriedBlock themselves afterwards.
    ASSERT_TRUE(w.WalkTo(-1.6f));
    w.Frames(3);
    w.PressUse();
    w.Frames(3);
}

// The clone in the robot's hands when the prototype leaves the pad turns back into its blank in the hands,
// and puts down like any block.
TEST(Duplicator, ACarriedCloneTurnsBackInTheHands) {
    MechWorld w(OneBlank(), WithPrototypeAt({4, 2}));
    Dup dup(w);
    ASSERT_TRUE(w.RunUntil([&] { return dup.d->state == State::CLONES_DONE; }, 120));
    GameObject* clone = dup.Clone(0);
    LiftFromTheLeft(w);
    ASSERT_EQ(w.carry->carriedBlock.get(), clone);

    // The robot's hands are full, so the prototype is pushed one cell right, from x 4 to 6, which
    // takes it off the pad without the robot.
    ASSERT_TRUE(w.Find("Proto")->GetComponent<MovableBlock>()->Push({1, 0})) << "the prototype is pushed off";
    ASSERT_TRUE(w.RunUntil([&] { return dup.d->state == State::BLANKS; }, 120));
    GameObject* blank = dup.Blank(0);
    EXPECT_EQ(w.carry->carriedBlock.get(), blank) << "the blank is in the hands instead";
    EXPECT_TRUE(blank->activeSelf());
    EXPECT_TRUE(blank->GetComponent<MovableBlock>()->isCarried);
    EXPECT_TRUE(dup.d->clones.empty());

    // The robot has not moved since it lifted the clone, so the blank goes back into cell -4.
    w.PressUse();
    w.Frames(40);
    EXPECT_FALSE(w.carry->carriedBlock);
    EXPECT_FALSE(blank->GetComponent<MovableBlock>()->isCarried);
    EXPECT_EQ(dup.BlockIn({-4, 2}), blank) << "put down, the blank holds its cell";
}

// A blank in the robot's hands when a block arrives on the pad stays a visible blank in the hands; it is
// copied once it is put down.
TEST(Duplicator, ACarriedBlankIsCopiedOnceItIsPutDown) {
    MechWorld w(OneBlank(), WithPrototypeAt({6, 2}));
    Dup dup(w);
    LiftFromTheLeft(w);
    GameObject* blank = dup.Blank(0);
    ASSERT_EQ(w.carry->carriedBlock.get(), blank);

    // The prototype starts one cell right of the pad, at x 6, and this push brings it to x 4 while
    // the blank is still held.
    ASSERT_TRUE(w.Find("Proto")->GetComponent<MovableBlock>()->Push({-1, 0})) << "the prototype is pushed on";
    w.Run(1);
    EXPECT_EQ(dup.d->state, State::CLONING) << "the copy waits for the blank in hand";
    EXPECT_TRUE(blank->activeSelf()) << "the blank in hand stays shown";
    EXPECT_EQ(w.carry->carriedBlock.get(), blank);
    EXPECT_EQ(dup.Clone(0), nullptr);

    w.PressUse();
    ASSERT_TRUE(w.RunUntil([&] { return dup.d->state == State::CLONES_DONE; }, 120));
    GameObject* clone = dup.Clone(0);
    ASSERT_TRUE(clone);
    EXPECT_FALSE(blank->activeSelf());
    EXPECT_EQ(MechWorld::Cell(clone), Vec2i(-4, 2));
    EXPECT_EQ(dup.BlockIn({-4, 2}), clone) << "the cell is the clone's, not a hidden blank's";
}

// The pad's trigger still names a blank on the frame it is lifted off the pad: that blank is not taken
// for a prototype, and nothing is cloned.
TEST(Duplicator, ABlankLiftedOffThePadIsNoPrototype) {
    // The prototype starts at (10, 6), far from the pad at (4, 2), so the blank is the block that
    // reaches the pad.
    MechWorld w(OneBlank(), WithPrototypeAt({10, 6}));
    Dup dup(w);
    LiftFromTheLeft(w);
    GameObject* blank = dup.Blank(0);
    ASSERT_EQ(w.carry->carriedBlock.get(), blank);
    ASSERT_TRUE(w.WalkTo(2.2f));
    w.Frames(3);
    w.PressUse();  // onto the pad
    w.Frames(30);
    ASSERT_FALSE(w.carry->carriedBlock);
    ASSERT_EQ(MechWorld::Cell(blank), Vec2i(4, 2));
    // The robot still stands in front of the pad, so the same key now lifts the blank it has just
    // put down.
    w.PressUse();  // and off it again
    w.Frames(30);
    ASSERT_EQ(w.carry->carriedBlock.get(), blank);
    EXPECT_EQ(dup.d->state, State::BLANKS);
    EXPECT_TRUE(dup.d->clones.empty());
    EXPECT_TRUE(blank->activeSelf());
}

TEST(Duplicator, TheRobotInABlankHoldsTheCloningBack) {
    // The capital O places the robot inside the blank at x -4, so it is in the way before any
    // cloning can begin.
    MechWorld w(
        {
            "#............#",
            "#............#",
            "#..O...D.....#",
            "##############",
        },
        WithPrototypeAt({4, 2}));
    Dup dup(w);
    w.Run(1);
    // The pad's switch and the cloning state are separate: the block on the pad activates it, yet
    // the state does not leave BLANKS until the robot is out.
    EXPECT_TRUE(dup.d->isActivated);
    EXPECT_EQ(dup.d->state, State::BLANKS) << "nothing happens while the robot stands in a blank";
    EXPECT_TRUE(dup.d->clones.empty());

    ASSERT_TRUE(w.WalkTo(-1.5f));
    ASSERT_TRUE(w.RunUntil([&] { return dup.d->clones.size() == 1; }, 30));
    EXPECT_EQ(MechWorld::Cell(dup.Clone(0)), Vec2i(-4, 2));
    // The blank's cell reaches from x -5 to -3, so feet to the right of -3 are outside the clone.
    EXPECT_GT(w.Feet().x, -3.f) << "the robot was not walled in";
}

TEST(Duplicator, TheRobotSteppingIntoABlankMidwayHoldsBackThatBlankOnly) {
    MechWorld w(ThreeBlanks(), WithPrototypeAt({8, 2}));
    Dup dup(w);
    ASSERT_TRUE(w.RunUntil([&] { return dup.d->state == State::CLONING; }, 30));
    const Vec3 third = dup.Blank(2)->position();
    // Clones come two frames apart, too quickly to walk there. The feet go one unit below the
    // blank's centre, onto the floor of its cell.
    w.teleport->TeleportTo({third.x, third.y - 1}, false, true);
    w.Run(1);
    // The first two blanks are done and the third is held back. The state stays CLONING, which
    // lets the sequence go on once the robot has left.
    EXPECT_EQ(dup.d->clones.size(), 2u);
    EXPECT_EQ(dup.d->state, State::CLONING);
    ASSERT_TRUE(w.WalkTo(third.x + 2.5f));
    ASSERT_TRUE(w.RunUntil([&] { return dup.d->clones.size() == 3; }, 30));
    EXPECT_TRUE(w.RunUntil([&] { return dup.d->state == State::CLONES_DONE; }, 60));
}

TEST(Duplicator, ASwitchOffWhileCloningWaitsForTheSequenceThenRevertsNextFrame) {
    MechWorld w(ThreeBlanks(), WithPrototypeAt({8, 2}));
    Dup dup(w);
    ASSERT_TRUE(w.RunUntil([&] { return dup.d->state == State::CLONING; }, 30));
    // Off the pad by hand, as a push would do it.
    auto* proto = w.Get<MovableBlock>("Proto");
    ASSERT_TRUE(proto->Push({1, 0}));
    // The switch goes off within a few frames, but a sequence under way is not cut short: all
    // three clones still appear, although the prototype has left the pad.
    ASSERT_TRUE(w.RunUntil([&] { return !dup.d->isActivated; }, 10));
    EXPECT_EQ(dup.d->state, State::CLONING);
    ASSERT_TRUE(w.RunUntil([&] { return dup.d->state == State::CLONES_DONE; }, 120));
    EXPECT_EQ(dup.d->clones.size(), 3u);
    // CLONES_DONE is where the switch is acted on again, so with the pad empty a single further
    // frame brings the blanks back.
    w.Frame();
    EXPECT_EQ(dup.d->state, State::BLANKS);
    EXPECT_TRUE(dup.d->clones.empty());
}

TEST(Duplicator, ABlankOnThePadIsNeverCloned) {
    MechWorld w(
        {
            "#............#",
            "#R.o...D.....#",
            "##############",
        });
    Dup dup(w);
    // Before the first frame: the blank is put on the pad.
    GameObject* blank = dup.Blank(0);
    const Vec3 pad = w.Find("Duplicator")->position();
    blank->SetPosition(pad);
    auto* b = blank->GetComponent<MovableBlock>();
    // Both positions have to match the new place, or the block's own movement could carry it off
    // the pad again.
    b->currentPos = b->targetPos = pad;
    w.Run(1);
    // Any block switches the pad on, a blank included. What keeps the clones away is that a blank
    // does not count as a prototype.
    EXPECT_TRUE(dup.d->isActivated);
    EXPECT_EQ(dup.d->state, State::BLANKS);
    EXPECT_TRUE(dup.d->clones.empty());
}

// Each count gets a world of its own. Two copies must target each other; with three there is no
// clear partner, and each must target itself.
TEST(Duplicator, ACopiedTeleporterPairsUpOnlyWhenThereAreTwoCopies) {
    for (const int blanks : {2, 3}) {
        SCOPED_TRACE(blanks);
        const std::vector<std::string> two = {"#............#", "#............#", "#R.o...o.D...#", "##############"};
        const std::vector<std::string> three = {"#............#", "#............#", "#R.o.o.o.D...#", "##############"};
        MechWorldOptions o;
        o.extra = "instance templates/blocks/teleporter as Proto\n  at (8, 2)\n";
        MechWorld w(blanks == 2 ? two : three, o);
        Dup dup(w);
        ASSERT_TRUE(w.RunUntil([&] { return dup.d->state == State::CLONES_DONE; }, 120));
        std::vector<TeleporterBehaviour*> t;
        for (int i = 0; i < blanks; ++i) t.push_back(dup.Clone(i)->GetComponent<TeleporterBehaviour>());
        if (blanks == 2) {
            EXPECT_EQ(t[0]->target.get(), t[1]);
            EXPECT_EQ(t[1]->target.get(), t[0]);
            // A working pair: into the first copy, out of the second.
            ASSERT_TRUE(w.WalkTo(t[0]->position().x - 0.7f));
            ASSERT_TRUE(w.RunUntil([&] { return w.teleport->isTeleporting; }, 60));
            ASSERT_TRUE(w.RunUntil([&] { return !w.teleport->isTeleporting; }, 120));
            EXPECT_FLOAT_EQ(w.Feet().x, t[1]->position().x);
        } else {
            // A teleporter without a partner has itself as target, not null.
            for (auto* c : t) EXPECT_EQ(c->target.get(), c);
        }
    }
}

TEST(Duplicator, ACopiedPistonIsSwitchedOnTheFrameAfterItAppearsAndExtends) {
    // The prototype piston on the pad is off; its copies face right into free cells.
    MechWorldOptions o;
    o.extra = "instance templates/blocks/piston as Proto\n  at (8, 2)\n  component MovableBlock\n    dir = Right\n";
    MechWorld w({"#............#", "#............#", "#R.o...o.D...#", "##############"}, o);
    Dup dup(w);
    ASSERT_FALSE(w.Get<PistonBehaviour>("Proto")->isActivated);
    // The wait ends on the very frame the first clone appears, which the next two checks need: off
    // on this frame, on after exactly one more.
    ASSERT_TRUE(w.RunUntil([&] { return !dup.d->clones.empty() && dup.Clone(0); }, 120));
    auto* piston = dup.Clone(0)->GetComponent<PistonBehaviour>();
    ASSERT_NE(piston, nullptr);
    EXPECT_FALSE(piston->isActivated) << "off on the frame it appears, like its prototype";
    w.Frame();
    EXPECT_TRUE(piston->isActivated) << "switched on one frame later";
    // Two units are one cell, so for the copy at x -4 the extender belongs at x -2.
    const Vec2i front = Utils::SnapToGridInt(piston->block->targetPos) + Vec2i(2, 0);
    ASSERT_TRUE(w.RunUntil([&] { return piston->isExtended; }, 30));
    ASSERT_TRUE(piston->GetExtenderElement());
    EXPECT_EQ(w.map->GetMapElementPos(piston->GetExtenderElement()), front);
    EXPECT_FALSE(w.Get<PistonBehaviour>("Proto")->isActivated) << "the prototype stays off";
}

TEST(Duplicator, DestroyBlanksTakesTheBlanksAndTheLines) {
    MechWorld w(ThreeBlanks());
    Dup dup(w);
    // The lines are made on the first frame, so there is nothing to destroy before the world has
    // run.
    w.Frames(2);
    ASSERT_EQ(dup.d->beamFX.size(), 3u);
    // DestroyBlanks empties beamFX, so the line objects are noted beforehand. They are looked at
    // again before another frame runs.
    std::vector<GameObject*> lines;
    for (auto& fx : dup.d->beamFX) lines.push_back(fx->gameObject());
    dup.d->DestroyBlanks();
    EXPECT_TRUE(dup.d->beamFX.empty());
    for (auto* l : lines) EXPECT_FALSE(l->activeSelf());
    // The list may keep its entries: what counts is that each reference in it now reads as empty.
    for (auto& blank : dup.d->blanks) EXPECT_FALSE(blank) << "every blank is gone";
}

}  // namespace
}  // namespace pel::test
