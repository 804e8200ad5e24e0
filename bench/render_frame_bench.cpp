// One game-sized frame on Mesa's software rasterizer at 1280 x 720: 2,000 sprites from one sheet, a
// 64 x 32 tile layer and a 1,000-triangle mesh whose vertices move every frame. Reports milliseconds per
// frame (glFinish included, so the rasterizer's work counts) and the draw calls the frame took.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "core/log.h"
#include "core/render/gl.h"
#include "core/render/mesh.h"
#include "core/render/pixel_perfect.h"
#include "core/render/renderer.h"
#include "core/render/tile_grid.h"
#include "sdl/sdl_window.h"

namespace pel {
namespace {

// Draws a synthetic scene of sprites, tiles and a waving mesh, and times the full rasterized frame
// and the CPU side separately. Both benchmarks build the same scene, submit it to a renderer with
// a time that advances by 1/60 s, and then render. The window is made on the first call and kept
// in a function-local static, so repeated runs of a benchmark share it, and callers must handle
// null. The full-frame benchmark obtains it before it constructs the scene and the renderer.
Window* BenchWindow() {
    static std::unique_ptr<Window> w = [] {
        WindowSettings s;
        s.headless = true;
        s.width = 1280;
        s.height = 720;
        s.targetFrameRate = 0;
        return CreateSdlWindow(s);
    }();
    return w.get();
}

// Owns everything the submitted draws refer to. Those draws hold raw pointers to the layer, mesh,
// material and sprites, so the scene must stay alive and in place until Render returns.
struct BenchScene {
    std::vector<SpritePtr> frames;
    std::vector<SpriteDraw> sprites;
    std::shared_ptr<TileSet> tiles = std::make_shared<TileSet>();
    TileGrid layer;
    Mesh mesh{"bench grid"};
    std::vector<Vec3> rest;
    MaterialPtr scrolling = Material::Create("Scrolling UV");
    OrthoCamera camera;

    BenchScene() {
        // A 128 x 128 sheet of 16 x 16 frames.
        Image img(128, 128);
        // Alpha is 0 wherever x or y is a multiple of 16, giving each frame a transparent first
        // row and column: (16, 5) is clear, (17, 5) opaque. The blue value wraps at 256, so an xor
        // of 127 gives 508 and is stored as 252.
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                img.Set(x, y, {uint8_t(x * 2), uint8_t(y * 2), uint8_t((x ^ y) * 4), uint8_t((x % 16 && y % 16) ? 255 : 0)});
        auto sheet = std::make_shared<Texture>(std::move(img), "bench sheet");
        // Frames run row by row, eight to a row. The integer division picks the row before the
        // cast: i = 10 starts at (32, 16).
        for (int i = 0; i < 64; ++i)
            frames.push_back(Sprite::Create(sheet, {float(i % 8) * 16, float(i / 8) * 16, 16, 16}, {0.5f, 0}, 16));

        camera.SetScreenSize({1280, 720});
        PixelPerfectSettings pp;
        ApplyPixelPerfect(pp, camera);  // 20 x 11.25 units
        // The fixed seed repeats the same scene with the same standard library. Adding or
        // reordering a draw from rng changes every sprite after it. Positions stay inside the 20 x
        // 11.25 view.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(-10, 10), uy(-5.6f, 5.6f), uz(-5, 5), ur(0, 1);
        for (int i = 0; i < 2000; ++i) {
            SpriteDraw d;
            d.sprite = frames[size_t(i) % frames.size()].get();
            // About one sprite in five is rotated. The angle is drawn only for those, so sprites
            // do not all take the same number of random values.
            const float rot = ur(rng) < 0.2f ? ur(rng) * 360 : 0;
            d.transform = Affine2::TRS({ux(rng), uy(rng)}, rot, {1, 1});
            d.shape.flipX = ur(rng) < 0.5f;
            d.color = {1, 1, 1, ur(rng) < 0.1f ? 0.5f : 1.f};
            d.order.z = uz(rng);
            sprites.push_back(d);
        }
        for (int i = 0; i < 8; ++i) tiles->Add(frames[size_t(i)]);
        layer.SetTileSet(tiles);
        // Tile ids run from 1 to 8, matching the eight frames added above: x = 1, y = 1 gives 1 +
        // 10 % 8 = 3. Subtracting 32 and 16 centres the layer on the origin.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) layer.SetTile({x - 32, y - 16}, 1 + (x * 7 + y * 3) % 8);

        // 25 x 20 quads = 1,000 triangles.
        const int cols = 25, rows = 20;
        std::vector<Vec2> uv;
        std::vector<int> tris;
        // Neighbouring quads share vertices, so there are 21 x 26 = 546, with uv in the same order
        // as rest. The casts prevent integer division, which would collapse the grid.
        for (int i = 0; i <= rows; ++i)
            for (int j = 0; j <= cols; ++j) {
                rest.push_back({float(j) / cols - 0.5f, float(i) / rows - 0.5f, 0});
                uv.push_back({float(j) / cols, float(i) / rows});
            }
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                // A row holds cols + 1 = 26 vertices. For i = 1, j = 2 the corners are a = 28, b =
                // 29, c = 54, d = 55; both triangles share the diagonal a-d and wind the same way.
                const int a = i * (cols + 1) + j, b = a + 1, c = a + cols + 1, d = c + 1;
                tris.insert(tris.end(), {a, b, d, d, c, a});
            }
        mesh.SetVertices(rest);
        mesh.SetUVs(uv);
        mesh.SetTriangles(tris);
        scrolling->SetMainTexture(sheet);
        scrolling->SetFloat("_ScrollX", 0.1f);
    }

