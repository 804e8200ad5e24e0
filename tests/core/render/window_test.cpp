// The headless window: what it reports, its frame target, screenshots, the demo scene, and the
// message when there is no display at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "core/render/demo_scene.h"
#include "core/render/renderer.h"
#include "core/render/screenshot.h"
#include "gl_test_window.h"
#include "sdl/sdl_window.h"

namespace pel {
namespace {

using test::NearColor;
using test::PixelAt;

TEST(HeadlessWindow, ReportsDriverAndGlAndFollowsSize) {
    PEL_REQUIRE_GL(window, 40, 30);
    EXPECT_TRUE(window->headless());
    EXPECT_FALSE(window->vsync()) << "nothing is shown, so there is nothing to wait for";
    EXPECT_FALSE(window->videoDriver().empty());
    EXPECT_FALSE(window->glInfo().renderer.empty());
    EXPECT_EQ(window->size(), (Vec2i{40, 30}));
    EXPECT_EQ(window->frameTarget().size(), (Vec2i{40, 30}));
    window->SetSize(20, 10);
    EXPECT_EQ(window->frameTarget().size(), (Vec2i{20, 10}));
    window->SetFullScreen(true);
    EXPECT_TRUE(window->fullScreen());
    window->SetFullScreen(false);
}

TEST(HeadlessWindow, ScreenshotSavesTheLastFrameAsPng) {
    PEL_REQUIRE_GL(window, 24, 16);
    Renderer r;
    OrthoCamera cam;
    cam.background = {1, 0.5f, 0, 1};
    cam.viewport = {0, 0, 0.5f, 1};  // left half orange, right half whatever was there before
    OrthoCamera right = cam;
    right.viewport = {0.5f, 0, 0.5f, 1};
    right.background = {0, 0, 1, 0.25f};
    r.BeginFrame();
    r.Render(*window, {&cam, &right});
    window->Present();  // the frame is still readable after it was shown

    const auto path = std::filesystem::temp_directory_path() / ("pel_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(SaveScreenshot(*window, path.string()));
    const Image shot = Image::LoadPng(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(shot.width(), 24);
    ASSERT_EQ(shot.height(), 16);
    EXPECT_TRUE(NearColor(PixelAt(shot, 2, 2), {255, 128, 0, 255}));
    EXPECT_TRUE(NearColor(PixelAt(shot, 20, 12), {0, 0, 255, 255})) << "screenshots are opaque";
}

TEST(RenderDemo, DrawsFramesFromTheShippedAssets) {
    PEL_REQUIRE_GL(window, 320, 180);
    RenderDemoOptions o;
    o.maxFrames = 3;
    const auto path = std::filesystem::temp_directory_path() / ("pel_demo_" + std::to_string(::getpid()) + ".png");
    o.screenshotPath = path.string();
    const uint64_t before = window->framesPresented();
    EXPECT_EQ(RunRenderDemo(*window, o), 0);
    EXPECT_EQ(window->framesPresented() - before, 3u);
    const Image shot = Image::LoadPng(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(shot.width(), 320);
    // Grass along the ground: the tile layer drew. At 320 x 180 the view is 11.25 units tall and a unit is
    // 16 pixels, so the grass tiles' top edge (world y = -1) is pixel row 74 and their light top row 72-73.
    int green = 0;
    for (int x = 0; x < 320; ++x) {
        const Rgba8 p = PixelAt(shot, x, 73);
        green += p.g > p.r + 30 && p.g > p.b + 30;
    }
    EXPECT_GT(green, 200);
}

TEST(NoDisplay, SaysSoAndFailsWithoutCrashing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process: SDL's X11 driver with a display that does not exist.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("DISPLAY", ":4999", 1);
            unsetenv("WAYLAND_DISPLAY");
            WindowSettings s;
            std::string error;
            auto w = CreateSdlWindow(s, &error);
            std::_Exit(!w && error.find("pellimor: no display available (") == 0 &&
                               error.find("); use --headless") != std::string::npos
                           ? 0
                           : 1);
        },
        testing::ExitedWithCode(0), "pellimor: no display available");
}

}  // namespace
}  // namespace pel
