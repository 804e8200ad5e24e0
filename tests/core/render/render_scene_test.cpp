// Whole frames drawn on Mesa's software rasterizer into a small headless frame, checked pixel by pixel.
// The camera shows 8 x 6 world units on 64 x 48 pixels, so one world unit is 8 pixels and world (x, y)
// is pixel (32 + 8x, 24 + 8y) from the bottom-left.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/log.h"
#include "core/render/gl_context.h"
#include "core/render/bitmap_font.h"
#include "core/render/mesh.h"
#include "core/render/renderer.h"
#include "core/render/tile_grid.h"
#include "gl_test_window.h"

namespace pel {
namespace {

using test::NearColor;
using test::PixelAt;

// As fractions of 255 these are about 0.1, 0.2 and 0.3. The three channels differ from each other
// and from the pure colours below, so a background pixel cannot pass for a sprite, and a blend
// over it can be worked out per channel.
constexpr Rgba8 kClear{26, 51, 77, 255};
constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};
constexpr Rgba8 kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255};

// The size in world units is texels divided by ppu: 16 x 16 at 8 is 2 x 2 units, and 8 x 8 at 1 is
// 8 x 8 units. The pivot is the centre, so a translation places the sprite's middle. Each call
// makes a texture of its own, so two sprites from here do not share one, which matters to the draw
// call counts further down.
SpritePtr SolidSprite(Rgba8 c, int w, int h, float ppu, const std::string& name) {
    auto tex = std::make_shared<Texture>(Image(w, h, c), name);
    return Sprite::Create(tex, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, ppu, name);
}

// The result is checked with ASSERT_TRUE by the tests that use it, because they go on to
// dereference it for SubmitText.
FontPtr PixelFont() { return BitmapFont::Load(std::string(PELLIMOR_SOURCE_ASSETS) + "/fonts/pellimor-5x7.font"); }

// Pixel centre of a world point under the fixture's camera.
Rgba8 WorldPixel(const Image& f, float x, float y) { return PixelAt(f, int(32 + 8 * x), int(24 + 8 * y)); }

// googletest builds a new fixture for each test, so every test starts with a fresh renderer and
// camera, while the GL window behind them is the one the whole process shares.
class RenderScene : public testing::Test {
protected:
    void SetUp() override {
        // This is half the height of the view: 6 units on 48 pixels gives the 8 pixels per unit
        // that WorldPixel counts on. A test that changes the size or position here can no longer
        // read its pixels through WorldPixel.
        camera.orthographicSize = 3;
        camera.position = {0, 0, -10};
        camera.background = kClear.ToColor();
    }
    Renderer renderer;
    OrthoCamera camera;
};

