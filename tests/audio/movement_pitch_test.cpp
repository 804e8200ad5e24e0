/*
 * Checks that the pitch of a playing hum becomes 1 plus the sensitivity times the speed of a
 * target block. The fixture puts the sound and the component that steers it on one object, with
 * two blocks standing apart from it. Each test starts the hum, sets a target and steps the world
 * once with nothing moving, so that later pitches come from a known start. MoveBlock then shifts
 * the block and runs one frame, which makes the speed the shift times 60.
 */
#include <gtest/gtest.h>

#include "audio/movement_pitch_sensitivity.h"
#include "core/audio/mixer.h"
#include "core/scene2d/sound_source.h"
#include "support/test_world.h"

namespace pel {
namespace {

// A looping hum whose pitch follows a block moved by the test.
class MovementPitchTest : public testing::Test {
protected:
    void SetUp() override {
        world.WriteAsset("sounds/hum.sfx.json", R"({ "wave": "sine", "freq": 110, "duration": 1 })");
        world.engine().CreateEmptyScene("pitch-test");
        GameObject* o = world.engine().CreateObject("Carry");
        hum = o->AddComponent<SoundSource>();
        hum->clip = {"sounds/hum"};
        hum->loop = true;
        hum->SetClip(hum->clip.Load());
        pitch = o->AddComponent<MovementPitchSensitivty>();
        pitch->sound = hum;
        pitch->sensitivity = 0.03f;
        block = world.engine().CreateObject("Block");
        block->SetPosition({4, 2, 0});
        other = world.engine().CreateObject("Other");
        other->SetPosition({-30, 8, 0});
    }
    void TearDown() override { hum->Stop(); }
    // One frame of 1/60 s in which the block moves by d.
    void MoveBlock(Vec3 d) {
        block->SetPosition(block->position() + d);
        world.Step(1, 1.f / 60);
    }
    test::TestWorld world;
    SoundSource* hum = nullptr;
    MovementPitchSensitivty* pitch = nullptr;
    GameObject* block = nullptr;
    GameObject* other = nullptr;
};

TEST_F(MovementPitchTest, ThePitchRisesWithTheBlocksSpeed) {
    hum->Play();
    pitch->SetTarget(block);
    world.Step();
    EXPECT_FLOAT_EQ(hum->pitch, 1) << "a block at rest hums at its own pitch";
    MoveBlock({0.1f, 0, 0});  // 6 units a second
    EXPECT_NEAR(hum->pitch, 1 + 0.03f * 6, 1e-3);
    // Speed has no sign: moving down by 0.05 still raises the pitch, to 1.09.
    MoveBlock({0, -0.05f, 0});  // 3 units a second
    EXPECT_NEAR(hum->pitch, 1 + 0.03f * 3, 1e-3);
}

TEST_F(MovementPitchTest, NothingIsMeasuredWhileTheHumIsSilentOrNothingIsCarried) {
    hum->Play();
    pitch->SetTarget(block);
    world.Step();
    hum->Pause();
    MoveBlock({1, 0, 0});
    EXPECT_FLOAT_EQ(hum->pitch, 1) << "a paused hum is left alone";
    hum->UnPause();
    // The block does not move in this frame, yet the unit it covered during the pause now counts
    // as one frame's travel: 1 / (1/60) = 60 units a second, so a pitch of 2.8.
    MoveBlock({0, 0, 0});
    EXPECT_NEAR(hum->pitch, 1 + 0.03f * 60, 1e-3) << "the position kept from before the pause is measured from";
    pitch->SetTarget(nullptr);
    MoveBlock({0.5f, 0, 0});
    EXPECT_NEAR(hum->pitch, 1 + 0.03f * 60, 1e-3) << "without a target nothing changes";
}

TEST_F(MovementPitchTest, ANewBlockStartsFromWhereItStands) {
    hum->Play();
    pitch->SetTarget(other);
    world.Step();
    // Measured over a 60th of a second, this distance would give a pitch above 60.
    pitch->SetTarget(block);  // 35 units from the last one
    world.Step();
    EXPECT_FLOAT_EQ(hum->pitch, 1) << "the jump between two blocks is not heard as speed";
}

}  // namespace
}  // namespace pel
