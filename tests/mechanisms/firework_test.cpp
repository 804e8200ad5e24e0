// Fireworks: a rocket per switch-on, flying the way the block faces, speeding up, bouncing off solid
// cells and bursting on its third contact or on a block; decorative rockets burst at a height.
#include <cmath>

#include <gtest/gtest.h>

#include "blocks/firework_behaviour.h"
#include "blocks/firework_projectile.h"
#include "blocks/firework_spawner.h"
#include "core/engine.h"
#include "core/scene2d/particle_emitter.h"
#include "mechanisms/teleport_world.h"

namespace pel::test {
namespace {

// Launches rockets from firework blocks and from a timed spawner, then follows them through
// flight, contacts and burst. Rockets and bursts come from pools of inactive objects, so the tests
// measure what is in use by counting the active ones. A switch-on is made by Deactivate followed
// by Activate, after a couple of frames that let the block fill its pools. A burst disables the
// rocket's component at once, but its object stays active until the trail has faded, so an active
// object is not necessarily a rocket in flight.
int ActiveCount(const std::vector<Ref<GameObject>>& pool) {
    int n = 0;
    for (auto& o : pool)
        if (o && o->activeSelf()) ++n;
    return n;
}

// Requires the component to be enabled as well as the object active, which leaves out a rocket
// that has burst and is only fading. It returns the first match in pool order, so it names a
// particular rocket only while one is up. The spawner test passes a FireworkSpawner, which
// therefore has to stay derived from FireworkBehaviour.
FireworkProjectile* FirstFlying(FireworkBehaviour* f) {
    for (auto& o : f->projectiles)
        if (o && o->activeSelf())
            if (auto* p = o->GetComponent<FireworkProjectile>(); p && p->enabled()) return p;
    return nullptr;
}

// A firework facing right, the wall two cells in front of it.
const std::vector<std::string> kNearWall = {
    "#...........#",
    "#...........#",
    "#...........#",
    "#R.......F..#",
    "#############",
};

TEST(Firework, ARocketBouncesOffTwiceWithFortyPercentOfItsSpeedAndBurstsOnTheThirdContact) {
    MechWorld w(kNearWall);
    auto* f = w.Get<FireworkBehaviour>("Firework");
    ASSERT_TRUE(f);
    w.Frames(2);
    ASSERT_EQ(f->projectiles.size(), size_t(FireworkBehaviour::kRocketCount));
    ASSERT_EQ(f->explosions.size(), size_t(FireworkBehaviour::kExplosionCount));
    EXPECT_EQ(ActiveCount(f->projectiles) + ActiveCount(f->explosions), 0);

    f->Deactivate();
    f->Activate();  // a launch, as a drop does it
    FireworkProjectile* rocket = FirstFlying(f);
    ASSERT_TRUE(rocket);
    const Vec3 block = f->block->targetPos;
    EXPECT_EQ(rocket->position(), Vec3(block.x + 1.2f, block.y, -2));
    EXPECT_NEAR(rocket->velocity.Length(), 2.f, 1e-4f) << "the launch scatters the direction, not the speed";
    EXPECT_GT(rocket->velocity.x, 0.f);
    w.Frame();
    EXPECT_EQ(w.CountSound("fireworkLaunch"), 1);

    int bounces = 0;
    // The limit of 600 frames makes a rocket that never bursts fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 600 && rocket->enabled(); ++i) {
        const Vec3 before = rocket->velocity;
        const int contacts = rocket->collisions;
        w.Frame();
        // The third contact disables the rocket in the same frame and is skipped here, so bounces
        // stops at 2 while collisions goes on to maxCollisions.
        if (rocket->collisions == contacts || !rocket->enabled()) continue;
        ++bounces;
        // The rocket speeds up by the whole acceleration value each frame, before the contact is
        // handled. The speed read before the frame is therefore one step short of the speed it
        // hits with.
        const float incoming = before.Length() + FireworkProjectile::acceleration;
        EXPECT_NEAR(rocket->velocity.Length(), 0.4f * incoming, 1e-3f) << "bounce " << bounces;
        if (bounces == 1) {
            EXPECT_LT(rocket->velocity.x, 0.f) << "the first contact is the wall in front";
        }
    }
    EXPECT_EQ(bounces, 2);
    EXPECT_FALSE(rocket->enabled()) << "the third contact bursts it";
    EXPECT_EQ(rocket->collisions, FireworkProjectile::maxCollisions);
    EXPECT_TRUE(rocket->gameObject()->activeSelf()) << "its trail fades before it goes back to the pool";
    ASSERT_EQ(ActiveCount(f->explosions), 1);
    for (auto& e : f->explosions)
        if (e->activeSelf()) {
            EXPECT_EQ(e->position(), rocket->position());
            // The burst takes over the rocket's own colour, so the two must be compared before the
            // pooled rocket is launched again.
            EXPECT_EQ(e->GetComponent<ParticleEmitter>()->startColor, rocket->color);
        }
    EXPECT_EQ(w.CountSound("fireworkExplode"), 1);
    // Trail and burst both switch themselves off.
    w.Run(2);
    EXPECT_EQ(ActiveCount(f->projectiles) + ActiveCount(f->explosions), 0);
}

TEST(Firework, ARocketThatHitsABlockPushesItOneCellAndBurstsAtOnce) {
    MechWorld w({
        "#...........#",
        "#...........#",
        "#R...F.B....#",
        "#############",
    });
    auto* f = w.Get<FireworkBehaviour>("Firework");
    MovableBlock* box = w.Get<MovableBlock>("Block 4,2");
    ASSERT_TRUE(f && box);
    w.Frames(2);
    f->Deactivate();
    f->Activate();
    FireworkProjectile* rocket = FirstFlying(f);
    ASSERT_TRUE(rocket);
    ASSERT_TRUE(w.RunUntil([&] { return !rocket->enabled(); }, 300));
    // A block ends the flight on the first contact, whatever number of bounces is left.
    EXPECT_EQ(rocket->collisions, 1);
    // A cell is two units wide, so one push takes the box from x 4 to x 6.
    EXPECT_EQ(box->targetPos, Vec3(6, 2, 0));
    EXPECT_EQ(ActiveCount(f->explosions), 1);
}

TEST(Firework, WithEveryRocketUpAnotherSwitchOnLaunchesNothing) {
    MechWorld w(kNearWall);
    auto* f = w.Get<FireworkBehaviour>("Firework");
    w.Frames(2);
    for (int i = 0; i < FireworkBehaviour::kRocketCount; ++i) {
        f->Deactivate();
        f->Activate();
        // One frame per launch keeps the loop short, so the first rocket is still out when the
        // last one goes up and the pool is really empty afterwards.
        w.Frame();
    }
    EXPECT_EQ(ActiveCount(f->projectiles), FireworkBehaviour::kRocketCount);
    EXPECT_EQ(w.CountSound("fireworkLaunch"), FireworkBehaviour::kRocketCount);
    f->Deactivate();
    f->Activate();
    w.Frame();
    EXPECT_EQ(w.CountSound("fireworkLaunch"), FireworkBehaviour::kRocketCount) << "no rocket, no sound";
}

TEST(Firework, PuttingTheFireworkDownLaunchesARocketAndLiftingItDoesNot) {
    MechWorld w({
        "#...........#",
        "#...........#",
        "#...RF......#",
        "#############",
    });
    auto* f = w.Get<FireworkBehaviour>("Firework");
    w.Frames(3);
    w.PressUse();
    w.Frames(5);
    ASSERT_EQ(w.carry->carriedBlock.get(), f->gameObject());
    // Lifting also changes the block's state, so this guards against a launch on the way up; only
    // the drop that follows may count.
    EXPECT_EQ(ActiveCount(f->projectiles), 0);
    w.PressUse();
    w.Frames(3);
    ASSERT_FALSE(w.carry->carriedBlock);
    EXPECT_EQ(ActiveCount(f->projectiles), 1);
    EXPECT_EQ(w.CountSound("fireworkLaunch"), 1);
}

TEST(Firework, SwitchingTheBehaviourOffPutsAwayEveryRocketAndBurst) {
    MechWorld w(kNearWall);
    auto* f = w.Get<FireworkBehaviour>("Firework");
    w.Frames(2);
    f->Deactivate();
    f->Activate();
    w.Frames(2);
    // Calling ExplodeAt directly gives an active burst while the rocket is still flying, so both
    // pools have something to put away.
    f->ExplodeAt({0, 0, 0}, Color(1, 0, 0));
    ASSERT_EQ(ActiveCount(f->projectiles), 1);
    ASSERT_EQ(ActiveCount(f->explosions), 1);
    f->SetEnabled(false);
    // No frame runs in between: the objects must be inactive as soon as SetEnabled returns.
    EXPECT_EQ(ActiveCount(f->projectiles) + ActiveCount(f->explosions), 0);
}

// Equal minimum and maximum fix the burst height at exactly 5, so a test can rely on it although
// the height is otherwise picked from a range.
constexpr const char* kSkyRocket = R"(object "Sky Rocket"
  component FireworkProjectile
    heightTriggerMin = 5
    heightTriggerMax = 5
  component ParticleEmitter
    emissionRate = 20
    stopAction = Disable
)";

