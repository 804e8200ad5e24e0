// Sprite quads: pivot, flips about the pivot, rotation and scale, 9-slicing and tiling.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/render/sprite_geometry.h"

namespace pel {
namespace {

// A 16 x 8 pixel sprite on a 32 x 32 texture at (8, 4), 8 pixels per unit: 2 x 1 units.
SpritePtr TestSprite(Vec2 pivot) {
    // The rect's four edges give four different texture fractions, 0.25 and 0.75 across and 0.125
    // and 0.375 up, so a mixed-up edge or axis shows in the UV checks.
    auto tex = std::make_shared<Texture>(Image(32, 32), "t");
    return Sprite::Create(tex, {8, 4, 16, 8}, pivot, 8);
}

// Smallest rect around count vertices from first on; the default count is cut down to what is
// left. first must not pass v.size(), because the unsigned subtraction would wrap. With no
// vertices the seed values remain and the size comes out negative.
Rect Bounds(const std::vector<Vertex>& v, size_t first = 0, size_t count = SIZE_MAX) {
    count = std::min(count, v.size() - first);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = first; i < first + count; ++i) {
        x0 = std::min(x0, v[i].x);
        y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x);
        y1 = std::max(y1, v[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(SpriteGeometry, PlainQuadSitsOnItsPivotWithTexelUvs) {
    std::vector<Vertex> v;
    // The pivot lies 0.25 * 2 = 0.5 units in from the left edge, so a pivot placed at x = 10 puts
    // that edge at 9.5. The return value counts quads, each four vertices.
    ASSERT_EQ(AppendSpriteQuads(*TestSprite({0.25f, 0}), {}, Affine2::Translate({10, 5}), {1, 2, 3, 4}, v), 1);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(Bounds(v), (Rect{9.5f, 5, 2, 1}));
    // v[0] and v[2] are opposite corners, so these four values cover the whole rect: 8 to 8 + 16
    // across and 4 to 4 + 8 up, over 32.
    EXPECT_FLOAT_EQ(v[0].u, 8.f / 32);
    EXPECT_FLOAT_EQ(v[0].v, 4.f / 32);
    EXPECT_FLOAT_EQ(v[2].u, 24.f / 32);
    EXPECT_FLOAT_EQ(v[2].v, 12.f / 32);
    EXPECT_EQ(v[3].color, (Rgba8{1, 2, 3, 4}));
}

TEST(SpriteGeometry, FlipsMirrorAboutThePivot) {
    struct Case {
        bool fx, fy;
        Rect bounds;
        bool uFlipped, vFlipped;
    };
    // Unflipped, the sprite spans -0.5 to 1.5 in x. Mirrored about the pivot at 0 that becomes
    // -1.5 to 0.5, and 0 to 1 in y becomes -1 to 0.
    const Case cases[] = {
        {false, false, {-0.5f, 0, 2, 1}, false, false},
        {true, false, {-1.5f, 0, 2, 1}, true, false},
        {false, true, {-0.5f, -1, 2, 1}, false, true},
        {true, true, {-1.5f, -1, 2, 1}, true, true},
    };
    for (const Case& c : cases) {
        std::vector<Vertex> v;
        SpriteShape shape;
        shape.flipX = c.fx;
        shape.flipY = c.fy;
        AppendSpriteQuads(*TestSprite({0.25f, 0}), shape, {}, {255, 255, 255, 255}, v);
        EXPECT_EQ(Bounds(v), c.bounds) << c.fx << c.fy;
        // The vertex with the smallest x carries the texture's right edge when flipped in x.
        auto left = std::min_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; });
        // Vertices are found by position, not by index, so the check holds whether a flip moves
        // the corners or swaps their UVs.
        EXPECT_FLOAT_EQ(left->u, c.uFlipped ? 24.f / 32 : 8.f / 32);
        auto low = std::min_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.y < b.y; });
        EXPECT_FLOAT_EQ(low->v, c.vFlipped ? 12.f / 32 : 4.f / 32);
    }
}

TEST(SpriteGeometry, RotationAndScaleTurnAboutThePivot) {
    std::vector<Vertex> v;
    // Scale must come before rotation: (4, 0) turns to (0, 4) and (0, 3) to (-3, 0), then both
    // move by (1, 1). The other order would give a 2 x 6 box.
    AppendSpriteQuads(*TestSprite({0, 0}), {}, Affine2::TRS({1, 1}, 90, {2, 3}), {255, 255, 255, 255}, v);
    // 2 x 1 units scaled to 4 x 3, turned a quarter left about (1, 1).
    const Rect b = Bounds(v);
    EXPECT_NEAR(b.x, -2, 1e-5f);
    EXPECT_NEAR(b.y, 1, 1e-5f);
    EXPECT_NEAR(b.width, 3, 1e-5f);
    EXPECT_NEAR(b.height, 4, 1e-5f);
}