TEST_F(RenderScene, SpritesTilesMeshAndTextLandOnTheirPixels) {
    // The size is set again in every test because the window is shared and other tests leave it at
    // theirs. The macro may skip by returning from the function, so it has to stand in the test
    // body itself, before anything that draws.
    PEL_REQUIRE_GL(window, 64, 48);
    FontPtr font = PixelFont();
    ASSERT_TRUE(font);

    auto tiles = std::make_shared<TileSet>();
    const int grass = tiles->Add(SolidSprite(kGreen, 8, 8, 8, "grass"));
    TileGrid layer(tiles);
    // A cell's coordinates are its lower left corner in world units: cell (-4, -3) covers x from
    // -4 to -3 and y from -3 to -2, so the check at (-3.5, -2.5) reads its middle.
    layer.SetTile({-4, -3}, grass);
    layer.SetTile({-3, -3}, grass);

    SpritePtr red = SolidSprite(kRed, 16, 16, 8, "red");    // 2 x 2 units
    SpritePtr blue = SolidSprite(kBlue, 16, 16, 8, "blue");
    Mesh tri("tri");
    // The probe at (-2.6, 1.9) below lies inside this triangle's bounding box but outside its
    // slanted edge, so a mesh drawn as a box would be caught.
    tri.SetVertices({{-3.5f, 1, 0}, {-2.5f, 1, 0}, {-3, 2, 0}});
    tri.SetColors({{1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}});
    tri.SetTriangles({0, 1, 2});

    renderer.BeginFrame();
    // The nearer sprite (smaller z) is submitted first: order must come from z, not from submission.
    SpriteDraw near;
    // Blue covers x from 0 to 2 and red covers -1 to 1, so they overlap from 0 to 1. The probes at
    // -0.5 and 0.5 fall on either side of where that overlap begins.
    near.sprite = blue.get();
    near.transform = Affine2::Translate({1, 0});
    near.order.z = 0.5f;
    renderer.Submit(near);
    // Submit takes the draw by copy, so the struct can be reused or be a temporary. The sprite,
    // mesh and material in it are plain pointers, and what they point to has to live until Render
    // is done.
    SpriteDraw far = near;
    far.sprite = red.get();
    far.transform = Affine2::Translate({0, 0});
    far.order.z = 1;
    renderer.Submit(far);
    renderer.Submit(TileDraw{&layer, {}, {1, 1, 1, 1}, nullptr, {}});
    renderer.Submit(MeshDraw{&tri, {}, {1, 1, 1, 1}, nullptr, nullptr, {}});
    TextSettings ts;
    ts.unitsPerPixel = 1.f / 8.f;  // one font pixel per screen pixel
    renderer.SubmitText(*font, "T<color=#ff0000>T</color>", ts, TextDraw{Affine2::Translate({2, 2}), {1, 1, 1, 1}, nullptr, {}});
    renderer.Render(*window, {&camera});
    const Image f = window->ReadFrame();
    ASSERT_EQ(f.width(), 64);
    ASSERT_EQ(f.height(), 48);

    EXPECT_TRUE(NearColor(WorldPixel(f, 3.5f, -2.5f), kClear)) << "background";
    EXPECT_TRUE(NearColor(WorldPixel(f, -3.5f, -2.5f), kGreen)) << "first tile";
    EXPECT_TRUE(NearColor(WorldPixel(f, -2.5f, -2.5f), kGreen)) << "second tile";
    EXPECT_TRUE(NearColor(WorldPixel(f, -1.5f, -2.5f), kClear)) << "no third tile";
    EXPECT_TRUE(NearColor(WorldPixel(f, -0.5f, 0), kRed)) << "far sprite outside the overlap";
    EXPECT_TRUE(NearColor(WorldPixel(f, 0.5f, 0), kBlue)) << "near sprite wins the overlap";
    EXPECT_TRUE(NearColor(WorldPixel(f, 1.5f, 0.5f), kBlue));
    EXPECT_TRUE(NearColor(WorldPixel(f, -3, 1.3f), kYellow)) << "mesh triangle";
    EXPECT_TRUE(NearColor(WorldPixel(f, -2.6f, 1.9f), kClear)) << "outside the triangle";

    // "T" at world (2, 2) = pixel (48, 40), top-left pivot: a 5-pixel bar on row 39, stem in column 50.
    EXPECT_TRUE(NearColor(PixelAt(f, 48, 39), kWhite)) << "bar of the first T";
    EXPECT_TRUE(NearColor(PixelAt(f, 50, 35), kWhite)) << "stem of the first T";
    EXPECT_TRUE(NearColor(PixelAt(f, 49, 35), kClear)) << "beside the stem";
    // The second T follows after 5 pixels and 1 of spacing, red from its tag.
    EXPECT_TRUE(NearColor(PixelAt(f, 56, 35), kRed)) << "stem of the tagged T";
    // The first T fills columns 48 to 52 and column 53 is the gap. The second starts at 54, which
    // puts its stem at 54 + 2 = 56.
    EXPECT_TRUE(NearColor(PixelAt(f, 53, 35), kClear)) << "spacing between glyphs";
}

// A driver that loses the context (on a resize or a display change) gets a new one: every texture,
// mesh, shader and stream buffer uploads again, and the same submissions draw the same picture; a context
// that is merely not current any more is taken back.
TEST_F(RenderScene, ANewContextDrawsTheSamePictureAsTheLostOne) {
    PEL_REQUIRE_GL(window, 64, 48);
    FontPtr font = PixelFont();
    ASSERT_TRUE(font);
    auto sea = std::make_shared<TileSet>();
    TileGrid layer(sea);
    // Every pass adds a new tile with its own texture, so this one layer needs three textures
    // uploaded again after the context is replaced. The tiles fill x from 0 to 3 and y from 2 to
    // 3, just above the text.
    for (int x = 0; x < 3; ++x) layer.SetTile({x, 2}, sea->Add(SolidSprite(kBlue, 8, 8, 8, "sea")));
    SpritePtr red = SolidSprite(kRed, 16, 16, 8, "red");
    Mesh tri("tri");
    tri.SetVertices({{-3.5f, 1, 0}, {-2.5f, 1, 0}, {-3, 2, 0}});
    tri.SetColors({{1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}});
    tri.SetTriangles({0, 1, 2});
    // Each call submits the same objects from scratch, with one sprite, tile layer, mesh and text
    // among them, so that every kind of GPU data is in use. With the input fixed, a difference
    // between two pictures can come only from the context.
    auto draw = [&] {
        renderer.BeginFrame();
        SpriteDraw sprite;
        sprite.sprite = red.get();
        renderer.Submit(sprite);
        renderer.Submit(TileDraw{&layer, {}, {1, 1, 1, 1}, nullptr, {}});
        renderer.Submit(MeshDraw{&tri, {}, {1, 1, 1, 1}, nullptr, nullptr, {}});
        TextSettings ts;
        ts.unitsPerPixel = 1.f / 8.f;
        renderer.SubmitText(*font, "TT", ts, TextDraw{Affine2::Translate({2, 2}), {1, 1, 1, 1}, nullptr, {}});
        renderer.Render(*window, {&camera});
        return window->ReadFrame();
    };
    const Image before = draw();
    // Without this check, two equally blank frames would pass the comparisons that follow.
    ASSERT_TRUE(NearColor(WorldPixel(before, 0, 0), kRed));

    const uint32_t generation = gl_context::Generation();
    // The sprites, layer, mesh and font made above are kept across this call. Drawing them again
    // must work from what they hold in memory, since objects of the old context are gone with it.
    ASSERT_TRUE(window->RemakeContext());
    EXPECT_EQ(gl_context::Generation(), generation + 1);
    const Image remade = draw();
    ASSERT_EQ(remade.width(), before.width());
    // The comparison is exact, with no tolerance, because the same driver draws the same
    // submissions both times.
    EXPECT_TRUE(remade.pixels() == before.pixels()) << "the picture changed with the new context";

    // This detaches the context from the thread without destroying it. EnsureContext then has to
    // make the existing one current again; making another would raise the generation and force all
    // uploads to be repeated.
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    ASSERT_TRUE(window->EnsureContext());
    EXPECT_EQ(gl_context::Generation(), generation + 1) << "a context that still works is kept";
    EXPECT_TRUE(draw().pixels() == before.pixels());
}