TEST(Firework, ARocketWithAHeightTriggerFliesThroughBlocksAndBurstsAtThatHeight) {
    MechWorldOptions o;
    o.assets = {{"fx/sky-rocket.template", kSkyRocket}};
    o.extra = "instance templates/blocks/firework as Sky\n  at (0, -2)\n  component MovableBlock\n    dir = Up\n"
              "  component FireworkBehaviour\n    rocketTemplate = template:fx/sky-rocket\n" +
              MechWorld::PlainBlock("Lid", {0, 0});
    MechWorld w(
        {
            "#...........#",
            "#...........#",
            "#...........#",
            "#...........#",
            "#R..........#",
            "#############",
        },
        o);
    auto* f = w.Get<FireworkBehaviour>("Sky");
    ASSERT_TRUE(f);
    w.Frames(2);
    f->Deactivate();
    f->Activate();
    FireworkProjectile* rocket = FirstFlying(f);
    ASSERT_TRUE(rocket);
    EXPECT_FLOAT_EQ(rocket->heightTrigger, 5.f);
    float highest = -100;
    for (int i = 0; i < 300 && rocket->enabled(); ++i) {
        w.Frame();
        // Read after the frame, so the position of the burst itself is included. The checks below
        // then show that the rocket stopped between 3 and 5 and never went past its trigger.
        highest = std::max(highest, rocket->position().y);
    }
    EXPECT_FALSE(rocket->enabled());
    EXPECT_LE(highest, 5.f);
    EXPECT_GT(highest, 3.f);
    // The Lid at (0, 0) stands straight above the firework at (0, -2). No contact and an unmoved
    // Lid together show that the rocket went through it.
    EXPECT_EQ(rocket->collisions, 0);
    EXPECT_EQ(w.Get<MovableBlock>("Lid")->targetPos, Vec3(0, 0, 0)) << "not pushed";
    EXPECT_EQ(ActiveCount(f->explosions), 1);
}

