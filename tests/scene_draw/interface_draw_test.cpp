// The interface pass: canvases drawn over the world in screen pixels, through SceneDraw. The frame is
// 64 x 48 pixels and a constant-pixel-size canvas makes one canvas unit one pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/application.h"
#include "core/render/gl_test_window.h"
#include "scene_draw/scene_frame.h"
#include "support/test_world.h"

namespace pel {
namespace {

using test::NearColor;
using test::PixelAt;

constexpr Rgba8 kBackground{26, 51, 77, 255};
constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};

const char* kSheet = R"(sheet test
pixels-per-unit 8

palette
  r #ff0000
  b #0000ff

frame blue
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb
  bbbbbbbbbbbbbbbb

frame framed border 2 2 2 2
  rrrrrrrr
  rrrrrrrr
  rrbbbbrr
  rrbbbbrr
  rrbbbbrr
  rrbbbbrr
  rrrrrrrr
  rrrrrrrr
)";

const char* kScene = R"(object Cam
  tag MainCamera
  at (0, 0, -10)
  component Camera
    orthographicSize = 3
    backgroundColor = #1a334d

# World (-1..1, -1..1): pixels 24..40 by 16..32.
object World
  component SpriteRenderer
    sprite = sprite:test/blue

object Canvas
  component Canvas
    scaleMode = ConstantPixelSize
  object Box
    at (8, 4)
    component RectTransform
      anchorMin = (0, 0)
      anchorMax = (0, 0)
      pivot = (0, 0)
      sizeDelta = (24, 16)
    component UiImage
      color = #ff0000
  object Bar
    at (0, 30)
    component RectTransform
      anchorMin = (0, 0)
      anchorMax = (0, 0)
      pivot = (0, 0)
      sizeDelta = (16, 8)
    component UiImage
      color = #00ff00
      type = Filled
      fillMethod = Horizontal
      fillAmount = 0.5
  object Panel
    at (34, 2)
    component RectTransform
      anchorMin = (0, 0)
      anchorMax = (0, 0)
      pivot = (0, 0)
      sizeDelta = (28, 12)
    component UiImage
      sprite = sprite:test/framed
      type = Sliced
  object Caption
    at (40, 32)
    component RectTransform
      anchorMin = (0, 0)
      anchorMax = (0, 0)
      pivot = (0, 0)
      sizeDelta = (20, 15)
    component UiLabel
      text = "HI"
      color = #ffffff
)";

struct ScreenSize {
    ScreenSize(int w, int h) : savedW(Application::screenWidth), savedH(Application::screenHeight) {
        Application::screenWidth = w;
        Application::screenHeight = h;
    }
    ~ScreenSize() {
        Application::screenWidth = savedW;
        Application::screenHeight = savedH;
    }
    int savedW, savedH;
};

TEST(InterfaceDraw, CanvasImagesAndLabelsDrawOverTheWorldInScreenPixels) {
    PEL_REQUIRE_GL(window, 64, 48);
    ScreenSize screen(64, 48);
    test::TestWorld world;
    world.WriteAsset("sprites/test.sheet", kSheet);
    world.WriteAsset("fonts/pellimor-5x7.font", [] {
        std::string out;
        FILE* f = std::fopen((std::string(PELLIMOR_SOURCE_ASSETS) + "/fonts/pellimor-5x7.font").c_str(), "rb");
        if (!f) return out;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        std::fclose(f);
        return out;
    }());
    world.WriteAsset("scenes/ui.scene", kScene);
    ASSERT_TRUE(world.engine().LoadSceneNow("scenes/ui"));
    test::SceneFrame frame(world.assetsDir());
    const Image f = frame.Draw(*window);

    struct Probe {
        int x, y;
        Rgba8 color;
        const char* what;
    };
    const Probe probes[] = {
        {10, 6, kRed, "an image over the background"},
        {28, 18, kRed, "an image over a world sprite"},
        {36, 24, kBlue, "the world sprite beside the image"},
        {3, 34, kGreen, "the filled half of a horizontal fill"},
        {12, 34, kBackground, "the empty half"},
        {35, 8, kRed, "a sliced image's border, two pixels wide"},
        {38, 8, kBlue, "its middle, stretched"},
        {59, 4, kBlue, "its middle next to the far border"},
        {61, 13, kRed, "its far corner"},
    };
    for (const Probe& p : probes) EXPECT_TRUE(NearColor(PixelAt(f, p.x, p.y), p.color)) << p.what;

    // Centred both ways in its rectangle (40..60 by 32..47), which is taller than the text.
    int minX = 64, maxX = -1, minY = 48, maxY = -1, count = 0;
    for (int y = 30; y < 48; ++y)
        for (int x = 34; x < 64; ++x)
            if (PixelAt(f, x, y) == kWhite) {
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                ++count;
            }
    EXPECT_GE(count, 12) << "the label's glyphs";
    EXPECT_NEAR((minX + maxX + 1) / 2.0, 50, 1.0) << "centred across";
    EXPECT_NEAR((minY + maxY + 1) / 2.0, 39.5, 1.5) << "centred up and down";
    EXPECT_GE(minX, 40);
    EXPECT_LT(maxX, 60);
    EXPECT_EQ(frame.draw().stats().interfaceItems, 4);
    EXPECT_EQ(frame.draw().stats().texts, 0) << "a label on a canvas is not also drawn in the world";
}

}  // namespace
}  // namespace pel
