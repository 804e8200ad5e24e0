// The camera's sideways follow of the player and the zoom by reference resolution.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera_player_follow.h"
#include "camera/frame_buffer_clear.h"
#include "camera/zoom_resolution.h"
#include "core/application.h"
#include "core/scene2d/camera.h"
#include "environment/fx_test_world.h"
#include "progress/settings.h"

namespace pel {
namespace {

// Puts a robot and a camera on a rig into a bare world and moves the robot by hand. The goal for
// the camera comes from the robot's x and cameraMaxOffset; each frame then eases the camera
// towards that goal. The tests check the goal as a plain calculation and the eased result
// separately, so a failure shows which half is wrong. The camera keeps its place between steps of
// one test, so later checks start where earlier ones ended.
class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = fx.Object("Robot", {0, -4, 0});
        GameObject* rig = fx.Object("Camera Rig", {0, 1, 0});
        // The camera object stays inactive until its target and speed are set, so the follow does
        // not start with unset fields. Its position is in world space: the rig is at y 1 as well,
        // and the camera is still expected at y 1.
        GameObject* cam = fx.Inactive("Main Camera", {0, 1, -10}, rig);
        cam->AddComponent<Camera>();
        follow = cam->AddComponent<CameraPlayerFollow>();
        follow->target = player;
        follow->speed = 3;
        cam->SetActive(true);
    }
    float CamX() const { return follow->position().x; }
    test::FxWorld fx;
    GameObject* player = nullptr;
    CameraPlayerFollow* follow = nullptr;
};

struct GoalCase {
    float maxOffset, playerX, goal;
};

TEST_F(CameraFollowTest, TheCameraSettlesWhereThePlayerIsShownCameraMaxOffsetFromTheCentreAtTheSides) {
    const GoalCase cases[] = {
        {19, 12, 0},  {19, -19, 0},    // 19: the camera never moves
        {0, 7, 7},    {0, -19, -19},   // 0: it follows the player exactly
        {9, 19, 10},  {9, -19, -10},   // at a level side the player is 9 units from the view's centre
        {9, 0, 0},    {15, 9.5f, 2},   // in between, in proportion
    };
    for (const GoalCase& c : cases) {
        follow->cameraMaxOffset = c.maxOffset;
        player->SetPosition({c.playerX, -4, 0});
        EXPECT_NEAR(follow->GoalFor(c.playerX), c.goal, 1e-5) << "maxOffset " << c.maxOffset << ", player " << c.playerX;
        // Each case starts where the previous one left the camera. Six seconds at speed 3 shrink
        // even the longest way between cases to within the snap distance, so the goal is reached.
        fx.StepSeconds(6);
        EXPECT_FLOAT_EQ(CamX(), c.goal) << "maxOffset " << c.maxOffset << ", player " << c.playerX;
        // Comparing floats exactly is fine here because the table writes the edge positions as
        // whole numbers.
        if (std::fabs(c.playerX) == CameraPlayerFollow::levelEdgeX) {
            EXPECT_NEAR(std::fabs(c.playerX - CamX()), c.maxOffset, 1e-4) << "the player's distance from the view centre";
        }
    }
    EXPECT_EQ(follow->position().y, 1.f) << "only x is written";
    EXPECT_EQ(follow->position().z, -10.f);
}

TEST_F(CameraFollowTest, TheCameraEasesWithoutOvershootingAndSnapsOnceWithinHalfAHundredth) {
    // With an offset of 0 the goal is the player's own x, which keeps the expected numbers simple.
    follow->cameraMaxOffset = 0;
    player->SetPosition({10, -4, 0});
    float prev = CamX();
    fx.Step();
    float step1 = CamX() - prev;
    EXPECT_NEAR(step1, 10 * 3 * test::FxWorld::dt, 1e-4) << "the share of the distance times speed and frame time";
    // The limit of 600 frames only keeps a camera that never arrives from looping forever; the
    // check after the loop then reports it.
    for (int i = 0; i < 600 && CamX() != 10; ++i) {
        prev = CamX();
        fx.Step();
        ASSERT_GE(CamX(), prev) << "never back";
        ASSERT_LE(CamX(), 10.f) << "never past the goal";
    }
    EXPECT_EQ(CamX(), 10.f) << "close enough snaps exactly onto the goal";

    // A frame so long that speed x frame time exceeds 1 still stops on the goal.
    player->SetPosition({-10, -4, 0});
    // One frame of half a second at speed 3 gives a share of 1.5. Unclamped, the camera would go
    // 30 units from x 10 and end at -20 instead of -10.
    fx.world.Step(1, 0.5f);
    EXPECT_EQ(CamX(), -10.f);

    // With speed 0 the easing adds nothing, so any movement in these two checks comes from the
    // snap alone.
    follow->gameObject()->SetPosition({-10.004f, 1, -10});
    follow->speed = 0;
    fx.Step();
    EXPECT_EQ(CamX(), -10.f) << "within 0.005 snaps even without speed";
    follow->gameObject()->SetPosition({-10.006f, 1, -10});
    fx.Step();
    EXPECT_EQ(CamX(), -10.006f) << "beyond it, no speed means no move";
}

