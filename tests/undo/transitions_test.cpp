// The undo wipe and the level-begin camera move.
#include <gtest/gtest.h>

#include "core/application.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/tween/scene_tweens.h"
#include "environment/fx_test_world.h"
#include "progress/settings.h"
#include "undo/camera_transition.h"
#include "undo/undo_transition.h"

namespace pel {
namespace {

bool AnyShown(const UndoTransition& t) {
    for (auto& r : t.spriteRenderers)
        if (r && r->enabled()) return true;
    return false;
}

class UndoWipe : public ::testing::Test {
protected:
    void SetUp() override {
        Application::screenWidth = 1280;
        Application::screenHeight = 720;
        GameObject* rig = fx.Object("Camera Rig");
        GameObject* camObj = fx.Object("Main Camera", {3, 0.5f, -10}, rig);
        camObj->SetTag("MainCamera");
        cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 9;  // 16 units either side at 16:9
        GameObject* w = fx.Object("Undo Wipe", {0, 0.5f, -9}, rig);
        for (int i = 0; i < 3; ++i) fx.Object("Row", {0, float(i), 0}, w)->AddComponent<SpriteRenderer>();
        wipe = w->AddComponent<UndoTransition>();
        wipe->tweenTime = 0.35f;
        fx.Step();
    }
    float X() const { return wipe->gameObject()->position().x; }
    test::FxWorld fx;
    Camera* cam = nullptr;
    UndoTransition* wipe = nullptr;
};

// Hidden until an undo; a sweep starts at the view's right edge and ends, hidden again, at its left.
TEST_F(UndoWipe, SweepsFromTheRightEdgeToTheLeftAndHides) {
    ASSERT_EQ(wipe->spriteRenderers.size(), 3u);
    EXPECT_FALSE(AnyShown(*wipe));
    wipe->Begin();
    EXPECT_TRUE(AnyShown(*wipe));
    EXPECT_FLOAT_EQ(X(), 3 + 16) << "the right edge of a view centred on x 3";
    fx.Step(10);
    EXPECT_LT(X(), 19);
    EXPECT_GT(X(), -13);
    EXPECT_TRUE(AnyShown(*wipe));
    fx.StepSeconds(0.35);
    fx.Step();
    EXPECT_FLOAT_EQ(X(), 3 - 16);
    EXPECT_FALSE(AnyShown(*wipe));
}

// A second undo in the middle of a sweep starts it again from the right edge, and the wipe stays until
// that last sweep completes.
TEST_F(UndoWipe, ASecondUndoRestartsTheSweep) {
    wipe->Begin();
    fx.Step(12);
    const float midway = X();
    wipe->Begin();
    EXPECT_FLOAT_EQ(X(), 19);
    EXPECT_GT(X(), midway);
    fx.Step(12);  // past the end of the first sweep
    EXPECT_TRUE(AnyShown(*wipe));
    fx.StepSeconds(0.35);
    fx.Step();
    EXPECT_FALSE(AnyShown(*wipe));
    EXPECT_FLOAT_EQ(X(), -13);
}

class LevelCameraMove : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

// Begin-time: with the transitions setting on the object drops from the start height to the end height;
// off, it is at the end height at once. End-time: it moves only at the level's end, and only with the
// setting on.
TEST_P(LevelCameraMove, FollowsTheSettingAndTheMoment) {
    const auto [fxOn, atEnd] = GetParam();
    test::FxWorld fx;
    Settings::SetInt(settings_keys::TransitionFXEnabled.key, fxOn ? 1 : 0);
    GameObject* rig = fx.Inactive("Camera Rig", {2, 0, 0});
    auto* t = rig->AddComponent<CameraTransition>();
    t->tweenTime = 0.8f;
    t->startHeight = 25;
    t->endHeight = 1;
    t->levelEndTransition = atEnd;
    rig->SetActive(true);
    fx.Step();
    EXPECT_EQ(t->isTransitionFXEnabled, atEnd ? true : fxOn) << "the setting is read at the begin-time move";
    const float y0 = rig->position().y;
    if (atEnd) {
        EXPECT_FLOAT_EQ(y0, 0) << "an end-time move leaves the level start alone";
    } else if (fxOn) {
        EXPECT_GT(y0, 10) << "on its way down from 25";
    } else {
        EXPECT_FLOAT_EQ(y0, 1) << "straight to the end height";
    }
    fx.StepSeconds(0.9);
    EXPECT_FLOAT_EQ(rig->position().y, atEnd ? 0 : 1);
    EXPECT_FLOAT_EQ(rig->position().x, 2);

    t->End();
    EXPECT_EQ(t->isTransitionFXEnabled, fxOn);
    fx.Step();
    const bool moves = atEnd && fxOn;
    EXPECT_EQ(rig->position().y > 10, moves);
    fx.StepSeconds(0.9);
    EXPECT_FLOAT_EQ(rig->position().y, moves ? 1 : atEnd ? 0 : 1);

    // SetToFinalPosition waits while a move runs and otherwise puts the object at the end height.
    rig->SetPosition({2, 7, 0});
    t->SetToFinalPosition();
    EXPECT_FLOAT_EQ(rig->position().y, 1);
}

INSTANTIATE_TEST_SUITE_P(SettingAndMoment, LevelCameraMove,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& p) {
                             return std::string(std::get<0>(p.param) ? "FxOn" : "FxOff") +
                                    (std::get<1>(p.param) ? "AtEnd" : "AtBegin");
                         });

}  // namespace
}  // namespace pel