TEST(Firework, TheSpawnerLaunchesQuietRocketsUpNearTheRobotAtItsIntervals) {
    MechWorldOptions o;
    o.assets = {{"fx/sky-rocket.template", kSkyRocket}};
    o.extra = R"(object Spawner
  at (0, -4, 1)
  component FireworkSpawner
    rocketTemplate = template:fx/sky-rocket
    explosionTemplate = template:templates/effects/explosion
    colors = [#ff0000]
    explodeHeightMin = 1
    explodeHeightMax = 4
    spawnTimeMin = 0.5
    spawnTimeMax = 0.5
)";
    MechWorld w({"#R..........#", "#############"}, o);
    auto* s = w.Get<FireworkSpawner>("Spawner");
    ASSERT_TRUE(s);
    w.Frame();
    const float first = s->nextSpawnTime;
    EXPECT_NEAR(first, float(Time::time()) + 0.5f, 1e-3f);  // from the first frame
    ASSERT_TRUE(w.RunUntil([&] { return FirstFlying(s) != nullptr; }, 60));
    FireworkProjectile* rocket = FirstFlying(s);
    // A launch happens on a frame, not at the exact time, so it may come up to one frame late; a
    // tolerance of one and a half frames allows for that.
    EXPECT_NEAR(float(Time::time()), first, 1.5f / 60);
    // The template's minimum of 5 is replaced by 4 while its maximum stays 5, which is why the
    // chosen height lies between 4 and 5.
    EXPECT_EQ(rocket->heightTriggerMin, 4.f) << "the spawner sets the lowest burst height";
    EXPECT_GE(rocket->heightTrigger, 4.f);
    EXPECT_LE(rocket->heightTrigger, 5.f);
    // The 8 is a range, not rounding slack: the rocket may start up to 8 units to either side of
    // the robot.
    EXPECT_NEAR(rocket->position().x, w.Feet().x, 8.f + 1e-3f);
    EXPECT_FLOAT_EQ(rocket->position().z, 1.f);
    EXPECT_GT(rocket->velocity.y, 0.f);
    EXPECT_EQ(rocket->color, Color(1, 0, 0, 1));
    w.Frame();
    EXPECT_EQ(w.CountSound("fireworkLaunchQuiet"), 1);
    EXPECT_NEAR(s->nextSpawnTime, first + 0.5f, 1.5f / 60);
}