TEST_F(CameraFollowTest, WithoutATargetOrWhileSwitchedOffTheCameraStaysPut) {
    follow->cameraMaxOffset = 0;
    // The goal is now x 8 while the camera is at 0, so a follow that wrongly ran would show at
    // once.
    player->SetPosition({8, -4, 0});
    follow->SetEnabled(false);
    fx.Step(10);
    EXPECT_EQ(CamX(), 0.f);
    follow->SetEnabled(true);
    // No frame runs between switching the follow on and destroying the player, because a single
    // one would already move the camera. The follow must cope with a target that has vanished.
    Engine::Destroy(player);
    fx.Step(10);
    EXPECT_EQ(CamX(), 0.f);
}

// ---- zoom ----

class ZoomTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        fx.world.engine().SetReverseUpdateOrder(GetParam());
        Application::screenWidth = 1280;
        Application::screenHeight = 720;
        // Both camera objects are built inactive, which lets a test store a zoom setting before
        // Start wakes them.
        main = fx.Inactive("Main Camera", {0, 0, -10});
        main->SetTag("MainCamera");
        cam = main->AddComponent<Camera>();
        pp = main->AddComponent<PixelPerfectCamera>();
        pp->assetsPixelsPerUnit = 8;
        zoom = main->AddComponent<ZoomResolution>();
        zoom->resolutions = {{256, 144}, {320, 180}, {480, 270}, {640, 360}};
        GameObject* clearObj = fx.Inactive("Frame Buffer Clear", {0, 0, -10});
        clearCam = clearObj->AddComponent<Camera>();
        clear = clearObj->AddComponent<FrameBufferClear>();
        clear->mainCam = cam;
    }
    // Must come after the test has written its settings, since the zoom is read from them before
    // the first frame.
    void Start() {
        main->SetActive(true);
        clear->gameObject()->SetActive(true);
    }
    // Frames (of the given count) after which the clearing camera was on.
    int FramesCleared(int frames) {
        int on = 0;
        for (int i = 0; i < frames; ++i) {
            fx.Step();
            if (clearCam->enabled()) ++on;
        }
        return on;
    }
    test::FxWorld fx;
    GameObject* main = nullptr;
    Camera* cam = nullptr;
    PixelPerfectCamera* pp = nullptr;
    ZoomResolution* zoom = nullptr;
    Camera* clearCam = nullptr;
    FrameBufferClear* clear = nullptr;
};

TEST_P(ZoomTest, TheZoomFollowsTheSettingAndAChangeShowsInTheSameFrame) {
    Settings::SetInt("zoom", 1);
    // The zoom is static and so outlives a level; the saved setting has to replace it on start.
    ZoomResolution::zoom = 3;  // a value left over from an earlier level
    Start();
    fx.Step();
    EXPECT_EQ(ZoomResolution::zoom, 1) << "read from the settings before the first frame";
    EXPECT_EQ(pp->referenceResolution, Vec2i(320, 180));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 11.25f) << "180 art pixels at 8 per unit, half of it";

    ZoomResolution::zoom = 2;  // the zoom slider moved
    fx.Step();
    EXPECT_EQ(pp->referenceResolution, Vec2i(480, 270));
    // Not 270 / 8 / 2: the picture is scaled by whole numbers only. 720 / 270 rounds down to 2, so
    // 720 / 2 = 360 art pixels are visible, and 360 / 8 / 2 = 22.5.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 22.5f);
}

TEST_P(ZoomTest, WithoutASavedZoomTheDefaultIndexIsUsedAndAnIndexOutsideTheListUsesTheNearest) {
    Start();
    fx.Step();
    EXPECT_EQ(ZoomResolution::zoom, 2);
    EXPECT_EQ(pp->referenceResolution, Vec2i(480, 270));
    // The list has indices 0 to 3, so 9 falls back to the last entry and -1, further down, to the
    // first.
    ZoomResolution::zoom = 9;
    fx.Step();
    EXPECT_EQ(pp->referenceResolution, Vec2i(640, 360));
    EXPECT_TRUE(fx.world.LogContains("zoom 9 is outside"));
    ZoomResolution::zoom = -1;
    fx.Step();
    EXPECT_EQ(pp->referenceResolution, Vec2i(256, 144));
}

TEST_P(ZoomTest, TheClearingCameraIsOnForExactlyOneFrameAfterEveryChangeOfTheView) {
    Settings::SetInt("zoom", 1);
    Start();
    EXPECT_EQ(FramesCleared(10), 1) << "the first frame counts as a change";
    ZoomResolution::zoom = 2;
    EXPECT_EQ(FramesCleared(10), 1);
    ZoomResolution::zoom = 2;  // the same zoom again: no change
    EXPECT_EQ(FramesCleared(10), 0);
    // The width stays the same and the height grows. The whole-number scale remains 2, so the
    // visible height goes from 360 to 512 art pixels and the view really changes.
    Application::screenWidth = 1280;  // the window is resized: the view's shape and size change
    Application::screenHeight = 1024;
    EXPECT_EQ(FramesCleared(10), 1);
    // The screen size is static and would otherwise carry over into whatever runs next in the same
    // process.
    Application::screenWidth = 1280;
    Application::screenHeight = 720;
}

INSTANTIATE_TEST_SUITE_P(EitherUpdateOrder, ZoomTest, ::testing::Bool());

}  // namespace
}  // namespace pel
