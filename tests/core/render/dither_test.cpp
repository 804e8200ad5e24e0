// "_Color" alpha on the dither material becomes an ordered pattern of whole texels, never a blend.
#include <gtest/gtest.h>

#include "core/render/renderer.h"
#include "gl_test_window.h"

namespace pel {
namespace {

using test::PixelAt;

// One texel per screen pixel: a 16 x 16 white sprite at 16 pixels per unit seen by a camera 2 units tall
// on 32 x 32 pixels.
struct DitherFrame {
    Window* window;
    Renderer renderer;
    OrthoCamera camera;
    SpritePtr sprite;
    MaterialPtr material = Material::Create("Sprite Dither");

    explicit DitherFrame(Window* w) : window(w) {
        camera.orthographicSize = 1;
        camera.background = {0, 0, 0, 1};
        auto tex = std::make_shared<Texture>(Image(16, 16, {255, 255, 255, 255}), "white16");
        sprite = Sprite::Create(tex, {0, 0, 16, 16}, {0, 0}, 16);
    }
    // Which of the sprite's 16 x 16 pixels are drawn at this alpha.
    std::vector<std::vector<bool>> Lit(float alpha) {
        material->SetColor({1, 1, 1, alpha});
        renderer.BeginFrame();
        renderer.Submit(SpriteDraw{sprite.get(), Affine2::Translate({-0.5f, -0.5f}), {}, {1, 1, 1, 1}, material.get(), {}});
        renderer.Render(*window, {&camera});
        const Image f = window->ReadFrame();
        std::vector<std::vector<bool>> lit(16, std::vector<bool>(16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const Rgba8 p = PixelAt(f, 8 + x, 8 + y);
                EXPECT_TRUE(p.r == 0 || p.r == 255) << "never blended, got " << int(p.r);
                lit[size_t(y)][size_t(x)] = p.r > 128;
            }
        return lit;
    }
};

int Count(const std::vector<std::vector<bool>>& lit) {
    int n = 0;
    for (const auto& row : lit) n += int(std::count(row.begin(), row.end(), true));
    return n;
}

TEST(Dither, HalfAlphaIsACheckerboard) {
    PEL_REQUIRE_GL(window, 32, 32);
    DitherFrame d(window);
    const auto lit = d.Lit(0.5f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(lit[size_t(y)][size_t(x)], (x + y) % 2 == 0) << "texel " << x << ", " << y;
}

TEST(Dither, CoverageFollowsAlpha) {
    PEL_REQUIRE_GL(window, 32, 32);
    DitherFrame d(window);
    const std::pair<float, int> cases[] = {{0.f, 0}, {0.25f, 64}, {0.5f, 128}, {0.75f, 192}, {1.f, 256}};
    for (auto [alpha, drawn] : cases) EXPECT_EQ(Count(d.Lit(alpha)), drawn) << "alpha " << alpha;
    // A darker pattern always contains the lighter one, so fading never makes pixels jump around.
    const auto quarter = d.Lit(0.25f), half = d.Lit(0.5f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (quarter[size_t(y)][size_t(x)]) {
                EXPECT_TRUE(half[size_t(y)][size_t(x)]);
            }
}

}  // namespace
}  // namespace pel