TEST(Firework, ScatterKeepsTheLengthAndMovesTheDirectionWithinItsAmount) {
    MechWorld w({"#R.#", "####"});
    struct Case {
        Vec3 v;
        float amount;
    };
    const Case cases[] = {{{3, 0, 0}, 0.3f}, {{0, -5, 0}, 0.4f}, {{1, 1, 0}, 0.f}, {{0, 0, 0}, 0.4f},
                          {{0.000001f, 0, 0}, 0.4f}};
    for (const Case& c : cases) {
        for (int i = 0; i < 20; ++i) {
            const Vec3 s = FireworkProjectile::Scatter(c.v, c.amount);
            const float len = c.v.Length();
            // Too short a vector has no usable direction and comes back as exactly zero. The last
            // case, of length 0.000001, takes this path as well as the true zero.
            if (len < 0.00001f) {
                EXPECT_EQ(s, Vec3());
                continue;
            }
            EXPECT_NEAR(s.Length(), len, 1e-4f * len);
            // The offsets apply to the unit direction before it is normalised again.
            const Vec3 u = c.v / len;
            const Vec3 su = s / len;
            // For unit vectors this is the sine of the angle between them. An offset of (-0.3,
            // 0.3) on (1, 0), for example, gives 0.3 / 0.76, about 0.39, which is under the bound
            // of 0.45 for amount 0.3.
            const float cross = std::fabs(u.x * su.y - u.y * su.x);
            EXPECT_LE(cross, c.amount * 1.5f + 1e-5f);
            if (c.amount == 0) {
                // A sine of zero would also fit a reversed direction, so the dot product has to
                // confirm that it still points the same way.
                EXPECT_NEAR(su.x * u.x + su.y * u.y, 1.f, 1e-5f);
            }
        }
    }
}

}  // namespace
}  // namespace pel::test
