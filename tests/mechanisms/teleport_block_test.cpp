// Teleporter pairs: the robot walking into one is flown to the other, never straight back; carrying
// either block of a pair changes or cancels the trip.
#include <cmath>

#include <gtest/gtest.h>

#include "blocks/activate_behavior_on_enter.h"
#include "blocks/swell_teleporter_behaviour.h"
#include "blocks/teleporter_behaviour.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/scene2d/sprite_renderer.h"
#include "environment/move_and_animate.h"
#include "environment/sprite_animator.h"
#include "mechanisms/teleport_world.h"

namespace pel::test {
namespace {

// The robot on the left of a room with a teleporter pair on its floor, a before b.
const std::vector<std::string> kPairRoom = {
    "#............#",
    "#............#",
    "#R...a...b...#",
    "##############",
};

// Waits for the flight that is under way (or about to start) to end with the robot standing.
bool Arrive(MechWorld& w, int maxFrames = 240) {
    bool flew = w.RunUntil([&] { return w.teleport->isTeleporting; }, maxFrames);
    bool landed = w.RunUntil([&] { return !w.teleport->isTeleporting && w.movement->isGrounded; }, maxFrames);
    w.Frames(2);
    return flew && landed;
}

TEST(TeleporterPair, SendsTheRobotToThePartnerWhoDoesNotSendItBack) {
    MechWorld w(kPairRoom);
    auto* a = w.Get<TeleporterBehaviour>("Teleporter a");
    auto* b = w.Get<TeleporterBehaviour>("Teleporter b");
    ASSERT_TRUE(a && b && w.teleport);
    w.Frames(3);
    const float aX = a->position().x, bX = b->position().x;

    ASSERT_TRUE(w.WalkTo(aX - 0.7f));
    ASSERT_TRUE(Arrive(w));
    EXPECT_FLOAT_EQ(w.Feet().x, bX);
    EXPECT_NEAR(w.Feet().y, 1.f, 0.06f);  // on the floor of b's cell
    EXPECT_EQ(w.CountSound("teleportBegin"), 1);
    EXPECT_EQ(w.CountSound("teleportEnd"), 1);

    // Standing still in the partner: no trip back.
    w.Run(2);
    EXPECT_FLOAT_EQ(w.Feet().x, bX);
    EXPECT_FALSE(w.teleport->isTeleporting);
    EXPECT_EQ(w.CountSound("teleportBegin"), 1);
    // Both doors animate while the robot stands in either teleporter.
    EXPECT_TRUE(a->isBusy);
    EXPECT_TRUE(b->isBusy);
    EXPECT_TRUE(b->animator && b->animator->isPlaying);

    // Out, and the pair rests with the idle look...
    ASSERT_TRUE(w.WalkTo(bX + 2.6f));
    w.Frames(3);
    EXPECT_FALSE(a->isBusy);
    EXPECT_FALSE(b->isBusy);
    ASSERT_TRUE(b->animator);
    EXPECT_FALSE(b->animator->isPlaying);
    EXPECT_EQ(b->gameObject()->FindChild("Sprite")->GetComponent<SpriteRenderer>()->sprite.name, "blocks/teleporter/off");

    // ...and back in: the trip back.
    ASSERT_TRUE(w.WalkTo(bX + 0.3f));
    ASSERT_TRUE(Arrive(w));
    EXPECT_FLOAT_EQ(w.Feet().x, aX);
    EXPECT_EQ(w.CountSound("teleportBegin"), 2);
    // Each use turns its block half a turn further, always the same way.
    EXPECT_FLOAT_EQ(a->rot, 180.f);
    EXPECT_FLOAT_EQ(b->rot, 180.f);
    EXPECT_NEAR(a->transform().localRotationZ(), 180.f, 1e-3f);
}

TEST(TeleporterPair, AChainOfPairsCarriesTheRobotOnwardWithoutBouncing) {
    MechWorld w({
        "#.............#",
        "#.............#",
        "#R..a..bc..d..#",
        "###############",
    });
    const float bX = w.Find("Teleporter b")->position().x, dX = w.Find("Teleporter d")->position().x;
    w.Frames(3);
    // Walking right all the way: a sends to b, b's arrival is swallowed, the robot walks on into c,
    // which sends it to d, whose arrival is swallowed too.
    w.Hold(1);
    int trips = 0;
    bool wasFlying = false;
    float lowestArrivalX = 1e9f;
    for (int i = 0; i < 60 * 6 && w.Feet().x < dX + 1.5f; ++i) {
        w.Frame();
        if (w.teleport->isTeleporting && !wasFlying) ++trips;
        if (!w.teleport->isTeleporting && wasFlying) lowestArrivalX = std::min(lowestArrivalX, w.Feet().x);
        wasFlying = w.teleport->isTeleporting;
    }
    w.Hold(0);
    EXPECT_EQ(trips, 2);
    EXPECT_FLOAT_EQ(lowestArrivalX, bX);  // the first arrival, in b; never back in a
    EXPECT_GE(w.Feet().x, dX + 1.5f);     // walked on out of d
    EXPECT_EQ(w.CountSound("teleportBegin"), 2);
}

TEST(TeleporterPair, CarryingThePartnerCancelsTheTripAndPuttingItDownMovesTheDestination) {
    MechWorld w({
        "#............#",
        "#............#",
        "#..a.Rb......#",
        "##############",
    });
    auto* a = w.Get<TeleporterBehaviour>("Teleporter a");
    auto* b = w.Get<TeleporterBehaviour>("Teleporter b");
    ASSERT_TRUE(a && b);
    w.Frames(3);

    w.PressUse();  // lift b, in front of the robot
    w.Frames(3);
    ASSERT_EQ(w.carry->carriedBlock.get(), b->gameObject());
    EXPECT_TRUE(a->isBusy) << "a pair with a carried block shows busy";

    // Into a while b is carried: nothing happens.
    const float aX = a->position().x;
    ASSERT_TRUE(w.WalkTo(aX + 0.5f));
    w.Run(1.5f);
    EXPECT_FALSE(w.teleport->isTeleporting);
    EXPECT_EQ(w.CountSound("teleportBegin"), 0);
    EXPECT_NEAR(w.Feet().x, aX + 0.5f, 0.3f);
    EXPECT_FALSE(b->isActivated);

    // Put b down three cells right of where it was, then go back into a.
    ASSERT_TRUE(w.WalkTo(aX + 10.2f));
    EXPECT_FALSE(a->isActivated) << "leaving switched a off again";
    w.Frames(4);
    w.PressUse();
    w.Frames(30);
    ASSERT_FALSE(w.carry->carriedBlock);
    ASSERT_EQ(MechWorld::Cell(b->gameObject()), Vec2i(int(aX) + 12, 2));

    ASSERT_TRUE(w.WalkTo(aX + 0.6f));
    ASSERT_TRUE(Arrive(w));
    EXPECT_FLOAT_EQ(w.Feet().x, aX + 12);
}

TEST(TeleporterPair, SendsToThePartnersCellCentreWhereverThePartnerIsDrawn) {
    MechWorld w(kPairRoom);
    auto* a = w.Get<TeleporterBehaviour>("Teleporter a");
    auto* b = w.Get<TeleporterBehaviour>("Teleporter b");
    w.Frames(3);
    // The partner drawn off its centre (as while it glides or floats).
    b->block->SetEnabled(false);
    const Vec3 centre = b->position();
    b->gameObject()->SetPosition(centre + Vec3(0.7f, 0.6f, 0));
    a->teleportee = w.teleport;
    a->Teleport();
    EXPECT_TRUE(w.teleport->isTeleporting);
    EXPECT_TRUE(b->onEnter->skipNextActivation) << "the partner swallows the arrival";
    ASSERT_TRUE(w.RunUntil([&] { return !w.teleport->isTeleporting; }, 240));
    EXPECT_FLOAT_EQ(w.Feet().x, centre.x);
    EXPECT_NEAR(w.Feet().y, centre.y - 1 + 0.05f, 0.02f);  // the cell's centre minus 1, and 0.05 above it
}

TEST(TeleporterPair, ASecondUseRestartsTheSpinHalfATurnOnAndSendsOnce) {
    MechWorld w(kPairRoom);
    auto* a = w.Get<TeleporterBehaviour>("Teleporter a");
    w.Frames(3);
    a->onEnter->activator = w.player;
    a->OnBeginActivate();
    w.Frames(5);  // part of the way into the first spin
    const float midSpin = a->transform().localRotationZ();
    EXPECT_GT(midSpin, 0.f);
    EXPECT_LT(midSpin, 90.f);
    a->OnBeginActivate();
    EXPECT_FLOAT_EQ(a->rot, 360.f);
    w.Run(1.5f);
    EXPECT_NEAR(a->transform().localRotationZ(), 360.f, 1e-3f);
    EXPECT_EQ(w.CountSound("teleportBegin"), 1) << "the first spin's send step died with it";
}

TEST(TeleporterPair, PairingProblemsNameTheTeleporters) {
    MechWorld w({
        "#............#",
        "#R...a...b...#",
        "##############",
    });
    auto* a = w.Get<TeleporterBehaviour>("Teleporter a");
    auto* b = w.Get<TeleporterBehaviour>("Teleporter b");
    EXPECT_EQ(a->PairingProblem(), "");
    struct Case {
        TeleporterBehaviour* aTarget;
        TeleporterBehaviour* bTarget;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, a, "Teleporter missing target: Teleporter a"},
        {a, b, "Teleporter targets itself: Teleporter a"},
        {b, nullptr, "Teleporters don't have matching targets: Teleporter a, Teleporter b"},
    };
    for (const Case& c : cases) {
        a->target = c.aTarget;
        b->target = c.bTarget;
        EXPECT_EQ(a->PairingProblem(), c.expected);
    }
    // A teleporter without a partner sends nobody, says so once and carries on.
    a->target = nullptr;
    a->teleportee = w.teleport;
    a->Teleport();
    a->Teleport();
    EXPECT_FALSE(w.teleport->isTeleporting);
    int warnings = 0;
    for (auto& m : Log::History())
        if (m.text == "Teleporter missing target: Teleporter a") ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST(TeleporterPair, TheDumpShowsThePartners) {
    MechWorld w({
        "#R...a...b...#",
        "##############",
    });
    EXPECT_EQ(w.FieldOf("Teleporter a", "TeleporterBehaviour", "target"), Json("Teleporter b"));
    EXPECT_EQ(w.FieldOf("Teleporter b", "TeleporterBehaviour", "target"), Json("Teleporter a"));
}

TEST(SwellTeleporter, SendsTheRobotToItsOffsetAndPlaysTheWaterAndTheSlidingSprite) {
    MechWorldOptions o;
    o.extra = R"(object Swell
  at (0, 0)
  tag Activator
  component MovableBlock
    isCarryable = false
  component SwellTeleporterBehaviour
    target = (8, 4)
    spriteMover = @Mover
    swell = @Water
  component ActivateBehaviorOnEnter
    range = 1
object Mover
  at (-4, 0)
  component MoveAndAnimate
    duration = 1
    distance = 3
object Water
)";
    MechWorld w(
        {
            "#............#",
            "#............#",
            "#............#",
            "#R...........#",
            "##############",
        },
        o);
    auto* swell = w.Get<SwellTeleporterBehaviour>("Swell");
    ASSERT_TRUE(swell);
    w.Frames(3);
    ASSERT_TRUE(w.WalkTo(-0.7f));
    ASSERT_TRUE(w.RunUntil([&] { return w.teleport->isTeleporting; }, 10));
    EXPECT_EQ(swell->teleportee.get(), w.teleport);
    ASSERT_TRUE(w.RunUntil([&] { return !w.teleport->isTeleporting; }, 120));
    EXPECT_FLOAT_EQ(w.Feet().x, 8.f);
    EXPECT_NEAR(w.Feet().y, 4.05f, 0.02f);  // the offset from the teleporter, 0.05 above it
    // The sprite slides along its track.
    w.Frames(10);
    EXPECT_GT(w.Find("Mover")->position().x, -4.f);
    // The water here has no swell of its own to play: said so, and nothing else fails.
    EXPECT_TRUE(w.world().LogContains("Swell.Play"));
}

}  // namespace
}  // namespace pel::test
