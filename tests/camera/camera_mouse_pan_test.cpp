// Dragging the camera with the pointer: one to one, within the scroll range, only in controller mode
// and only with one finger; the follow pauses for the drag.
#include <gtest/gtest.h>

#include "camera/camera_mouse_pan.h"
#include "camera/camera_player_follow.h"
#include "core/application.h"
#include "core/input/input_system.h"
#include "core/scene2d/camera.h"
#include "environment/fx_test_world.h"

namespace pel {
namespace {

// Drives the camera drag through real input events and checks where the camera ends up. Each test
// feeds pointer, button or touch events to the input devices and then runs one frame, so the
// camera and follow components react as they would in play. The fixture puts both components on
// one camera object and sets the static screen size and input mode they run under. Pointer x is in
// pixels and camera x in world units, at 40 pixels to the unit.
class CameraMousePanTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::screenWidth = 1280;
        Application::screenHeight = 720;
        PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;
        // The object stays inactive until its components are added and pan->cam is set, so
        // activation finds them all in place.
        GameObject* o = fx.Inactive("Main Camera", {0, 0, -10});
        cam = o->AddComponent<Camera>();
        cam->orthographicSize = 9;  // 32 units across at 16:9
        follow = o->AddComponent<CameraPlayerFollow>();
        pan = o->AddComponent<CameraMousePan>();
        pan->cam = cam;
        o->SetActive(true);
        Frame();
    }
    // The input mode is static and outlives the fixture, so a test that changes it must not leave
    // it changed for the next.
    void TearDown() override { PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER; }
    // Events must be sent before this call: BeginFrame opens the input frame, then Step runs the
    // world on it.
    void Frame() {
        input.BeginFrame(++frame);
        fx.Step();
    }
    void Press(float x) {
        input.devices().OnMouseMove({x, 300});
        input.devices().OnMouseButton(0, true);
        Frame();
    }
    void MoveTo(float x) {
        input.devices().OnMouseMove({x, 300});
        Frame();
    }
    void Release() {
        input.devices().OnMouseButton(0, false);
        Frame();
    }
    float CamX() const { return cam->position().x; }

    test::FxWorld fx;
    InputSystem input;
    int64_t frame = 0;
    Camera* cam = nullptr;
    CameraPlayerFollow* follow = nullptr;
    CameraMousePan* pan = nullptr;
};

TEST_F(CameraMousePanTest, TheSceneFollowsThePointerOneToOneWhileTheFollowRests) {
    EXPECT_EQ(pan->cameraPlayerFollow.get(), follow);
    Press(640);
    EXPECT_EQ(CamX(), 0.f) << "the press itself does not move";
    MoveTo(740);  // 100 of 1280 pixels of a 32-unit view
    EXPECT_FLOAT_EQ(CamX(), -2.5f) << "the camera moves against the pointer, so the scene moves with it";
    EXPECT_TRUE(CameraMousePan::isScrolling);
    EXPECT_FALSE(follow->enabled());
    // 160 pixels back to the left is 4 units, so the camera goes from -2.5 to 1.5.
    MoveTo(580);
    EXPECT_FLOAT_EQ(CamX(), 1.5f);
    Release();
    EXPECT_FALSE(CameraMousePan::isScrolling);
    EXPECT_TRUE(follow->enabled()) << "the first frame without a drag lets the camera return to the robot";
}

TEST_F(CameraMousePanTest, TheCameraStaysWithinTheScrollRange) {
    Press(1200);
    // The pointer ends 20200 pixels left of the press, worth 505 units, so the exact match below
    // shows a clamp at the range.
    for (float x = 1000; x >= -20000; x -= 2000) MoveTo(x);
    EXPECT_EQ(CamX(), CameraMousePan::scrollRange);
    for (float x = -18000; x <= 40000; x += 2000) MoveTo(x);
    EXPECT_EQ(CamX(), -CameraMousePan::scrollRange);
}

TEST_F(CameraMousePanTest, NoDragInMouseModeOrWithTwoFingers) {
    PlayerInput::inputMode = PlayerInput::InputMode::MOUSE;
    Press(640);
    MoveTo(900);
    EXPECT_EQ(CamX(), 0.f);
    EXPECT_FALSE(CameraMousePan::isScrolling);
    // Lets go of the button so that the second half starts with a fresh press.
    Release();

    PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;
    input.devices().OnTouchDown(0, {600, 300});
    input.devices().OnTouchDown(1, {700, 300});
    Press(600);
    MoveTo(900);
    EXPECT_EQ(CamX(), 0.f) << "two fingers on the screen do not drag";
    EXPECT_TRUE(follow->enabled());
}

}  // namespace
}  // namespace pel