TEST(SpriteGeometry, SlicedSpriteKeepsCornersAndStretchesTheMiddle) {
    SpritePtr s = TestSprite({0.5f, 0.5f});
    s->border = {4, 2, 4, 2};  // 0.5 and 0.25 units
    SpriteShape shape{SpriteDrawMode::Sliced, {6, 3}, false, false};
    std::vector<Vertex> v;
    // Three columns by three rows, four vertices each, so quad k starts at v[4 * k]: 0 is the
    // bottom-left corner and 16 the centre. The centre is 6 - 2 * 0.5 = 5 wide and 3 - 2 * 0.25 =
    // 2.5 high.
    ASSERT_EQ(AppendSpriteQuads(*s, shape, {}, {255, 255, 255, 255}, v), 9);
    EXPECT_EQ(Bounds(v), (Rect{-3, -1.5f, 6, 3}));
    EXPECT_EQ(Bounds(v, 0, 4), (Rect{-3, -1.5f, 0.5f, 0.25f})) << "bottom-left corner keeps its size";
    EXPECT_EQ(Bounds(v, 16, 4), (Rect{-2.5f, -1.25f, 5, 2.5f})) << "centre stretches";
    EXPECT_FLOAT_EQ(v[16].u, 12.f / 32) << "centre samples inside the border";
    EXPECT_FLOAT_EQ(v[16].v, 6.f / 32);

    // Smaller than its borders: the borders shrink evenly and the middle disappears.
    v.clear();
    shape.size = {0.5f, 3};
    // Two 0.5 borders do not fit in 0.5, so each becomes 0.25 and the middle column goes, leaving
    // 2 x 3 quads. Quads are appended, so without the clear the old ones would widen the bounds.
    EXPECT_EQ(AppendSpriteQuads(*s, shape, {}, {255, 255, 255, 255}, v), 6);
    EXPECT_EQ(Bounds(v), (Rect{-0.25f, -1.5f, 0.5f, 3}));
}

TEST(SpriteGeometry, TiledSpriteRepeatsAtItsOwnSizeAndCutsTheLastCopy) {
    // 2 x 1 units, pivot at the bottom centre, over a 5 x 1.5 rectangle: three copies a row (the third
    // half wide), two rows (the top one half high).
    SpriteShape shape{SpriteDrawMode::Tiled, {5, 1.5f}, false, false};
    std::vector<Vertex> v;
    ASSERT_EQ(AppendSpriteQuads(*TestSprite({0.5f, 0}), shape, {}, {255, 255, 255, 255}, v), 6);
    EXPECT_EQ(Bounds(v), (Rect{-2.5f, 0, 5, 1.5f}));
    EXPECT_EQ(Bounds(v, 0, 4), (Rect{-2.5f, 0, 2, 1})) << "the first copy is whole, at the lower left";
    EXPECT_EQ(Bounds(v, 8, 4), (Rect{1.5f, 0, 1, 1})) << "the last of a row is cut to fit";
    EXPECT_FLOAT_EQ(v[8].u, 8.f / 32) << "a cut copy starts at the picture's left edge";
    EXPECT_FLOAT_EQ(v[9].u, 16.f / 32) << "and shows only the part that fits";
    EXPECT_FLOAT_EQ(v[22].v, 8.f / 32) << "the top row shows the lower half of the picture";

    // A rectangle so large it would be millions of copies draws nothing rather than stall the frame.
    v.clear();
    shape.size = {1e6f, 1e6f};
    EXPECT_EQ(AppendSpriteQuads(*TestSprite({0.5f, 0}), shape, {}, {255, 255, 255, 255}, v), 0);
}

TEST(SpriteGeometry, NothingForMissingTextureOrEmptyRect) {
    std::vector<Vertex> v;
    Sprite s;
    EXPECT_EQ(AppendSpriteQuads(s, {}, {}, {}, v), 0);
    SpritePtr e = TestSprite({0, 0});
    // This sprite still has its texture, so the empty rect alone must stop the quad.
    e->rect.width = 0;
    EXPECT_EQ(AppendSpriteQuads(*e, {}, {}, {}, v), 0);
    EXPECT_TRUE(v.empty());
}

}  // namespace
}  // namespace pel
