// The sine bob: its three parts around the rest pose, the phase in turns, and the return to rest.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "environment/bob.h"
#include "environment/fx_test_world.h"

namespace pel {
namespace {

class BobTest : public ::testing::Test {
protected:
    // Returns the bob on a still inactive object, so a test can set its fields before activating
    // it. The local pose set here, position (1, 2, -0.5), rotation 10 and scale 2, is the rest
    // pose the tests compare with.
    Bob* Make() {
        GameObject* parent = fx.Object("Parent", {10, 10, 0});
        GameObject* o = fx.Inactive("Bobbing", {}, parent);
        o->transform().SetLocalPosition({1, 2, -0.5f});
        o->transform().SetLocalRotationZ(10);
        o->transform().SetLocalScale({2, 2, 2});
        return o->AddComponent<Bob>();
    }
    test::FxWorld fx;
};

TEST_F(BobTest, DisablingPutsTheObjectBackExactlyAtItsRestPose) {
    Bob* b = Make();
    b->posAmp = 0.5f;
    b->posFreq = 3;
    b->posFreqRandom = 1;
    b->rotAmp = 15;
    b->rotFreq = 2;
    b->scaleAmp = 0.3f;
    b->scaleFreq = 5;
    b->phase = 0.1f;
    b->randomPhase = true;
    b->gameObject()->SetActive(true);
    Transform& xf = b->transform();
    fx.Step(17);
    // Without proof that all three parts have moved, the return to rest below would pass even for
    // a bob that does nothing.
    ASSERT_NE(xf.localPosition(), Vec3(1, 2, -0.5f)) << "the bob moves the object";
    ASSERT_NE(xf.localRotationZ(), 10.f);
    ASSERT_NE(xf.localScale().x, 2.f);
    EXPECT_EQ(xf.localPosition().x, 1.f) << "the position bobs vertically only";
    EXPECT_EQ(xf.localPosition().z, -0.5f);

    b->SetEnabled(false);
    EXPECT_EQ(xf.localPosition(), Vec3(1, 2, -0.5f));
    EXPECT_EQ(xf.localRotationZ(), 10.f);
    EXPECT_EQ(xf.localScale(), Vec3(2, 2, 2));
    // The random part of the frequency stays within plus or minus posFreqRandom, here 1.
    EXPECT_GE(b->posFreqR, -1.f);
    EXPECT_LE(b->posFreqR, 1.f);
}

TEST_F(BobTest, ThePhaseIsAuthoredInTurnsAndPartsWithoutAmplitudeAreLeftAlone) {
    Bob* b = Make();
    b->posAmp = 0.5f;
    b->posFreq = 4;
    b->phase = 0.25f;  // a quarter turn: the first frame starts at the top of the bob
    b->gameObject()->SetActive(true);
    fx.Step();
    // The field itself is converted from turns to radians: 0.25 becomes pi / 2.
    EXPECT_NEAR(b->phase, std::numbers::pi_v<float> / 2, 1e-6);
    // Rest height 2 plus amplitude 0.5 times the sine of pi / 2, which is 1.
    EXPECT_NEAR(b->transform().localPosition().y, 2.5f, 1e-5);

    // Differs from the rest rotation of 10, so a bob that wrote the rest pose back each frame
    // would be noticed.
    b->transform().SetLocalRotationZ(33);
    b->transform().SetLocalScale({3, 1, 1});
    fx.Step(3);
    EXPECT_EQ(b->transform().localRotationZ(), 33.f) << "no rotation amplitude: rotation untouched";
    EXPECT_EQ(b->transform().localScale(), Vec3(3, 1, 1)) << "no scale amplitude: scale untouched";
}

// No frame runs between activation and disabling, so putting the object back must not write a pose
// that was never bobbed.
TEST_F(BobTest, DisabledBeforeItsFirstFrameItLeavesTheObjectAsItWas) {
    Bob* b = Make();
    b->posAmp = 1;
    b->gameObject()->SetActive(true);
    b->SetEnabled(false);
    EXPECT_EQ(b->transform().localPosition(), Vec3(1, 2, -0.5f));
    EXPECT_EQ(b->transform().localScale(), Vec3(2, 2, 2));
}

}  // namespace
}  // namespace pel
