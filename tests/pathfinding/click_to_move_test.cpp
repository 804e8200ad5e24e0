// Click-to-move as played: in pointer mode a click on a cell walks the robot there along its dots, a
// click on the interface is left to the interface, and the directional controls take the robot back.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/application.h"
#include "core/engine.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/ui/canvas.h"
#include "core/ui/rect_transform.h"
#include "core/ui/ui_image.h"
#include "grid/object_pool.h"
#include "grid/utils.h"
#include "player/click_to_move.h"
#include "player/pathfinding_indicator.h"
#include "player/play_world.h"

namespace pel::test {
namespace {

constexpr float kDt = 1.f / 60.f;

std::string CameraAndPool() {
    std::string pool = "object Pool\n  component ObjectPool\n    poolObjects = [";
    for (int i = 0; i < ObjectPool::kObjectTypeCount; ++i) pool += std::string(i ? ", " : "") + "template:fx/effect";
    pool += "]\n";
    return R"(object Camera
  tag MainCamera
  at (0, 0, -10)
  component Camera
    orthographicSize = 9
)" + pool;
}

// Cells: column c is x = -10 + 2c, row r is y = 6 - 2r. A ledge one cell high from x 4.
const std::vector<std::string> kLedge = {
    "#.........#",  // y 6
    "#.........#",  // y 4
    "#.R....####",  // y 2: the robot at (-6, 2)
    "###########",  // y 0
};

class ClickToMoveTest : public ::testing::Test {
protected:
    ClickToMoveTest() : w(kLedge, {-10, 6}, {}, CameraAndPool()) {}

    void SetUp() override {
        PlayerInput::inputMode = PlayerInput::InputMode::MOUSE;
        w.Frames(3, kDt);
        path = w.player->GetComponent<ClickToMove>();
        ASSERT_NE(path, nullptr) << "the player input gives the robot its click-to-move";
    }

    Vec2 ScreenOf(Vec2i cell) {
        const Vec3 s = Camera::main()->WorldToScreenPoint({float(cell.x), float(cell.y), 0});
        return {s.x, s.y};
    }
    // A press on the cell for one frame, then a frame with the button up.
    void Click(Vec2i cell) {
        w.input().devices().OnMouseMove(ScreenOf(cell));
        w.input().devices().OnMouseButton(0, true);
        w.Frame(kDt);
        w.input().devices().OnMouseButton(0, false);
        w.Frame(kDt);
    }
    template <class F>
    bool FramesUntil(F&& cond, int maxFrames) {
        for (int i = 0; i < maxFrames && !cond(); ++i) w.Frame(kDt);
        return cond();
    }
    // Dots shown now (active pooled objects that are route dots).
    int ActiveDots() const {
        int n = 0;
        for (auto& o : ObjectPool::instance->pool)
            if (o && o->activeInHierarchy() && o->GetComponent<PathfindingIndicator>()) ++n;
        return n;
    }
    Vec2i RobotCell() const { return w.movement->centerGridPos; }