TEST_F(RenderScene, TintAlphaAndFlipShowOnScreen) {
    PEL_REQUIRE_GL(window, 64, 48);
    // Left half red, right half blue: flipping mirrors it about the pivot.
    Image img(2, 1);
    img.Set(0, 0, kRed);
    img.Set(1, 0, kBlue);
    auto tex = std::make_shared<Texture>(img, "halves");
    // At 0.5 pixels per unit each texel is 2 units wide, so the probes at x = -1 and x = 1 sit in
    // the middle of the red and the blue half.
    SpritePtr s = Sprite::Create(tex, {0, 0, 2, 1}, {0.5f, 0.5f}, 0.5f);  // 4 x 2 units

    renderer.BeginFrame();
    SpriteDraw d;
    d.sprite = s.get();
    d.transform = Affine2::Translate({0, 1.5f});
    renderer.Submit(d);
    d.transform = Affine2::Translate({0, -1.5f});
    // The flip and the tint are set after the first Submit and must not reach the sprite already
    // submitted, which is still expected unflipped and opaque.
    d.shape.flipX = true;
    d.color = {1, 1, 1, 0.5f};
    renderer.Submit(d);
    renderer.Render(*window, {&camera});
    const Image f = window->ReadFrame();
    EXPECT_TRUE(NearColor(WorldPixel(f, -1, 1.5f), kRed));
    EXPECT_TRUE(NearColor(WorldPixel(f, 1, 1.5f), kBlue));
    // Flipped and half transparent over the clear colour.
    const Rgba8 halfBlue{13, 26, 166, 255}, halfRed{141, 26, 38, 255};
    // Half blue over the clear colour is 26 / 2 = 13, 51 / 2 = 25.5 and 255 / 2 + 77 / 2 = 166.
    // The expected alpha is 255: a half transparent sprite must not leave the frame itself
    // see-through. The tolerance is 3 because two of the channels end in a half and may round
    // either way.
    EXPECT_TRUE(NearColor(WorldPixel(f, -1, -1.5f), halfBlue, 3));
    EXPECT_TRUE(NearColor(WorldPixel(f, 1, -1.5f), halfRed, 3));
}

TEST_F(RenderScene, SortingLayerAndOrderComeBeforeZ) {
    PEL_REQUIRE_GL(window, 64, 48);
    SpritePtr red = SolidSprite(kRed, 8, 8, 8, "r"), blue = SolidSprite(kBlue, 8, 8, 8, "b"),
              green = SolidSprite(kGreen, 8, 8, 8, "g");
    struct Case {
        const char* what;
        // The numbers in each row are sorting layer, sorting order and z, compared in that order.
        // A higher layer or order is drawn later and so ends on top, while for z the smaller value
        // does.
        DrawOrder first, second;  // first is red, second is blue
        Rgba8 expected;
    };
    const Case cases[] = {
        {"nearer z on top", {0, 0, 0.f}, {0, 0, 1.f}, kRed},
        {"higher order beats nearer z", {0, 0, -5.f}, {0, 1, 5.f}, kBlue},
        {"higher layer beats higher order", {1, 0, 5.f}, {0, 9, -5.f}, kRed},
        {"equal keys keep submission order", {0, 0, 0.f}, {0, 0, 0.f}, kBlue},
    };
    for (const Case& c : cases) {
        renderer.BeginFrame();
        // Red is submitted first in every case, so the rows that expect red can pass only if the
        // keys overrule submission order. With equal keys, blue covers red because it came later.
        renderer.Submit(SpriteDraw{red.get(), {}, {}, {1, 1, 1, 1}, nullptr, c.first});
        renderer.Submit(SpriteDraw{blue.get(), {}, {}, {1, 1, 1, 1}, nullptr, c.second});
        renderer.Render(*window, {&camera});
        EXPECT_TRUE(NearColor(WorldPixel(window->ReadFrame(), 0, 0), c.expected)) << c.what;
    }
    (void)green;
}

