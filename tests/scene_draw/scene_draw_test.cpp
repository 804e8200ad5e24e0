// Scenes written as data, drawn through SceneDraw into a small headless frame and checked pixel by pixel.
// The camera shows 8 x 6 world units on 64 x 48 pixels: one world unit is 8 pixels and world (x, y) is
// pixel (32 + 8x, 24 + 8y) from the bottom-left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/application.h"
#include "core/render/bitmap_font.h"
#include "core/render/gl_test_window.h"
#include "core/render/view_frame.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene2d/text_label.h"
#include "core/scene_draw/camera_view.h"
#include "core/tile_layer.h"
#include "scene_draw/draw_kit.h"
#include "scene_draw/scene_frame.h"
#include "support/test_world.h"

namespace pel {
namespace {

using test::NearColor;
using test::PixelAt;

// The same colour as #1a334d in the test camera: 0x1a is 26, 0x33 is 51 and 0x4d is 77. Change
// both together.
constexpr Rgba8 kBackground{26, 51, 77, 255};
// These match the palette entries that WriteTestContent puts in its sheets. Magenta is not among
// them, so a magenta pixel means the placeholder was drawn.
constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255}, kMagenta{255, 0, 255, 255};

// A w x h frame of one palette key, or split down the middle into two keys.
std::string Frame(const std::string& name, int w, int h, char left, char right = 0) {
    std::string out = "frame " + name + "\n";
    for (int y = 0; y < h; ++y) {
        out += "  ";
        // A right key of 0 means a single colour. With w = 16 and two keys, columns 0 to 7 take
        // the left one and 8 to 15 the right one. All rows are alike, so a frame looks the same
        // upside down.
        for (int x = 0; x < w; ++x) out += (right && x >= w / 2) ? right : left;
        out += "\n";
    }
    return out + "\n";
}

// Sheets of flat colours at 8 pixels per unit: 16 x 16 sprites are 2 x 2 units, 8 x 8 tiles 1 x 1.
void WriteTestContent(test::TestWorld& w) {
    const std::string palette =
        "palette\n  r #ff0000\n  b #0000ff\n  g #00ff00\n  y #ffff00\n  w #ffffff\n\n";
    // The sheet is named test, so scenes refer to its frames as "test/red", while a tile layer
    // with tileSheet = test can say just "grass".
    w.WriteAsset("sprites/test.sheet", "sheet test\npixels-per-unit 8\n\n" + palette + Frame("red", 16, 16, 'r') +
                                           Frame("blue", 16, 16, 'b') + Frame("yellow", 16, 16, 'y') +
                                           Frame("half", 16, 16, 'r', 'b') + Frame("grass", 8, 8, 'g'));
    // A second sheet gives tile legends something to name across sheets, as in "other/ruby".
    w.WriteAsset("sprites/other.sheet", "sheet other\npixels-per-unit 8\n\n" + palette + Frame("ruby", 8, 8, 'r'));
    // A sheet in a folder starting with '_' is scratch and never loaded.
    w.WriteAsset("sprites/_scratch/test.sheet", "sheet test\npixels-per-unit 8\n\n" + palette + Frame("red", 16, 16, 'g'));
    w.WriteAsset("fonts/pellimor-5x7.font", test::ShippedFont());
}

const char* kCamera = test::kTestCamera;

// Loads a scene of the test content (the main camera first, unless the scene brings its own).
Scene* LoadScene(test::TestWorld& w, const std::string& body, const std::string& path = "scenes/frame",
                 bool withCamera = true) {
    // The file is written with the .scene extension but loaded by its path without it. Callers
    // assert on the returned pointer, because they look objects up by name or draw the scene
    // straight afterwards.
    w.WriteAsset(path + ".scene", (withCamera ? std::string(kCamera) + "\n" : std::string()) + body);
    return w.engine().LoadSceneNow(path);
}

Rgba8 WorldPixel(const Image& f, float x, float y) {
    // For example, (-1.75, 0.25) becomes pixel (18, 26). Floor keeps rounding in one direction on
    // both sides of zero, where a plain cast would turn -0.5 into pixel 0.
    return PixelAt(f, int(std::floor(32 + 8 * x)), int(std::floor(24 + 8 * y)));
}

int CountLog(const std::string& text) {
    int n = 0;
    // Adds 1 for a message that contains the text, however often it occurs in it, and looks at
    // messages of every type.
    for (const LogMessage& m : Log::History()) n += m.text.find(text) != std::string::npos;
    return n;
}

class SceneDrawFrame : public testing::Test {
protected:
    // Runs before the test body, so the sheets and the font are on disk by the time a test builds
    // its SceneFrame.
    void SetUp() override { WriteTestContent(world); }
    test::TestWorld world;
};

TEST_F(SceneDrawFrame, SpritesTilesAndTextLandOnTheirPixels) {
    PEL_REQUIRE_GL(window, 64, 48);
    // The sprites are 2 units wide and centred on their objects: Far spans x from -2 to 0, Near
    // from -1 to 1 and Ordered from 0.5 to 2.5, which leaves both overlaps and uncovered parts to
    // probe. The first tile row lies at y from -2 to -1 and the second below it, from -3 to -2.
    ASSERT_TRUE(LoadScene(world, R"(
object Far
  at (-1, 0, 1)
  component SpriteRenderer
    sprite = sprite:test/red

object Near
  at (0, 0, 0)
  component SpriteRenderer
    sprite = sprite:test/blue

# Farther than Near, but a higher sorting order puts it on top.
object Ordered
  at (1.5, 0, 5)
  component SpriteRenderer
    sprite = sprite:test/yellow
    sortingOrder = 1

object Ground
  component TileLayer
    origin = (-4, -2)
    legend = { G = grass, R = "other/ruby", M = mystery }
    tiles:
      |GGR|
      |M..|
  component TileLayerRenderer
    tileSheet = test

object Label
  at (0, 2, 0)
  component TextLabel
    text = "HI"
    pixelSize = 0.125
    color = #ffffff
)"));
    test::SceneFrame frame(world.assetsDir());
    frame.Draw(*window);
    const Image f = frame.Draw(*window);  // a second frame: caches in use, nothing reported twice

    struct Probe {
        float x, y;
        Rgba8 color;
        const char* what;
    };
    // The points are picked from those overlaps. At x = 0.75 both Near and Ordered cover the
    // pixel, and Ordered wins in spite of its z of 5, so sorting order is compared before depth.
    const Probe probes[] = {
        {-1.75f, 0.25f, kRed, "the far sprite where nothing covers it"},
        {-0.5f, 0.5f, kBlue, "the nearer sprite over the far one"},
        {0.25f, -0.5f, kBlue, "the nearer sprite alone"},
        {0.75f, 0.25f, kYellow, "a higher sorting order wins over a nearer z"},
        {2.25f, 0.25f, kYellow, "the ordered sprite alone"},
        {-3.5f, -1.5f, kGreen, "a tile named in the layer's sheet"},
        {-2.5f, -1.5f, kGreen, "the next tile of the row"},
        {-1.5f, -1.5f, kRed, "a tile name spelling out another sheet's sprite"},
        {-3.5f, -2.5f, kMagenta, "a tile name with no sprite draws the placeholder"},
        {-0.5f, -2.5f, kBackground, "an empty tile"},
        {3.5f, 2.5f, kBackground, "the camera's background"},
    };
    for (const Probe& p : probes) EXPECT_TRUE(NearColor(WorldPixel(f, p.x, p.y), p.color)) << p.what;

    // "HI" in the 5 x 7 font at one screen pixel per font pixel, centred on the label's point (0, 2),
    // which is pixel (32, 40).
    const test::Ink ink = test::InkOf(f, kWhite, 16, 48, 30, 48);
    EXPECT_GE(ink.count, 12) << "the label's glyphs";
    EXPECT_NEAR(ink.centreX(), 32, 1.0) << "centred across its point";
    EXPECT_NEAR(ink.centreY(), 40, 1.5) << "centred up and down on it";
    EXPECT_LE(ink.maxY - ink.minY + 1, 9) << "one line of the 7-pixel font";

    // Two frames were drawn, and the missing tile is met in both of them.
    EXPECT_EQ(CountLog("no tile sprite for the tile \"mystery\""), 1);
    // These counts describe the latest frame. Added up over the two frames, they would come to 6
    // sprites, 2 layers and 2 labels.
    EXPECT_EQ(frame.draw().stats().sprites, 3);
    EXPECT_EQ(frame.draw().stats().tileLayers, 1);
    EXPECT_EQ(frame.draw().stats().texts, 1);
    EXPECT_FALSE(frame.draw().stats().defaultCamera);
}

TEST(SceneDrawTransforms, FlipsRotationsAndMirroringScalesTurnTheSprite) {
    PEL_REQUIRE_GL(window, 64, 48);
    // "half" is red on its left and blue on its right.
    struct Case {
        const char* name;
        const char* object;
        Rgba8 left, right;
    };
    // Each mirroring swaps the halves once, so two of them cancel out: flipX together with a scale
    // of -1 shows red on the left again. The half turn swaps them too, and as the rows are alike
    // nothing else changes.
    const Case cases[] = {
        {"as drawn", "object S\n  component SpriteRenderer\n    sprite = sprite:test/half\n", kRed, kBlue},
        {"flipped", "object S\n  component SpriteRenderer\n    sprite = sprite:test/half\n    flipX = true\n", kBlue, kRed},
        {"mirrored by scale", "object S\n  scale (-1, 1)\n  component SpriteRenderer\n    sprite = sprite:test/half\n", kBlue, kRed},
        {"turned half round", "object S\n  rotation 180\n  component SpriteRenderer\n    sprite = sprite:test/half\n", kBlue, kRed},
        {"flipped and mirrored",
         "object S\n  scale (-1, 1)\n  component SpriteRenderer\n    sprite = sprite:test/half\n    flipX = true\n", kRed, kBlue},
        {"mirrored by its parent",
         "object P\n  scale (-1, 1)\n  object S\n    component SpriteRenderer\n      sprite = sprite:test/half\n", kBlue, kRed},
        {"twice as large", "object S\n  scale (2, 2)\n  component SpriteRenderer\n    sprite = sprite:test/half\n", kRed, kBlue},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case keeps a single object S in play, so no earlier sprite can cover or
        // replace the one being checked.
        test::TestWorld w;
        WriteTestContent(w);
        ASSERT_TRUE(LoadScene(w, c.object, "scenes/case" + std::to_string(n++)));
        test::SceneFrame frame(w.assetsDir());
        const Image f = frame.Draw(*window);
        EXPECT_TRUE(NearColor(WorldPixel(f, -0.5f, 0.5f), c.left));
        EXPECT_TRUE(NearColor(WorldPixel(f, 0.5f, 0.5f), c.right));
        // The point (1.5, 1.5) is outside a sprite reaching 1 unit from its centre and inside one
        // reaching 2. There it falls on the right half, hence blue.
        const bool large = std::string(c.name) == "twice as large";
        EXPECT_TRUE(NearColor(WorldPixel(f, 1.5f, 1.5f), large ? kBlue : kBackground)) << "extent";
    }
}

TEST_F(SceneDrawFrame, EqualOrdersDrawInSceneOrderWhateverTheKind) {
    PEL_REQUIRE_GL(window, 64, 48);
    // The three objects share z = 0 and the default sorting order, which leaves the order in the
    // file to decide. The upper row puts a red tile at x from 0 to 1, y from 0 to 1; the lower row
    // puts one at x from -1 to 0, y from -1 to 0.
    ASSERT_TRUE(LoadScene(world, R"(
object Earlier
  component SpriteRenderer
    sprite = sprite:test/blue

object Tiles
  component TileLayer
    origin = (-1, 0)
    legend = { R = "other/ruby" }
    tiles:
      |.R|
      |R.|

object Later
  at (-1, -1, 0)
  component SpriteRenderer
    sprite = sprite:test/yellow
)"));
    test::SceneFrame frame(world.assetsDir());
    const Image f = frame.Draw(*window);
    EXPECT_TRUE(NearColor(WorldPixel(f, 0.5f, 0.5f), kRed)) << "a layer listed after a sprite draws over it";
    // Earlier, a red tile and Later all cover this point, so it shows the last of the three.
    EXPECT_TRUE(NearColor(WorldPixel(f, -0.5f, -0.5f), kYellow)) << "a sprite listed after a layer draws over it";
    // The tile here is empty and Later ends at x = 0, so the first sprite shows through.
    EXPECT_TRUE(NearColor(WorldPixel(f, 0.5f, -0.5f), kBlue));
}

TEST_F(SceneDrawFrame, ColorAlphaBelowOneIsDitheredNeverBlended) {
    PEL_REQUIRE_GL(window, 64, 48);
    Scene* scene = LoadScene(world, "object S\n  component SpriteRenderer\n    sprite = sprite:test/red\n");
    ASSERT_TRUE(scene);
    // The pointer is kept across frames: the colour is changed on the live component, and the next
    // Draw has to pick it up.
    auto* r = world.engine().FindByName("S")->GetComponent<SpriteRenderer>();
    test::SceneFrame frame(world.assetsDir());
    // The sprite covers 16 x 16 pixels, one texel each, from (24, 16).
    auto coverage = [&](float alpha) {
        r->SetColor("_Color", {1, 1, 1, alpha});
        const Image f = frame.Draw(*window);
        int red = 0;
        for (int y = 16; y < 32; ++y)
            for (int x = 24; x < 40; ++x) {
                const Rgba8 p = PixelAt(f, x, y);
                // The comparison is exact, not NearColor, because any mixture of red and
                // background would be a third colour and has to fail.
                EXPECT_TRUE(p == kRed || p == kBackground) << "pixel " << x << ", " << y << " is blended";
                red += p == kRed;
            }
        return red;
    };
    EXPECT_EQ(coverage(1), 256);
    // The 16 x 16 square has 256 pixels, so half the alpha keeps 128 and a quarter keeps 64. The
    // counts are exact, which requires the dither pattern to spread evenly over the square.
    EXPECT_EQ(coverage(0.5f), 128);
    EXPECT_EQ(coverage(0.25f), 64);
    EXPECT_EQ(coverage(0), 0);
}

TEST_F(SceneDrawFrame, ParticlesAreQuadsThatFadeToTheirEndAlpha) {
    PEL_REQUIRE_GL(window, 64, 48);
    // With playOnAwake off, the one particle emitted by hand is the only one in the frame. The end
    // size of 1 keeps the quad as large as it started, so the probed point stays inside it while
    // it fades.
    ASSERT_TRUE(LoadScene(world, R"(
object Sparks
  component ParticleEmitter
    playOnAwake = false
    endAlpha = 0
    endSize = 1
)"));
    auto* e = world.engine().FindByName("Sparks")->GetComponent<ParticleEmitter>();
    e->Emit({2, -1, 0}, {0, 0, 0}, 1, 1, {0, 1, 0, 1});
    test::SceneFrame frame(world.assetsDir());
    Image f = frame.Draw(*window);
    EXPECT_TRUE(NearColor(WorldPixel(f, 2.25f, -0.75f), kGreen)) << "a fresh particle: its start colour";
    // The quad is centred on (2, -1) and ends at x = 2.5, a quarter of a unit short of this point.
    EXPECT_TRUE(NearColor(WorldPixel(f, 2.75f, -1.f), kBackground)) << "one unit wide around its position";
    // The age is set directly instead of running the engine for half a second, so the result does
    // not depend on time steps.
    e->particles()[0].remainingLifetime = 0.5f;
    f = frame.Draw(*window);
    // Half of pure green over half of the background gives 13, 153 and 38.5, and the tolerance of
    // 3 absorbs the rounding. Particles are blended here, whereas a sprite's alpha is dithered.
    EXPECT_TRUE(NearColor(WorldPixel(f, 2.25f, -0.75f), {13, 153, 38, 255}, 3)) << "half its life: half faded";
    EXPECT_EQ(frame.draw().stats().particles, 1);
}

TEST_F(SceneDrawFrame, TileGeometryIsRebuiltOnlyWhenTheLayerChanges) {
    ASSERT_TRUE(LoadScene(world, R"(
object Ground
  component TileLayer
    origin = (0, 0)
    legend = { G = grass }
    tiles:
      |GG|
  component TileLayerRenderer
    tileSheet = test
)"));
    auto* layer = world.engine().FindByName("Ground")->GetComponent<TileLayer>();
    test::SceneFrame frame(world.assetsDir());
    // Submit needs no window, so the rebuild counts are checked on machines without OpenGL as
    // well. Keep these steps ahead of the skip below.
    frame.Submit({64, 48});
    frame.Submit({64, 48});
    EXPECT_EQ(frame.draw().stats().tileRebuilds, 1u) << "a still layer is built once";
    // The row filled cells 0 and 1, so this adds a cell beyond the original tiles and the geometry
    // has to grow, not just change a sprite.
    layer->SetTile({2, 0}, "grass");
    frame.Submit({64, 48});
    frame.Submit({64, 48});
    // This counter runs on across frames, unlike the sprite count: four submits have caused one
    // rebuild for the first build and one for the edit.
    EXPECT_EQ(frame.draw().stats().tileRebuilds, 2u) << "an edit rebuilds it once";

    std::string why;
    Window* window = test::HeadlessGlWindow(&why);
    // The skip comes this late on purpose of the order above: only the pixel check depends on a
    // window, and why carries the reason into the test output.
    if (!window) GTEST_SKIP() << "no OpenGL in this environment: " << why;
    window->SetSize(64, 48);
    const Image f = frame.Draw(*window);
    EXPECT_TRUE(NearColor(WorldPixel(f, 2.5f, 0.5f), kGreen)) << "the added tile is drawn";
}

TEST_F(SceneDrawFrame, MissingSpritesDrawAPlaceholderAndAreReportedOnce) {
    PEL_REQUIRE_GL(window, 64, 48);
    // The sheet exists and only the frame name is unknown, so this covers a failed lookup inside a
    // loaded sheet.
    ASSERT_TRUE(LoadScene(world, "object Ghost\n  component SpriteRenderer\n    sprite = sprite:test/nothing\n"));
    test::SceneFrame frame(world.assetsDir());
    frame.Draw(*window);
    const Image f = frame.Draw(*window);
    EXPECT_TRUE(NearColor(WorldPixel(f, 0.f, 0.f), kMagenta));
    // The message names both the sprite and the object using it, and the second frame must not
    // repeat it.
    EXPECT_EQ(CountLog("no sprite \"test/nothing\" (used by the sprite renderer of \"Ghost\")"), 1);
}

TEST_F(SceneDrawFrame, SheetsInUnderscoreFoldersAreNotLoaded) {
    // _scratch/test.sheet draws "red" green; loading it would replace the real sheet.
    PEL_REQUIRE_GL(window, 64, 48);
    ASSERT_TRUE(LoadScene(world, "object S\n  component SpriteRenderer\n    sprite = sprite:test/red\n"));
    test::SceneFrame frame(world.assetsDir());
    EXPECT_TRUE(NearColor(WorldPixel(frame.Draw(*window), 0.f, 0.f), kRed));
}

// ---- cameras (no GL) ----

TEST_F(SceneDrawFrame, CamerasAreFoundAndTheMainOneIsTagged) {
    // With the test camera in front, the scene holds five cameras. The disabled component and the
    // one on an inactive object drop out, which leaves three.
    ASSERT_TRUE(LoadScene(world, R"(
object Reflection
  component Camera
    depth = -1
    renderTarget = "reflection"

object Off
  component Camera disabled

object Hidden
  inactive
  component Camera

object Second
  component Camera
    depth = 2
    viewport = (0.75, 0.75, 0.25, 0.25)
)"));
    test::SceneFrame frame(world.assetsDir());
    frame.Submit({640, 480});
    const SceneDraw& d = frame.draw();
    ASSERT_EQ(d.cameras().size(), 3u) << "the main camera, the reflection and the second; not the disabled or hidden";
    ASSERT_TRUE(d.mainCamera());
    // A size of 3 identifies the tagged test camera. Second has the higher depth, so picking the
    // main camera by depth would not pass the tag's rule.
    EXPECT_EQ(d.mainCamera()->orthographicSize, 3);
    EXPECT_EQ(d.mainCamera()->screenSize(), (Vec2i{640, 480}));
    int targets = 0;
    for (const OrthoCamera* c : d.cameras())
        if (c->targetTexture) {
            ++targets;
            EXPECT_EQ(c->targetTexture, frame.draw().RenderTarget("reflection"));
            EXPECT_EQ(c->targetTexture->size(), (Vec2i{640, 480})) << "a named target is as large as the frame";
            EXPECT_EQ(c->depth, -1);
        }
    // Makes sure the checks inside the loop ran, and ran for one camera only.
    EXPECT_EQ(targets, 1);
    EXPECT_FALSE(d.stats().defaultCamera);
}

TEST_F(SceneDrawFrame, AnArtResolutionTargetHoldsTheReferenceViewAtEveryWindowSize) {
    ASSERT_TRUE(LoadScene(world, R"(
object Reflection
  component Camera
    depth = -1
    renderTarget = "reflection"
    artResolutionTarget = true

object Mirror
  component Camera
    depth = -2
    renderTarget = "mirror"
)"));
    test::SceneFrame frame(world.assetsDir());
    // The frame is the largest whole multiple of 640 x 360 that fits the window. For 800 x 600 the
    // ratios are 1.25 and 1.67, so it stays at 640 x 360; for 3000 x 1100 they are 4.69 and 3.06,
    // so it is three times that, 1920 x 1080. The mirror follows the frame and the reflection
    // stays at the reference size.
    const struct {
        Vec2i window, reflection, mirror;
    } cases[] = {
        {{1280, 720}, {640, 360}, {1280, 720}},
        {{1920, 1080}, {640, 360}, {1920, 1080}},
        {{800, 600}, {640, 360}, {640, 360}},
        {{3000, 1100}, {640, 360}, {1920, 1080}},
    };
    for (const auto& c : cases) {
        // One SceneFrame serves all the cases, so the named targets also have to change size when
        // the window does.
        frame.Submit(FrameView(c.window, true), c.window);
        EXPECT_EQ(frame.draw().RenderTarget("reflection")->size(), c.reflection) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(frame.draw().RenderTarget("mirror")->size(), c.mirror) << c.window.x << "x" << c.window.y;
    }
    // Unframed (a target of its own size) there is no reference view to shrink to.
    frame.Submit({320, 200});
    EXPECT_EQ(frame.draw().RenderTarget("reflection")->size(), (Vec2i{320, 200}));
}

TEST_F(SceneDrawFrame, WithoutACameraADefaultViewIsUsedAndReportedOnce) {
    ASSERT_TRUE(world.engine().CreateEmptyScene("scenes/empty"));
    test::SceneFrame frame(world.assetsDir());
    // Submitted twice so that the count at the end can tell a single report from one per frame.
    frame.Submit({320, 180});
    frame.Submit({320, 180});
    EXPECT_TRUE(frame.draw().stats().defaultCamera);
    ASSERT_EQ(frame.draw().cameras().size(), 1u);
    EXPECT_EQ(frame.draw().mainCamera(), frame.draw().cameras()[0]);
    // Compared with a newly made Camera, not a number, so the fallback view has to follow the
    // component's own default.
    EXPECT_EQ(frame.draw().mainCamera()->orthographicSize, Camera().orthographicSize);
    EXPECT_EQ(CountLog("no camera in the loaded scenes"), 1);
}

using test::ScreenSize;

// Two classes do the same conversions, one for the scene and one for the renderer. If they drifted
// apart, a point picked through the scene camera would no longer match what is drawn there.
TEST(CameraView, SceneCameraAndRendererCameraAgreeOnConversions) {
    test::TestWorld world;
    world.engine().SetActiveScene(world.engine().CreateEmptyScene("scenes/cameras"));
    struct Case {
        Vec2i screen;
        Vec3 position;
        float size;
        Rect viewport;
    };
    // The cases vary one thing or more at a time: an off-centre position, a screen taller than it
    // is wide, and a viewport of half the width and height, which makes 800 x 600 into 400 x 300
    // pixels.
    const Case cases[] = {
        {{1280, 720}, {0, 0, -10}, 5.625f, {0, 0, 1, 1}},
        {{1920, 1080}, {3.5f, -2, -10}, 9, {0, 0, 1, 1}},
        {{800, 600}, {-12, 4, -5}, 2, {0.5f, 0.25f, 0.5f, 0.5f}},
        {{333, 777}, {0.25f, 0.75f, -10}, 7, {0, 0, 1, 1}},
    };
    const Vec3 worldPoints[] = {{0, 0, 0}, {1.5f, -2.25f, 0}, {-7, 3, 2}, {20, 11, 0}};
    const Vec3 screenPoints[] = {{0, 0, 0}, {100, 50, 0}, {640, 360, 0}, {1279, 719, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " size " << c.size);
        // Changes the global screen size for this pass and restores it when the pass ends, even if
        // a check fails.
        ScreenSize screen(c.screen.x, c.screen.y);
        GameObject* o = world.engine().CreateObject("Camera");
        o->SetPosition(c.position);
        auto* cam = o->AddComponent<Camera>();
        cam->orthographicSize = c.size;
        cam->viewport = c.viewport;
        OrthoCamera ortho;
        ToOrthoCamera(*cam, ortho);
        // The renderer's camera is told its screen size separately, and it must be the same one as
        // the global above or the two cannot agree.
        ortho.SetScreenSize(c.screen);
        EXPECT_EQ(ortho.pixelWidth(), cam->pixelWidth());
        EXPECT_EQ(ortho.pixelHeight(), cam->pixelHeight());
        EXPECT_FLOAT_EQ(ortho.aspect(), cam->aspect());
        // z is left out: the scene camera passes z through, the renderer's camera measures it from itself.
        for (Vec3 p : worldPoints) {
            const Vec3 a = cam->WorldToScreenPoint(p), b = ortho.WorldToScreenPoint(p);
            EXPECT_NEAR(a.x, b.x, 1e-3f);
            EXPECT_NEAR(a.y, b.y, 1e-3f);
            const Vec3 va = cam->WorldToViewportPoint(p), vb = ortho.WorldToViewportPoint(p);
            // The tolerance is tighter than for pixels because viewport coordinates run from 0 to
            // 1 across the view, not over hundreds of pixels.
            EXPECT_NEAR(va.x, vb.x, 1e-5f);
            EXPECT_NEAR(va.y, vb.y, 1e-5f);
        }
        // On the narrow 333 x 777 screen some of these points lie outside, so the conversions must
        // also agree beyond the edges.
        for (Vec3 s : screenPoints) {
            const Vec3 a = cam->ScreenToWorldPoint(s), b = ortho.ScreenToWorldPoint(s);
            EXPECT_NEAR(a.x, b.x, 1e-3f);
            EXPECT_NEAR(a.y, b.y, 1e-3f);
        }
        // Removes this pass's camera before the next one adds its own to the same scene.
        Engine::Destroy(o);
    }
}

TEST_F(SceneDrawFrame, PixelPerfectCameraPicksTheWholeNumberZoomAndSnaps) {
    // The scene brings its own MainCamera, so the last argument leaves out the shared one. The
    // position is deliberately off the pixel grid, to give the snapping something to do.
    ASSERT_TRUE(LoadScene(world, R"(
object PixelCam
  tag MainCamera
  at (0.3, -0.01, -10)
  component Camera
    depth = 1
  component PixelPerfectCamera
    referenceResolution = (320, 180)
    assetsPixelsPerUnit = 16
)", "scenes/pixel", false));
    GameObject* o = world.engine().FindByName("PixelCam");
    auto* pp = o->GetComponent<PixelPerfectCamera>();
    struct Case {
        Vec2i screen;
        int zoom;
    };
    // The zoom is the smaller of the two ratios to 320 x 180, rounded down but at least 1. For
    // 1000 x 600 they are 3.1 and 3.3, giving 3; for 300 x 200 the width ratio is below 1, so it
    // is raised to 1.
    const Case cases[] = {{{1280, 720}, 4}, {{1920, 1080}, 6}, {{1000, 600}, 3}, {{300, 200}, 1}};
    test::SceneFrame frame(world.assetsDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        ScreenSize screen(c.screen.x, c.screen.y);
        frame.Submit(c.screen);
        const OrthoCamera* main = frame.draw().mainCamera();
        ASSERT_TRUE(main);
        // Half the screen height in world units: 720 / (16 * 4) / 2 = 5.625. This is checked
        // before Apply is called, so Submit has to work the zoom out itself.
        EXPECT_FLOAT_EQ(main->orthographicSize, float(c.screen.y) / float(16 * c.zoom) / 2);
        pp->Apply();  // the component's own answer, from the same screen size
        EXPECT_FLOAT_EQ(main->orthographicSize, o->GetComponent<Camera>()->orthographicSize);
        // The snap is one art pixel in world units, so it is the same at each zoom.
        EXPECT_FLOAT_EQ(frame.draw().stats().pixelSnap, 1.f / 16);
        // On whole screen pixels, so the art grid lines up with the screen's.
        const float unit = 1.f / float(16 * c.zoom);
        // std::remainder gives the signed distance to the nearest multiple, so a position a
        // rounding error below a grid line still counts as on it. At zoom 4 the grid is 1/64.
        EXPECT_NEAR(std::remainder(main->position.x, unit), 0, 1e-5f);
        EXPECT_NEAR(std::remainder(main->position.y, unit), 0, 1e-5f);
        // Being on the grid is not enough: the camera may move by at most one screen pixel from
        // where the scene put it.
        EXPECT_NEAR(main->position.x, 0.3f, unit);
    }
}

TEST_F(SceneDrawFrame, LabelsMeasureWithTheFontWhileASceneDrawExists) {
    TextLabel label;
    label.text = "HI\nTHERE";
    label.pixelSize = 0.5f;
    // Taken before any SceneDraw exists, so it is an estimate made without the font, kept to
    // compare with at the end.
    const Vec2 guess = label.PreferredSize();
    {
        // The inner scope matters: the font measurement is in force only while this object lives,
        // and leaving the block ends it.
        test::SceneFrame frame(world.assetsDir());
        ASSERT_TRUE(frame.draw().font());
        const BitmapFont& font = *frame.draw().font();
        const Vec2 measured = label.PreferredSize();
        // The width is that of the longest line, THERE, not of the whole text, scaled by the
        // label's pixel size.
        EXPECT_FLOAT_EQ(measured.x, float(font.MeasureRun("THERE")) * 0.5f);
        EXPECT_GT(measured.y, float(font.cellHeight()) * 0.5f) << "two lines";
    }
    EXPECT_EQ(label.PreferredSize(), guess) << "the guesses come back when the drawing goes";
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// The game's framing: the view keeps its shape and its place in the middle of any window, black beside it.
TEST(FramedSceneDraw, TheViewSitsInTheMiddleWithBarsBesideItScaledOrNot) {
    PEL_REQUIRE_GL(window, 100, 60);
    test::TestWorld world;
    WriteTestContent(world);
    ASSERT_TRUE(LoadScene(world, "object Near\n  component SpriteRenderer\n    sprite = sprite:test/blue\n"));
    test::SceneFrame frame(world.assetsDir());
    struct Case {
        bool pixelPerfect;
        Rect shown;
        Vec2i bar, inside, centre;
    };
    // An 8 x 6 unit view (a 32 x 24 reference, drawn at twice that): pixel-perfect it stays 64 x 48 in
    // the middle of 100 x 60; smoothly it grows to the window's height, 80 x 60.
    const Case cases[] = {{true, {18, 6, 64, 48}, {5, 30}, {20, 8}, {50, 30}},
                          {false, {10, 0, 80, 60}, {5, 30}, {12, 2}, {50, 30}}};
    for (const Case& c : cases) {
        // The reference of 32 x 24 fits 100 x 60 by ratios of 3.1 and 2.5. Pixel-perfect rounds
        // down to 2, so 64 x 48 starts at ((100 - 64) / 2, (60 - 48) / 2) = (18, 6); smooth keeps
        // 2.5, so 80 x 60 starts at (10, 0).
        const ViewFrame view = FrameView({100, 60}, c.pixelPerfect, {32, 24});
        EXPECT_EQ(view.shown, c.shown);
        // The scene is drawn at 64 x 48 in both modes. Only the step that puts it in the window
        // differs, enlarging it by 1.25 in the smooth case.
        EXPECT_EQ(view.target, (Vec2i{64, 48}));
        const Image f = frame.DrawFramed(*window, view);
        const char* what = c.pixelPerfect ? "pixel-perfect" : "smooth";
        EXPECT_TRUE(NearColor(PixelAt(f, c.bar.x, c.bar.y), {0, 0, 0, 255})) << what << ": the bar beside the view";
        // The point is 2 pixels in from the lower-left corner of the shown area, so a view placed
        // slightly too far right or up would leave it black.
        EXPECT_TRUE(NearColor(PixelAt(f, c.inside.x, c.inside.y), kBackground)) << what << ": the view's own corner";
        EXPECT_TRUE(NearColor(PixelAt(f, c.centre.x, c.centre.y), kBlue)) << what << ": the sprite in the middle";
    }
}

}  // namespace
}  // namespace pel