    PlayWorld w;
    ClickToMove* path = nullptr;
};

TEST_F(ClickToMoveTest, AClickWalksTheRobotUpTheLedgeToTheCell) {
    Click({6, 4});
    ASSERT_EQ(path->steps.size(), 8u) << "seven moves, the climb counted as two";
    EXPECT_EQ(ActiveDots(), 7 + 6) << "a dot on every cell after the robot's, and one between each two of them";
    EXPECT_TRUE(path->isWalkingOnPath);
    ASSERT_TRUE(FramesUntil([&] { return RobotCell() == Vec2i(6, 4); }, 400));
    w.Run(0.5f, kDt);
    EXPECT_EQ(RobotCell(), Vec2i(6, 4)) << "it stops on the cell";
    EXPECT_NEAR(w.Feet().x, 6, 0.3f) << "centred in it";
    EXPECT_TRUE(path->steps.empty());
    EXPECT_FALSE(path->isWalkingOnPath);
    EXPECT_EQ(ActiveDots(), 0);
}

TEST_F(ClickToMoveTest, DotsGoAwayBehindTheRobotAsItWalks) {
    Click({2, 2});
    const int atStart = ActiveDots();
    ASSERT_EQ(atStart, 4 + 3);
    ASSERT_TRUE(FramesUntil([&] { return RobotCell() == Vec2i(-2, 2); }, 200));
    w.Run(0.3f, kDt);
    EXPECT_LT(ActiveDots(), atStart);
    EXPECT_GT(ActiveDots(), 0) << "the dots ahead stay";
}

TEST_F(ClickToMoveTest, AClickOnTheRobotsOwnCellEndsAtOnce) {
    Click(RobotCell());
    EXPECT_TRUE(path->steps.empty());
    w.Run(0.3f, kDt);
    EXPECT_EQ(ActiveDots(), 0);
    EXPECT_EQ(RobotCell(), Vec2i(-6, 2));
}

TEST_F(ClickToMoveTest, AClickOnACellTheRobotCannotReachIsRefusedAndTheRobotStays) {
    const Vec2i air{6, 6};  // above the ledge's top, where nothing stands
    GameObject* marker = w.engine().CreateObject("Click Refusal", w.player);
    marker->AddComponent<SpriteRenderer>();
    marker->SetActive(false);
    path->refusalMarker = marker;
    w.ClearSounds();
    Click(air);
    EXPECT_TRUE(path->steps.empty());
    EXPECT_EQ(ActiveDots(), 0);
    EXPECT_TRUE(w.Played("failed")) << "the refusal is heard";
    EXPECT_TRUE(marker->activeInHierarchy()) << "and shown on the cell";
    EXPECT_EQ(Utils::SnapToGridInt(marker->position()), air);
    w.Run(1, kDt);
    EXPECT_EQ(RobotCell(), Vec2i(-6, 2)) << "the robot did not move";
    EXPECT_NEAR(w.Feet().x, -6, 0.3f);
    EXPECT_FALSE(marker->activeInHierarchy()) << "the marker goes after a moment";
}

TEST_F(ClickToMoveTest, AClickDuringAWalkOnlyCancelsIt) {
    Click({6, 4});
    w.Run(0.3f, kDt);
    ASSERT_TRUE(path->isWalkingOnPath);
    Click({-8, 2});
    EXPECT_TRUE(path->steps.empty()) << "the new target is not taken";
    EXPECT_FALSE(path->isWalkingOnPath);
    const Vec2i stoppedIn = RobotCell();
    w.Run(1, kDt);
    EXPECT_EQ(RobotCell(), stoppedIn);
    EXPECT_NEAR(w.Feet().x, float(stoppedIn.x), 0.3f) << "the robot settles in the middle of its cell";

    Click({-8, 2});
    EXPECT_FALSE(path->steps.empty()) << "a second click sets the target";
    ASSERT_TRUE(FramesUntil([&] { return RobotCell() == Vec2i(-8, 2); }, 400));
}

TEST_F(ClickToMoveTest, AClickOnTheInterfaceIsLeftToIt) {
    // A button over the left half of the screen.
    GameObject* canvas = w.engine().CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* button = w.engine().CreateObject("Button", canvas);
    auto* rt = button->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    button->AddComponent<UiImage>();
    w.Frame(kDt);

    ASSERT_LT(ScreenOf({-8, 2}).x, float(Application::screenWidth) / 2);
    Click({-8, 2});
    EXPECT_TRUE(path->steps.empty()) << "under the button";
    ASSERT_GT(ScreenOf({2, 2}).x, float(Application::screenWidth) / 2);
    Click({2, 2});
    EXPECT_FALSE(path->steps.empty()) << "beside it";
}

TEST_F(ClickToMoveTest, OnlyPointerModeListensToClicks) {
    PlayerInput::inputMode = PlayerInput::InputMode::CONTROLLER;
    Click({2, 2});
    EXPECT_TRUE(path->steps.empty());
    w.Run(0.5f, kDt);
    EXPECT_EQ(RobotCell(), Vec2i(-6, 2));
}

TEST_F(ClickToMoveTest, HoldingADirectionTakesTheRobotBackByHand) {
    Click({6, 4});
    w.Run(0.2f, kDt);
    ASSERT_TRUE(path->isWalkingOnPath);
    w.Hold(-1);
    w.Frame(kDt);
    EXPECT_TRUE(path->steps.empty());
    w.Run(0.2f, kDt);
    EXPECT_EQ(ActiveDots(), 0);
    const float x = w.Feet().x;
    w.Run(0.3f, kDt);
    EXPECT_LT(w.Feet().x, x - 1) << "walking left by hand";
    EXPECT_TRUE(path->steps.empty());
}

TEST(ClickToMoveFallTest, ARouteStraightDownFallsCentredWithoutDrifting) {
    PlayWorld w(
        {
            "#.R.......#",  // y 10: the robot at (-6, 10) on a shelf that ends at x -2
            "#####.....#",  // y 8
            "#####.....#",  // y 6
            "#####.....#",  // y 4
            "#####.....#",  // y 2
            "###########",  // y 0
        },
        {-10, 10}, {}, CameraAndPool());
    PlayerInput::inputMode = PlayerInput::InputMode::MOUSE;
    w.Frames(3, kDt);
    auto* path = w.player->GetComponent<ClickToMove>();
    path->SetTarget({0, 2});
    ASSERT_EQ(path->steps.size(), 8u);
    float maxX = -100;
    for (int i = 0; i < 300 && w.movement->centerGridPos != Vec2i(0, 2); ++i) {
        w.Frame(kDt);
        maxX = std::max(maxX, w.Feet().x);
    }
    EXPECT_EQ(w.movement->centerGridPos, Vec2i(0, 2));
    // Drops in from the left edge of the column and is held there or nudged towards its middle; walking
    // on during the fall would carry it past the middle.
    EXPECT_LT(maxX, 0.3f);
    w.Run(0.5f, kDt);
    EXPECT_NEAR(w.Feet().x, 0, 0.3f);
}

}  // namespace
}  // namespace pel::test