TEST_F(RenderScene, SpritesSharingATextureAndMaterialBatchIntoOneCall) {
    PEL_REQUIRE_GL(window, 64, 48);
    auto atlas = std::make_shared<Texture>(Image(4, 2, kWhite), "atlas");
    SpritePtr a = Sprite::Create(atlas, {0, 0, 2, 2}, {0.5f, 0.5f}, 8);
    SpritePtr b = Sprite::Create(atlas, {2, 0, 2, 2}, {0.5f, 0.5f}, 8);
    SpritePtr other = SolidSprite(kRed, 2, 2, 8, "other");
    MaterialPtr dither = Material::Create("Sprite Dither");

    // Runs one frame with whatever the callback submits and returns its draw calls. The count
    // covers that frame alone and does not add up over the calls below.
    auto frame = [&](auto&& submit) {
        renderer.BeginFrame();
        submit();
        renderer.Render(*window, {&camera});
        return renderer.stats().drawCalls;
    };
    // The sprites differ in texture rectangle, position and z, and none of that breaks a batch as
    // long as texture and material stay the same.
    EXPECT_EQ(frame([&] {
                  for (int i = 0; i < 100; ++i)
                      renderer.Submit(SpriteDraw{(i % 2 ? a : b).get(), Affine2::Translate({i * 0.01f, 0}), {}, {1, 1, 1, 1},
                                                 nullptr, {0, 0, float(i)}});
              }),
              1)
        << "one atlas, one material";
    // Here z falls as i rises, so draw order is i = 0 to 9 and the texture changes at each step.
    // Gathering the sprites by texture would save calls but put some of them at the wrong depth.
    EXPECT_EQ(frame([&] {
                  for (int i = 0; i < 10; ++i)
                      renderer.Submit(SpriteDraw{(i % 2 ? a : other).get(), {}, {}, {1, 1, 1, 1}, nullptr, {0, 0, float(-i)}});
              }),
              10)
        << "textures alternate in draw order";
    // Sprites 0 to 4, the dithered number 5, and 6 to 9 make three runs. The last run cannot join
    // the first, because number 5 lies between them in depth.
    EXPECT_EQ(frame([&] {
                  for (int i = 0; i < 10; ++i)
                      renderer.Submit(SpriteDraw{a.get(), {}, {}, {1, 1, 1, 1}, i == 5 ? dither.get() : nullptr, {0, 0, float(-i)}});
              }),
              3)
        << "a different material splits the run";
}

TEST_F(RenderScene, CamerasDrawByDepthIntoTheirViewports) {
    PEL_REQUIRE_GL(window, 64, 48);
    SpritePtr red = SolidSprite(kRed, 8, 8, 1, "big");  // 8 x 8 units: fills any view here
    OrthoCamera left = camera, right = camera, top = camera;
    // Half the frame is 32 x 48 pixels, so with the same orthographic size this view is 4 x 6
    // units, and world (0, 0) is in the middle of each half instead of at the seam.
    left.viewport = {0, 0, 0.5f, 1};
    left.background = kGreen.ToColor();
    right.viewport = {0.5f, 0, 0.5f, 1};
    right.background = kBlue.ToColor();
    right.cullingMask = ~(1u << 3);  // does not see layer 3
    top.depth = 5;                   // draws after the others, over them, without clearing
    top.clearFlags = CameraClear::Nothing;
    top.cullingMask = 1u << 7;

    renderer.BeginFrame();
    DrawOrder onLayer3;
    onLayer3.renderLayer = 3;
    renderer.Submit(SpriteDraw{red.get(), Affine2::Translate({0, 0}), {}, {1, 1, 1, 1}, nullptr, onLayer3});
    DrawOrder onLayer7;
    onLayer7.renderLayer = 7;
    SpritePtr dot = SolidSprite(kWhite, 8, 8, 8, "dot");
    renderer.Submit(SpriteDraw{dot.get(), Affine2::Translate({0, 2}), {}, {1, 1, 1, 1}, nullptr, onLayer7});
    // The list is given in the wrong order on purpose: the top camera comes first but must draw
    // last because of its depth.
    renderer.Render(*window, {&top, &right, &left});
    const Image f = window->ReadFrame();
    EXPECT_EQ(renderer.stats().cameras, 3);
    EXPECT_TRUE(NearColor(PixelAt(f, 10, 10), kRed)) << "left camera sees layer 3";
    EXPECT_TRUE(NearColor(PixelAt(f, 54, 10), kBlue)) << "right camera culls layer 3 and shows its background";
    // The top camera covers the whole frame; at world (0, 2) its white dot is over both halves' content.
    EXPECT_TRUE(NearColor(PixelAt(f, 30, 40), kWhite));
    // Seen by the top camera, the dot covers columns 28 to 35, on both sides of the seam at 32.
    // The half-width cameras would put it around column 16 or 48, so white at 30 and 34 can come
    // only from the top camera.
    EXPECT_TRUE(NearColor(PixelAt(f, 34, 40), kWhite));
}