    void Submit(Renderer& r, float t) {
        r.BeginFrame();
        r.SetTime(t);
        r.Submit(TileDraw{&layer, {}, {1, 1, 1, 1}, nullptr, {0, 0, 10}});
        for (const SpriteDraw& d : sprites) r.Submit(d);
        // Starting from the rest positions each time keeps the wave from accumulating. The shift
        // of at most 0.01 becomes 0.16 units once the mesh is scaled by 16 in x.
        std::vector<Vec3> v = rest;
        for (Vec3& p : v) p.x += 0.01f * std::sin(p.y * 30 + t * 3);
        mesh.SetVertices(std::move(v));
        r.Submit(MeshDraw{&mesh, Affine2::TRS({0, 0}, 0, {16, 8}), {1, 1, 1, 0.6f}, scrolling.get(), nullptr, {0, 0, -6}});
    }
};

void BM_RenderFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Window* window = BenchWindow();
    Log::SetConsoleEnabled(true);
    if (!window) {
        state.SkipWithError("no OpenGL available (headless window failed)");
        return;
    }
    // The window outlives a single run, so its size is set again each time.
    window->SetSize(1280, 720);
    BenchScene scene;
    Renderer r;
    float t = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Submit(r, t);
        r.Render(*window, {&scene.camera});
        // GL may only have queued the work when Render returns. Without this wait the clock would
        // stop before the pixels were finished.
        glFinish();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        t += 1.f / 60;
    }
    // Divides the summed time by the iterations: 50 ms over 10 frames reports 5.
    state.counters["ms_per_frame"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = benchmark::Counter(r.stats().drawCalls);
    state.counters["triangles"] = benchmark::Counter(r.stats().triangles);
}
// Wall time is used because the software rasterizer can work on other threads, which the main
// thread's CPU time would miss.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side alone: submitting, sorting and streaming the sprite quads, with no camera drawing.
void BM_RenderFrameSortAndStream(benchmark::State& state) {
    BenchScene scene;
    Renderer r;
    RenderTexture unused(1, 1);
    float t = 0;
    for (auto _ : state) {
        scene.Submit(r, t);
        // The 1 x 1 texture only fills the target parameter, since the camera list is empty.
        r.Render(unused, {});
        t += 1.f / 60;
    }
    state.counters["quads"] = benchmark::Counter(r.stats().quads);
}
BENCHMARK(BM_RenderFrameSortAndStream)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pel
