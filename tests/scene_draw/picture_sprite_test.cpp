// Pictures the game writes itself (level previews) are PNG files under the content folder, drawn by name,
// whole or as a cut with its own pivot and scale. The camera shows 8 x 6 world units on 64 x 48 pixels:
// world (x, y) is pixel (32 + 8x, 24 + 8y) from the bottom-left.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/log.h"
#include "core/render/gl_test_window.h"
#include "core/render/image.h"
#include "core/scene2d/sprite_renderer.h"
#include "scene_draw/scene_frame.h"
#include "support/test_world.h"

namespace pel {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};
constexpr Rgba8 kBackground{26, 51, 77, 255}, kMagenta{255, 0, 255, 255};

Rgba8 WorldPixel(const Image& f, float x, float y) {
    return test::PixelAt(f, int(std::floor(32 + 8 * x)), int(std::floor(24 + 8 * y)));
}

class PictureSprites : public testing::Test {
protected:
    void SetUp() override {
        // 4 x 2 pixels: the lower row red | red | blue | blue, the upper row green.
        Image pic(4, 2, kGreen);
        for (int x = 0; x < 4; ++x) pic.Set(x, 1, x < 2 ? kRed : kBlue);  // image rows run top to bottom
        std::filesystem::create_directories(world.assetsDir() + "/pics");
        ASSERT_TRUE(pic.SavePng(world.assetsDir() + "/pics/strip.png"));
        world.WriteAsset("scenes/frame.scene", R"(object Cam
  tag MainCamera
  at (0, 0, -10)
  component Camera
    orthographicSize = 3
    backgroundColor = #1a334d
object Cut
  component SpriteRenderer
)");
        ASSERT_NE(world.engine().LoadSceneNow("scenes/frame"), nullptr);
        rend = world.engine().FindByName("Cut")->GetComponent<SpriteRenderer>();
    }
    test::TestWorld world;
    SpriteRenderer* rend = nullptr;
};

TEST_F(PictureSprites, ACutDrawsItsPartOfThePictureFromItsPivot) {
    PEL_REQUIRE_GL(window, 64, 48);
    // The lower-right 2 x 1 pixels (blue) at one pixel per unit, pivot at the lower-left corner.
    rend->sprite = SpriteRef{"pics/strip", {{2, 0, 2, 1}, {0, 0}, 1}};
    test::SceneFrame frame(world.assetsDir());
    const Image f = frame.Draw(*window);
    EXPECT_TRUE(test::NearColor(WorldPixel(f, 0.5f, 0.5f), kBlue));
    EXPECT_TRUE(test::NearColor(WorldPixel(f, 1.5f, 0.5f), kBlue));
    EXPECT_TRUE(test::NearColor(WorldPixel(f, 0.5f, 1.5f), kBackground)) << "the green row is not in the cut";
    EXPECT_TRUE(test::NearColor(WorldPixel(f, -0.5f, 0.5f), kBackground)) << "the red pixels are not in the cut";

    // The whole picture, from its lower-left corner at two pixels per unit: 2 x 1 units.
    rend->sprite = SpriteRef{"pics/strip", {{0, 0, 4, 2}, {0, 0}, 2}};
    const Image g = frame.Draw(*window);
    EXPECT_TRUE(test::NearColor(WorldPixel(g, 0.25f, 0.25f), kRed));
    EXPECT_TRUE(test::NearColor(WorldPixel(g, 1.75f, 0.25f), kBlue));
    EXPECT_TRUE(test::NearColor(WorldPixel(g, 1.f, 0.75f), kGreen));
}

TEST_F(PictureSprites, AMissingPictureOrACutOutsideItDrawsThePlaceholderOnce) {
    PEL_REQUIRE_GL(window, 64, 48);
    Log::ClearHistory();
    rend->sprite = SpriteRef{"pics/none", {{0, 0, 2, 2}, {0.5f, 0.5f}, 1}};
    test::SceneFrame frame(world.assetsDir());
    frame.Draw(*window);
    const Image f = frame.Draw(*window);
    EXPECT_TRUE(test::NearColor(WorldPixel(f, 0.f, 0.f), kMagenta));
    int reports = 0;
    for (const LogMessage& m : Log::History()) reports += m.text.find("no picture \"pics/none\"") != std::string::npos;
    EXPECT_EQ(reports, 1);

    rend->sprite = SpriteRef{"pics/strip", {{10, 10, 2, 2}, {0.5f, 0.5f}, 1}};
    EXPECT_TRUE(test::NearColor(WorldPixel(frame.Draw(*window), 0.f, 0.f), kMagenta));
    // A name that leaves the content folder is never read.
    rend->sprite = SpriteRef{"../pics/strip", {{0, 0, 2, 2}, {0.5f, 0.5f}, 1}};
    EXPECT_TRUE(test::NearColor(WorldPixel(frame.Draw(*window), 0.f, 0.f), kMagenta));
}

}  // namespace
}  // namespace pel