TEST_F(RenderScene, ReflectionCameraRendersIntoATextureTheMainViewSamples) {
    PEL_REQUIRE_GL(window, 64, 48);
    auto target = std::make_shared<RenderTexture>(16, 16, "reflection");
    OrthoCamera reflection;
    reflection.targetTexture = target;
    reflection.background = kRed.ToColor();
    reflection.depth = 100;  // still drawn before the window's cameras, as the main view needs it
    reflection.cullingMask = 1u << 2;
    SpritePtr spot = SolidSprite(kYellow, 8, 8, 8, "spot");  // seen only by the reflection camera
    DrawOrder l2;
    l2.renderLayer = 2;

    Mesh quad("quad");
    quad.SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    quad.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    quad.SetTriangles({0, 1, 2, 2, 3, 0});
    MaterialPtr mat = Material::Create("Sprite");
    // The material refers to the texture the reflection camera draws into, so the main camera sees
    // this frame's reflection only if that camera is finished first.
    mat->SetMainTexture(target->texture());

    // The main view does not see the spot's layer. Yellow on the quad must therefore have come
    // through the texture and not from the sprite itself.
    camera.cullingMask = ~(1u << 2);
    renderer.BeginFrame();
    renderer.Submit(SpriteDraw{spot.get(), {}, {}, {1, 1, 1, 1}, nullptr, l2});
    // The scale of 2 makes the quad 4 x 4 units, from -2 to 2. World (-1.5, -1.5) is then at UV
    // 0.125, near the texture's corner, and (0.2, 0.2) at UV 0.55, near its middle.
    renderer.Submit(MeshDraw{&quad, Affine2::TRS({0, 0}, 0, {2, 2}), {1, 1, 1, 1}, mat.get(), nullptr, {}});
    renderer.Render(*window, {&camera, &reflection});
    const Image f = window->ReadFrame();
    EXPECT_TRUE(NearColor(WorldPixel(f, -1.5f, -1.5f), kRed)) << "reflection background";
    EXPECT_TRUE(NearColor(WorldPixel(f, 0.2f, 0.2f), kYellow)) << "what the reflection camera saw";
    EXPECT_TRUE(NearColor(WorldPixel(f, 3, 0), kClear)) << "main view around the quad";
    EXPECT_TRUE(NearColor(PixelAt(target->ReadPixels(), 8, 8), kYellow));
}

TEST_F(RenderScene, RefractionQuadShowsTheScreenBehindItShifted) {
    PEL_REQUIRE_GL(window, 64, 48);
    SpritePtr green = SolidSprite(kGreen, 32, 48, 8, "left"), blue = SolidSprite(kBlue, 32, 48, 8, "right");
    Mesh quad("haze");
    // Over the left half; its UVs point half a screen to the right.
    quad.SetVertices({{-4, -3, 0}, {0, -3, 0}, {0, 3, 0}, {-4, 3, 0}});
    // For this material UVs are positions on the screen from 0 to 1. World (-2, 0) is halfway
    // across the quad, so u is 0.75, which is pixel 48 or world x = 2, inside the blue half.
    quad.SetUVs({{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}});
    quad.SetTriangles({0, 1, 2, 2, 3, 0});
    MaterialPtr haze = Material::Create("Refraction");
    haze->SetColor({1, 1, 1, 1});

    renderer.BeginFrame();
    // The sprites are at z 1 and the quad at 0, so both are on the screen before it is copied for
    // the quad to sample.
    renderer.Submit(SpriteDraw{green.get(), Affine2::Translate({-2, 0}), {}, {1, 1, 1, 1}, nullptr, {0, 0, 1}});
    renderer.Submit(SpriteDraw{blue.get(), Affine2::Translate({2, 0}), {}, {1, 1, 1, 1}, nullptr, {0, 0, 1}});
    renderer.Submit(MeshDraw{&quad, {}, {1, 1, 1, 1}, haze.get(), nullptr, {0, 0, 0}});
    renderer.Render(*window, {&camera});
    const Image f = window->ReadFrame();
    EXPECT_EQ(renderer.stats().screenCopies, 1);
    EXPECT_TRUE(NearColor(WorldPixel(f, -2, 0), kBlue)) << "the left half shows the right half through the quad";
    EXPECT_TRUE(NearColor(WorldPixel(f, 2, 0), kBlue));

    // At the default alpha of 0.3 the quad only tints what is behind.
    haze->SetColor({1, 1, 1, 0.3f});
    // There is no BeginFrame here: the same submissions are drawn a second time. The material is
    // held by pointer, so its new alpha counts without submitting the quad again. Green at 0.7
    // gives 179 and blue at 0.3 gives 77.
    renderer.Render(*window, {&camera});
    const Rgba8 mixed = WorldPixel(window->ReadFrame(), -2, 0);
    EXPECT_TRUE(NearColor(mixed, {0, 179, 77, 255}, 3));
}

