// The segmented energy line: how many segments it shows, where they go, the cap on their number and
// their reuse.
#include <gtest/gtest.h>

#include <cmath>

#include "core/scene2d/sprite_renderer.h"
#include "environment/fx_test_world.h"
#include "environment/line_segments.h"

namespace pel {
namespace {

class LineSegmentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made inactive so that the prototype, the end emitter and the segment length are in place
        // when the component is created. The line sits unrotated at the origin, which lets the
        // tests compare local segment positions with world coordinates.
        GameObject* line = fx.Inactive("Line", {0, 0, -0.05f});
        GameObject* proto = fx.Object("Segment", {0, 0, -0.05f}, line);
        proto->AddComponent<SpriteRenderer>()->sprite = {"beam-segment"};
        end = fx.Object("End", {0, 0, -1}, line);
        target = fx.Object("Target", {10, 0, 0});
        ls = line->AddComponent<LineSegments>();
        ls->segmentLength = 1;
        ls->relativePosPow = 1;
        // The prototype is itself the first segment and not a hidden master: without a target the
        // list already holds one entry, and at the cap the line's children are just the segments
        // and the end emitter.
        ls->segmentPrototype = proto;
        ls->particles = end;
        line->SetActive(true);
    }
    int Children() const { return int(ls->gameObject()->children().size()); }

    test::FxWorld fx;
    LineSegments* ls = nullptr;
    GameObject* end = nullptr;
    GameObject* target = nullptr;
};

TEST_F(LineSegmentsTest, AStraightLineReachesTowardsItsTargetAndHidesWhatWouldPassIt) {
    ls->target = target;
    fx.Step();
    // Segments 1.. stand at x = 1, 2, ...; the one that would start within 1.25 of the target is not shown.
    ASSERT_EQ(ls->activeSegmentCount(), 9);
    // Nine are shown, 0 to 8. Segment 8 starts 2 units before the target at 10; segment 9 would
    // start only 1 unit before it, under the 1.25 limit.
    for (int k = 1; k < 9; ++k) {
        Vec3 p = ls->segments[size_t(k)]->transform().localPosition();
        EXPECT_NEAR(p.x, float(k), 1e-4) << "segment " << k;
        EXPECT_NEAR(p.y, 0, 1e-4) << "segment " << k;
        EXPECT_NEAR(ls->segments[size_t(k)]->transform().localRotationZ(), -90, 1e-3) << "up axis along +x";
    }
    EXPECT_NEAR(ls->segments[0]->transform().localRotationZ(), -90, 1e-3) << "the first segment points at the target";
    // Only x and y come from the target. Taking its z as well would pull the emitter from -1 to 0
    // and change what it is drawn in front of.
    EXPECT_EQ(end->position(), Vec3(10, 0, -1)) << "the end emitter sits on the target, at its own depth";
}

TEST_F(LineSegmentsTest, ATargetWithinOneAndAQuarterSegmentsShowsOnlyTheFirstSegment) {
    ls->target = target;
    fx.Step();
    // The count made for the 10 unit line; the shorter lines below must get by without adding to
    // it.
    int made = int(ls->segments.size());
    // At a distance of 2, segment 1 would start 1 unit from the target, which is less than 1.25,
    // so only the first remains.
    target->SetPosition({0, 2, 0});
    fx.Step();
    EXPECT_EQ(ls->activeSegmentCount(), 1);
    EXPECT_TRUE(ls->segments[0]->activeSelf());
    EXPECT_NEAR(ls->segments[0]->transform().localRotationZ(), 0, 1e-3) << "straight up";
    EXPECT_EQ(int(ls->segments.size()), made) << "hidden segments are kept for reuse";

    target->SetPosition({-6, 0, 0});
    fx.Step();
    // Segments 0 to 4 are shown: number 4 leaves 2 units to the target at -6, and number 5 would
    // leave just 1.
    EXPECT_EQ(ls->activeSegmentCount(), 5);
    EXPECT_EQ(int(ls->segments.size()), made) << "a shorter line reuses segments instead of making new ones";
    EXPECT_NEAR(ls->segments[3]->transform().localPosition().x, -3, 1e-4);
}

TEST_F(LineSegmentsTest, NoLineHasMoreThanThirtyFiveSegments) {
    // With segments one unit long this distance would need nearly 200 of them, far above the cap,
    // so both the list and the active count must stop at kMaxSegments.
    target->SetPosition({200, 0, 0});
    ls->target = target;
    fx.Step(2);
    EXPECT_EQ(int(ls->segments.size()), LineSegments::kMaxSegments);
    EXPECT_EQ(ls->activeSegmentCount(), LineSegments::kMaxSegments);
    EXPECT_EQ(Children(), LineSegments::kMaxSegments + 1) << "the segments and the end emitter";
}

TEST_F(LineSegmentsTest, WithoutATargetTheEndStaysAtTheStart) {
    // The line is moved off the origin so that an emitter sent to the world origin for lack of a
    // target would be noticed.
    ls->gameObject()->SetPosition({3, 4, -0.05f});
    fx.Step();
    EXPECT_EQ(end->position(), Vec3(3, 4, -1));
    EXPECT_EQ(int(ls->segments.size()), 1) << "nothing is made without a target";
}

TEST_F(LineSegmentsTest, NoiseAndSagBendTheLineButItStillEndsAtTheTarget) {
    ls->noiseMaxAmount = 40;
    ls->noiseSpeed = 2;
    ls->noisePow = 1;
    ls->noiseSegmentTimeOffset = 0.3f;
    ls->sine1Amp = 10;
    ls->sine1Speed = 3;
    ls->sagAmount = 0.2f;
    ls->relativePosPow = 2;
    ls->joltTime = 0.5f;
    ls->joltStrength = 2;
    ls->seed = 37;
    ls->target = target;
    fx.Step(10);
    // Start and target both lie on y = 0, so without bending these heights would be zero. One
    // segment beyond 0.05 is enough; segment 0 is left out because it stands at the start of the
    // line.
    bool bent = false;
    for (int k = 1; k < ls->activeSegmentCount(); ++k)
        if (std::fabs(ls->segments[size_t(k)]->transform().localPosition().y) > 0.05f) bent = true;
    EXPECT_TRUE(bent) << "noise and sag move segments off the straight line";
    // The pull towards the target grows to full strength at the expected count, so the chain closes in.
    int last = ls->activeSegmentCount() - 1;
    // The tip need not touch the target, since segments too close to it are hidden: on the
    // straight line the last one already stands 2 units short. The bound of 3.3 leaves some room
    // for the bend.
    Vec3 tip = ls->segments[size_t(last)]->transform().localPosition();
    EXPECT_LT((Vec2(tip.x, tip.y) - Vec2(10, 0)).Length(), 3.3f);
}

}  // namespace
}  // namespace pel
