// Where the world view lands in windows of every shape, and what the game's cameras and interface make
// of a framed view.
#include <gtest/gtest.h>

#include "app/windowed_state.h"
#include "core/application.h"
#include "core/render/view_frame.h"
#include "core/scene2d/camera.h"
#include "core/ui/canvas.h"
#include "environment/fx_test_world.h"

namespace pel {
namespace {

// One window and the view expected in it. The target is the size the view is drawn at, and shown
// is the window rectangle it then covers, so shown.width / target.width is the final scale: 19200
// / 3840 = 5 for the huge pixel-perfect window.
struct FrameCase {
    const char* what;
    Vec2i window;
    bool pixelPerfect;
    Vec2i target;
    Rect shown;
    bool smooth;
};

// Targets are whole multiples of 640 x 360, from 1 up to 6, even when the window is smaller than
// one multiple. The shown rectangle is centred: 1280 x 1600 fits the width twice, so 720 rows
// leave 880 spare and y is 440. Without pixelPerfect, 800 x 600 scales by 1.25 to 800 x 450 at y
// 75.
TEST(ViewFrame, KeepsTheReferenceShapeInEveryWindow) {
    const FrameCase cases[] = {
        {"720p is twice the reference, edge to edge", {1280, 720}, true, {1280, 720}, {0, 0, 1280, 720}, false},
        {"1080p is three times", {1920, 1080}, true, {1920, 1080}, {0, 0, 1920, 1080}, false},
        {"800 x 600 pixel-perfect: once, in the middle", {800, 600}, true, {640, 360}, {80, 120, 640, 360}, false},
        {"800 x 600 smooth: as wide as the window", {800, 600}, false, {640, 360}, {0, 75, 800, 450}, true},
        {"a tall window keeps the view's shape", {1280, 1600}, true, {1280, 720}, {0, 440, 1280, 720}, false},
        {"smaller than the reference: shrunk to fit", {320, 240}, true, {640, 360}, {0, 30, 320, 180}, true},
        {"a 1 x 1 window still gets a pixel", {1, 1}, true, {640, 360}, {0, 0, 1, 1}, true},
        {"a zero window is read as 1 x 1", {0, 0}, false, {640, 360}, {0, 0, 1, 1}, true},
        {"a huge window scales the 4K target by whole numbers", {20000, 12000}, true, {3840, 2160},
         {400, 600, 19200, 10800}, false},
        {"smoothly, the largest factor that fits", {20000, 12000}, false, {3840, 2160}, {0, 375, 20000, 11250}, true},
    };
    for (const FrameCase& c : cases) {
        const ViewFrame f = FrameView(c.window, c.pixelPerfect);
        EXPECT_EQ(f.target, c.target) << c.what;
        EXPECT_EQ(f.shown, c.shown) << c.what;
        EXPECT_EQ(f.smooth, c.smooth) << c.what;
    }
}

// Application's screen size and view rectangle are static, so they outlive a test. TearDown writes
// fixed values instead of restoring what SetUp found.
class FramedView : public ::testing::Test {
protected:
    void SetUp() override {
        Application::screenWidth = 800;
        Application::screenHeight = 600;
        Application::viewRect = FrameView({800, 600}, true).shown;  // 640 x 360 at (80, 120)
    }
    void TearDown() override {
        Application::viewRect = {};
        Application::screenWidth = 1280;
        Application::screenHeight = 720;
    }
    // Constructed before SetUp runs and destroyed after TearDown, so neither its constructor nor
    // its destructor sees the framed 800 x 600 values.
    test::FxWorld fx;
};

TEST_F(FramedView, CamerasConvertScreenPointsThroughTheFrame) {
    GameObject* o = fx.Object("Main Camera", {4, 2, -10});
    auto* cam = o->AddComponent<Camera>();
    auto* pp = o->AddComponent<PixelPerfectCamera>();
    pp->referenceResolution = {640, 360};
    pp->assetsPixelsPerUnit = 16;
    pp->Apply();
    // Half the reference height in world units: 360 / (2 * 16) = 11.25. At 16:9 the half width is
    // 20, which the corner check below relies on.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 11.25f) << "a framed view holds the reference exactly";
    EXPECT_EQ(cam->pixelRect(), (Rect{80, 120, 640, 360}));
    const Vec3 centre = cam->ScreenToWorldPoint({400, 300, 0});
    EXPECT_NEAR(centre.x, 4, 1e-4) << "the window's middle is the view's middle";
    EXPECT_NEAR(centre.y, 2, 1e-4);
    const Vec3 corner = cam->ScreenToWorldPoint({80, 120, 0});
    EXPECT_NEAR(corner.x, 4 - 20, 1e-4) << "the frame's corner is the view's corner, 20 x 11.25 units off";
    EXPECT_NEAR(corner.y, 2 - 11.25f, 1e-4);
    const Vec3 back = cam->WorldToScreenPoint({4 + 10, 2, 0});
    EXPECT_NEAR(back.x, 400 + 160, 1e-3) << "and back: 10 units are a quarter of the frame's width";

    pp->referenceResolution = {384, 216};  // zoomed in: the same frame shows less world
    pp->Apply();
    // 216 / (2 * 16) = 6.75, although 360 / 216 is not a whole zoom.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6.75f);
}

TEST_F(FramedView, InterfaceCanvasesFillTheFrameAtAWholeArtPixelScale) {
    GameObject* o = fx.Object("Canvas", {0, 0, 0});
    auto* canvas = o->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    // A match of 1 scales by height alone: 360 / 720 here.
    canvas->matchWidthOrHeight = 1;
    canvas->pixelStep = 0.5f;
    EXPECT_FLOAT_EQ(canvas->scale(), 0.5f) << "a 360-line frame: one screen pixel per interface art pixel";
    // This check tells the frame from the window. The window's 600 / 720 would also round down to
    // 0.5, but would give 1600 x 1200.
    EXPECT_EQ(canvas->size(), (Vec2{1280, 720})) << "the whole reference layout fits the frame";
    // Scales round down to a multiple of pixelStep but never below one step: 1400 / 720 = 1.94
    // gives 1.5, and 10 / 720 still gives 0.5.
    const std::pair<Vec2i, float> steps[] = {
        {{1280, 720}, 1.f}, {{1920, 1080}, 1.5f}, {{1000, 700}, 0.5f}, {{2560, 1400}, 1.5f}, {{10, 10}, 0.5f}};
    for (auto [screen, scale] : steps)
        EXPECT_FLOAT_EQ(canvas->ScaleFor(screen.x, screen.y), scale) << screen.x << " x " << screen.y;
    canvas->pixelStep = 0;
    EXPECT_NEAR(canvas->ScaleFor(1000, 700), 700.f / 720.f, 1e-5) << "without a step the scale is continuous";
}

// A target of 0 does not count as the lower rate: unfocused it gives 10, where a plain minimum
// would give 0.
TEST(WindowPacing, AnUnfocusedWindowDropsToItsOwnRateNeverAbove) {
    struct Case {
        int target;
        bool focused;
        int unfocused, expected;
    } cases[] = {{60, true, 10, 60}, {60, false, 10, 10}, {5, false, 10, 5}, {0, false, 10, 10}, {0, true, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(WindowedState::PacedFrameRate(c.target, c.focused, c.unfocused), c.expected)
            << c.target << (c.focused ? " focused" : " unfocused");
}

}  // namespace
}  // namespace pel