// A patch of haze one unit square at world (x, y), sampling the screen one unit square around (ux, uy).
Mesh HazePatch(float x, float y, float ux, float uy) {
    Mesh m("haze patch");
    m.SetVertices({{x - 0.5f, y - 0.5f, 0}, {x + 0.5f, y - 0.5f, 0}, {x + 0.5f, y + 0.5f, 0}, {x - 0.5f, y + 0.5f, 0}});
    // This is the world to pixel mapping of the fixture's camera divided by the frame size, so it
    // holds for a camera at the origin and 64 x 48 pixels. For ux = 2 the square runs from pixel
    // 44 to 52, which is u from 0.6875 to 0.8125.
    const float u0 = (32 + 8 * (ux - 0.5f)) / 64, u1 = (32 + 8 * (ux + 0.5f)) / 64;
    const float v0 = (24 + 8 * (uy - 0.5f)) / 48, v1 = (24 + 8 * (uy + 0.5f)) / 48;
    m.SetUVs({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    m.SetTriangles({0, 1, 2, 2, 3, 0});
    return m;
}

TEST_F(RenderScene, SmallRefractionPatchesCopyOnlyWhatTheySampleAndSeeEachOther) {
    PEL_REQUIRE_GL(window, 64, 48);
    SpritePtr green = SolidSprite(kGreen, 32, 48, 8, "left"), blue = SolidSprite(kBlue, 32, 48, 8, "right");
    // The first patch, on the green half, shows the blue half; the second, above it, shows the first.
    Mesh first = HazePatch(-2, 0, 2, 0), second = HazePatch(-2, 2, -2, 0);
    MaterialPtr haze = Material::Create("Refraction");
    haze->SetColor({1, 1, 1, 1});
    renderer.BeginFrame();
    renderer.Submit(SpriteDraw{green.get(), Affine2::Translate({-2, 0}), {}, {1, 1, 1, 1}, nullptr, {0, 0, 1}});
    renderer.Submit(SpriteDraw{blue.get(), Affine2::Translate({2, 0}), {}, {1, 1, 1, 1}, nullptr, {0, 0, 1}});
    // The first patch has the larger z and is drawn before the second. The second needs a copy
    // taken after that: if both shared one copy, it would show the green that was there before the
    // first patch.
    renderer.Submit(MeshDraw{&first, {}, {1, 1, 1, 1}, haze.get(), nullptr, {0, 0, 0.5f}});
    renderer.Submit(MeshDraw{&second, {}, {1, 1, 1, 1}, haze.get(), nullptr, {0, 0, 0}});
    renderer.Render(*window, {&camera});
    const Image f = window->ReadFrame();
    EXPECT_TRUE(NearColor(WorldPixel(f, -2, 0), kBlue)) << "the first patch shows the blue half";
    EXPECT_TRUE(NearColor(WorldPixel(f, -2, 2), kBlue)) << "the second patch sees the first one drawn";
    EXPECT_TRUE(NearColor(WorldPixel(f, -2, -2), kGreen)) << "beside the patches";
    EXPECT_EQ(renderer.stats().screenCopies, 2);
    // Each patch samples 8 x 8 = 64 pixels, and the limit of 1536 for both leaves room for a
    // margin around them. Two copies of the whole frame would be 6144 pixels.
    EXPECT_LT(renderer.stats().screenCopyPixels, 64 * 48 / 2) << "two copies of less than a quarter of the frame each";
    EXPECT_GT(renderer.stats().screenCopyPixels, 0);
}

// Pixels that differ between two frames of the same size.
int DifferentPixels(const Image& a, const Image& b) {
    // Counts the pixels instead of stopping at the first, so a failure shows whether a single edge
    // or the whole picture is off. The loops take their bounds from the first image, so the sizes
    // must match.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.Get(x, y) == b.Get(x, y) ? 0 : 1;
    return n;
}

TEST_F(RenderScene, ACameraBackdropIsOnePictureAtArtResolutionRedrawnOnlyWhenItChanges) {
    PEL_REQUIRE_GL(window, 64, 48);
    // Art of 4 pixels per unit on 8 screen pixels per unit: every art pixel is 2 x 2 screen pixels. A
    // striped far layer, a see-through near layer over half of it, and a foreground sprite in front.
    Image stripes(8, 8);
    // The pattern is uneven on purpose. Row 0 reads yellow, blue, red, yellow, red, blue, yellow,
    // blue, so a picture that is off by one art pixel differs from the right one.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) stripes.Set(x, y, (x + 2 * y) % 3 == 0 ? kYellow : (x % 2 ? kBlue : kRed));
    auto farTex = std::make_shared<Texture>(stripes, "far");
    SpritePtr farLayer = Sprite::Create(farTex, {0, 0, 8, 8}, {0.5f, 0.5f}, 4, "far");
    SpritePtr nearLayer = SolidSprite({255, 255, 255, 128}, 8, 4, 4, "near");
    SpritePtr front = SolidSprite(kGreen, 4, 4, 4, "front");
    // One art pixel is 1 / 4 = 0.25 units, or 2 screen pixels. Camera x of 0 and 0.125 lie in art
    // pixel 0 and 0.375 lies in art pixel 1, which decides the redraws in the table below.
    renderer.SetPixelSnap(0.25f);

    struct Step {
        const char* what;
        float farX;       // world x of the far layer
        float cameraX;    // world x of the camera
        bool camClears;   // the camera clears to its colour (a backdrop needs that)
        int redraws;      // pictures drawn again in that frame
    };
    // The steps build on each other, since each count depends on the picture left by the step
    // before, so their order matters. Going back to 0.125 costs a redraw although that view was
    // drawn earlier: the latest picture is the one that can be reused.
    const Step steps[] = {
        {"first frame", -1, 0, true, 1},
        {"the same frame again", -1, 0, true, 0},
        {"far layer one art pixel to the right", -0.75f, 0, true, 1},
        {"camera one screen pixel to the right, within the same art pixel", -0.75f, 0.125f, true, 0},
        {"camera on into the next art pixel", -0.75f, 0.375f, true, 1},
        {"camera back one screen pixel to the left, into the art pixel before", -0.75f, 0.125f, true, 1},
        {"a camera that does not clear draws everything as usual", -0.75f, 0.125f, false, 0},
    };
    // Clears the frame first, so that a camera that does not clear draws on the same ground each time.
    OrthoCamera clearer = camera;
    // Its lower depth puts it before the main camera, and its empty mask means it clears the frame
    // and draws nothing.
    clearer.depth = -1;
    clearer.cullingMask = 0;
    for (const Step& step : steps) {
        camera.position = {step.cameraX, 0, -10};
        camera.clearFlags = step.camClears ? CameraClear::SolidColor : CameraClear::Nothing;
        auto frame = [&](int backdropBelow) {
            // The far and near layers, at -32 and -30, are below the limit of -29 and go into the
            // backdrop. The green sprite is drawn over it separately.
            camera.backdropBelowOrder = backdropBelow;
            renderer.BeginFrame();
            DrawOrder farOrder, nearOrder, frontOrder;
            farOrder.sortingOrder = -32;
            nearOrder.sortingOrder = -30;
            renderer.Submit(SpriteDraw{front.get(), Affine2::Translate({0, 0}), {}, {1, 1, 1, 1}, nullptr, frontOrder});
            renderer.Submit(SpriteDraw{nearLayer.get(), Affine2::Translate({-1, 1}), {}, {1, 1, 1, 1}, nullptr, nearOrder});
            renderer.Submit(SpriteDraw{farLayer.get(), Affine2::Translate({step.farX, 0}), {}, {1, 1, 1, 1}, nullptr, farOrder});
            renderer.Render(*window, {&clearer, &camera});
            return window->ReadFrame();
        };
        const Image cached = frame(-29);
        // Taken as a copy before the plain frame is drawn, which replaces the renderer's counts.
        const RenderStats stats = renderer.stats();
        // The reference picture has the same submissions and camera but no backdrop. The two must
        // agree to the pixel, including where the see-through layer blends over the stripes.
        const Image plain = frame(OrthoCamera::kNoBackdrop);
        EXPECT_EQ(DifferentPixels(cached, plain), 0) << step.what;
        EXPECT_EQ(stats.backdrops, step.camClears ? 1 : 0) << step.what;
        EXPECT_EQ(stats.backdropRedraws, step.redraws) << step.what;
        // The plain frame in between does not count as a change of the picture.
        camera.clearFlags = CameraClear::SolidColor;
    }
}

// Centred on the origin and twice the given sizes: (3, 1) makes a quad of 6 x 2 units, with the
// texture stretched over it once.
Mesh UnitQuad(float halfWidth, float halfHeight) {
    Mesh m("quad");
    m.SetVertices({{-halfWidth, -halfHeight, 0}, {halfWidth, -halfHeight, 0}, {halfWidth, halfHeight, 0}, {-halfWidth, halfHeight, 0}});
    m.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.SetTriangles({0, 1, 2, 2, 3, 0});
    return m;
}

TEST_F(RenderScene, WaterCutsOutDarkReflectionsAndBlendsTheRest) {
    PEL_REQUIRE_GL(window, 64, 48);
    // Reflection texels: black, dark grey (brightness 0.1), white; each 16 pixels wide on screen.
    Image img(3, 1);
    img.Set(0, 0, {0, 0, 0, 255});
    img.Set(1, 0, {26, 26, 26, 255});
    img.Set(2, 0, {255, 255, 255, 255});
    auto reflection = std::make_shared<Texture>(img, "reflection");
    Mesh quad = UnitQuad(3, 1);
    MaterialPtr water = Material::Create("Water");
    water->SetMainTexture(reflection);
    // With pure blue water, red and green in the result can come only from the reflection.
    water->SetColor({0, 0, 1, 1});
    struct Case {
        const char* what;
        float cutout, blend;
        Rgba8 black, grey, white;
    };
    // With the defaults, black and grey (26 / 255 = 0.1) are below the cutout of 0.2 and show
    // plain water, while white is mixed half and half: 255 / 2 = 128 in red and green. A cutout of
    // 2 is above any brightness, so even white is cut out and the blend of 1 has no effect. A
    // cutout of 0 keeps even black.
    const Case cases[] = {
        {"defaults", 0.2f, 0.5f, kBlue, kBlue, {128, 128, 255, 255}},
        {"simplified visuals", 2, 1, kBlue, kBlue, kBlue},
        {"no cutout, all reflection", 0, 1, {0, 0, 0, 255}, {26, 26, 26, 255}, kWhite},
    };
    for (const Case& c : cases) {
        water->SetFloat("_CutoutLow", c.cutout);
        water->SetFloat("_Blend", c.blend);
        renderer.BeginFrame();
        renderer.Submit(MeshDraw{&quad, {}, {1, 1, 1, 1}, water.get(), nullptr, {}});
        renderer.Render(*window, {&camera});
        const Image f = window->ReadFrame();
        EXPECT_TRUE(NearColor(WorldPixel(f, -2, 0), c.black)) << c.what;
        EXPECT_TRUE(NearColor(WorldPixel(f, 0, 0), c.grey)) << c.what;
        EXPECT_TRUE(NearColor(WorldPixel(f, 2, 0), c.white)) << c.what;
    }
}

TEST_F(RenderScene, ScrollingUvMovesTheTextureWithTime) {
    PEL_REQUIRE_GL(window, 64, 48);
    Image img(2, 1);
    img.Set(0, 0, kRed);
    img.Set(1, 0, kBlue);
    auto stripes = std::make_shared<Texture>(img, "stripes");
    // Scrolling takes the UVs past 1, so the texture has to repeat. At t = 1 the right probe moves
    // from u = 0.75 to 1.25 and must wrap round to the red texel at 0.25, where clamping would
    // stay on blue.
    stripes->SetWrap(TextureWrap::Repeat);
    Mesh quad = UnitQuad(2, 1);
    MaterialPtr mat = Material::Create("Scrolling UV");
    mat->SetMainTexture(stripes);
    mat->SetFloat("_ScrollX", 0.5f);  // half the texture per second
    for (float t : {0.f, 1.f, 2.f}) {
        renderer.BeginFrame();
        renderer.SetTime(t);
        renderer.Submit(MeshDraw{&quad, {}, {1, 1, 1, 1}, mat.get(), nullptr, {}});
        renderer.Render(*window, {&camera});
        // At half a texture per second, one second swaps the two halves and two seconds bring the
        // picture back to where it began.
        const bool swapped = t == 1.f;
        const Image f = window->ReadFrame();
        EXPECT_TRUE(NearColor(WorldPixel(f, -1, 0), swapped ? kBlue : kRed)) << "t = " << t;
        EXPECT_TRUE(NearColor(WorldPixel(f, 1, 0), swapped ? kRed : kBlue)) << "t = " << t;
    }
}

TEST_F(RenderScene, BrokenShaderFallsBackToPlainSpritesAndSaysWhich) {
    PEL_REQUIRE_GL(window, 64, 48);
    // The log is shared by the whole process. Clearing its history makes sure that an error found
    // below was written by this test.
    Log::ClearHistory();
    // Keeps the expected error out of the test output while the history still records it. The
    // console is turned on again right after Render, so that later tests are not silenced.
    Log::SetConsoleEnabled(false);
    auto broken = std::make_shared<Shader>("Broken Look", "#version 330 core\nvoid main() { nonsense; }\n",
                                           std::vector<ShaderProperty>{});
    Material mat(broken, "broken");
    SpritePtr red = SolidSprite(kRed, 8, 8, 8, "r");
    renderer.BeginFrame();
    renderer.Submit(SpriteDraw{red.get(), {}, {}, {1, 1, 1, 1}, &mat, {}});
    renderer.Render(*window, {&camera});
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(NearColor(WorldPixel(window->ReadFrame(), 0, 0), kRed));
    bool named = false;
    // The message has to be an error and contain the shader's name; a general complaint about some
    // shader would not tell which one to mend.
    for (const LogMessage& m : Log::History()) named |= m.type == LogType::Error && m.text.find("Broken Look") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace pel
