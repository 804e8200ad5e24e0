// The interface pass: canvases drawn over the world in screen pixels, through SceneDraw. The frame is
// 64 x 48 pixels and a constant-pixel-size canvas makes one canvas unit one pixel.
#include <gtest/gtest.h>

#include <string>

#include "core/render/gl_test_window.h"
#include "scene_draw/draw_kit.h"
#include "scene_draw/scene_frame.h"
#include "support/test_world.h"

namespace pel {
namespace {

using test::NearColor;
using test::PixelAt;

// Builds one scene with a world sprite and a canvas of four rectangles, draws it once and compares
// chosen pixels with colours worked out by hand. UiRect turns pixel positions into scene text,
// Scene joins the pieces, and the test writes that text beside the sheet and the font before it
// loads the scene and draws. The probes follow from those rectangles, so moving one means working
// out its probes again.
constexpr Rgba8 kBackground{26, 51, 77, 255};
constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};

// The blue frame is 16 pixels at 8 per unit, so it covers 2 x 2 world units. The framed one has a
// 4 x 4 blue middle, which lets a probe tell slicing from plain stretching: stretched whole to 28
// pixels, the border would be 7 wide and pixel 38 red.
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

// A canvas child at pixel `at`, its rectangle `size` from its bottom-left corner, with its drawing
// component's text after.
std::string UiRect(const std::string& name, Vec2i at, Vec2i size, const std::string& drawing) {
    // Anchors and pivot are all (0, 0), so {8, 4} with {24, 16} covers 8..32 by 4..20. The
    // two-space indent makes the object a child of the canvas written just before it; the drawing
    // text has to bring its own deeper indent.
    return "  object " + name + "\n    at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
           ")\n    component RectTransform\n      anchorMin = (0, 0)\n      anchorMax = (0, 0)\n      pivot = (0, 0)\n"
           "      sizeDelta = (" + std::to_string(size.x) + ", " + std::to_string(size.y) + ")\n" + drawing;
}

std::string Scene() {
    return std::string(test::kTestCamera) + R"(
# World (-1..1, -1..1): pixels 24..40 by 16..32.
object World
  component SpriteRenderer
    sprite = sprite:test/blue

object Canvas
  component Canvas
    scaleMode = ConstantPixelSize
)" + UiRect("Box", {8, 4}, {24, 16}, "    component UiImage\n      color = #ff0000\n") +
           UiRect("Bar", {0, 30}, {16, 8},
                  "    component UiImage\n      color = #00ff00\n      type = Filled\n      fillMethod = Horizontal\n"
                  "      fillAmount = 0.5\n") +
           UiRect("Panel", {34, 2}, {28, 12}, "    component UiImage\n      sprite = sprite:test/framed\n      type = Sliced\n") +
           UiRect("Caption", {40, 32}, {20, 15}, "    component UiLabel\n      text = \"HI\"\n      color = #ffffff\n");
}

TEST(InterfaceDraw, CanvasImagesAndLabelsDrawOverTheWorldInScreenPixels) {
    PEL_REQUIRE_GL(window, 64, 48);
    test::ScreenSize screen(64, 48);
    test::TestWorld world;
    world.WriteAsset("sprites/test.sheet", kSheet);
    world.WriteAsset("fonts/pellimor-5x7.font", test::ShippedFont());
    world.WriteAsset("scenes/ui.scene", Scene());
    ASSERT_TRUE(world.engine().LoadSceneNow("scenes/ui"));
    test::SceneFrame frame(world.assetsDir());
    const Image f = frame.Draw(*window);

    struct Probe {
        int x, y;
        Rgba8 color;
        const char* what;
    };
    // Box overlaps the world sprite in 24..32 by 16..20, where (28, 18) lies. Bar spans 0..16, so
    // its filled half ends at 8. Panel covers 34..62 by 2..14 and its middle 36..60 by 4..12,
    // which puts (59, 4) in the middle's last column and lowest row.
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
    const test::Ink ink = test::InkOf(f, kWhite, 34, 64, 30, 48);
    EXPECT_GE(ink.count, 12) << "the label's glyphs";
    EXPECT_NEAR(ink.centreX(), 50, 1.0) << "centred across";
    EXPECT_NEAR(ink.centreY(), 39.5, 1.5) << "centred up and down";
    // The searched region is wider than the rectangle, so these two limits can catch glyphs
    // spilling over either side.
    EXPECT_GE(ink.minX, 40);
    EXPECT_LT(ink.maxX, 60);
    EXPECT_EQ(frame.draw().stats().interfaceItems, 4);
    EXPECT_EQ(frame.draw().stats().texts, 0) << "a label on a canvas is not also drawn in the world";
}

}  // namespace
}  // namespace pel
