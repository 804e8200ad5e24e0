/*
 * Builds one fixed test scene and redraws it as a function of time, so the picture depends only on
 * the time passed in and the window. The constructor loads assets and prepares meshes, materials
 * and a reflection texture; DrawFrame then places the cameras, submits draws that point into that
 * scene, and renders them. The cameras must be set up before the draws, because the walker, shaft,
 * water and haze are placed from the main camera's visible rectangle or projection. RunRenderDemo
 * owns the loop: it checks the assets, draws, presents and advances time.
 */
#include "core/render/demo_scene.h"

#include <cmath>
#include <cstdio>

#include "core/log.h"
#include "core/render/bitmap_font.h"
#include "core/render/mesh.h"
#include "core/render/pixel_art_sheet.h"
#include "core/render/pixel_perfect.h"
#include "core/render/renderer.h"
#include "core/render/screenshot.h"
#include "core/render/tile_grid.h"
#include "core/render/window.h"

namespace pel {

namespace {
constexpr int kWaterLayer = 4;
constexpr float kWaterLine = -4.f;
constexpr float kReflectionThickness = 1.6f;

// A soft vertical stripe pattern for the light shaft; it repeats as the UVs scroll.
TexturePtr MakeStripeTexture() {
    // Colour is the same everywhere and only alpha varies: columns 1, 2 and 5 get 40 and the rest
    // 12, so the stripes run along v.
    Image img(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t a = uint8_t((x == 1 || x == 2 || x == 5) ? 40 : 12);
            img.Set(x, y, {255, 240, 200, a});
        }
    auto t = std::make_shared<Texture>(std::move(img), "demo stripes");
    // The shaft's UVs go up to 8 and scroll, so the texture has to tile rather than clamp at its
    // edge.
    t->SetWrap(TextureWrap::Repeat);
    return t;
}

// A (cols x rows) grid over [-0.5, 0.5]^2 with UVs 0..1; the water ripples it every frame.
void BuildGrid(Mesh& m, int cols, int rows, std::vector<Vec3>& rest) {
    rest.clear();
    std::vector<Vec2> uv;
    std::vector<int> tris;
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j) {
            // Vertices are stored row by row from the bottom, cols + 1 to a row, which is the
            // layout the triangle indices below rely on.
            rest.push_back({float(j) / float(cols) - 0.5f, float(i) / float(rows) - 0.5f, 0});
            // Mirror: the top edge (the water line) shows the bottom of the reflection.
            uv.push_back({float(j) / float(cols), 1.f - float(i) / float(rows)});
        }
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            // Corners of one cell: a and b on the lower row, c and d directly above. With 24
            // columns, cell i = 1, j = 2 gives a = 27, b = 28, c = 52, d = 53.
            const int a = i * (cols + 1) + j, b = a + 1, c = a + cols + 1, d = c + 1;
            tris.insert(tris.end(), {a, b, d, d, c, a});
        }
    m.SetVertices(rest);
    m.SetUVs(uv);
    m.SetTriangles(tris);
}
}  // namespace

// Owns what the submitted draws point at. Draw items hold plain pointers, so these objects must
// outlive the Render call that ends each frame.
struct RenderDemo::Scene {
    bool ok = true;
    SpriteLibrary sprites;
    FontPtr font;
    std::shared_ptr<TileSet> tileSet = std::make_shared<TileSet>();
    TileGrid ground;
    Mesh shaft{"light shaft"}, spinner{"spinner"}, water{"water"}, haze{"haze"};
    // Undisturbed water vertices; each frame's ripple starts from this copy, so offsets don't add
    // up over time.
    std::vector<Vec3> waterRest;
    MaterialPtr scrolling = Material::Create("Scrolling UV");
    MaterialPtr dither = Material::Create("Sprite Dither");
    MaterialPtr waterMat = Material::Create("Water");
    MaterialPtr hazeMat = Material::Create("Refraction");
    RenderTexturePtr reflection = std::make_shared<RenderTexture>(320, 26, "reflection");
    OrthoCamera main, reflectionCam;
    PixelPerfectSettings pixels{16, {320, 180}, false, true};
};

RenderDemo::RenderDemo(const std::string& assetsRoot) : scene_(std::make_unique<Scene>()) {
    Scene& s = *scene_;
    const std::string root = assetsRoot.empty() ? std::string(PELLIMOR_SOURCE_ASSETS) : assetsRoot;
    // The &= doesn't short-circuit, so later assets are still loaded after a failure and one run
    // can report several problems.
    s.ok &= s.sprites.LoadSheetFile(root + "/sprites/_examples/robot.sheet");
    s.ok &= s.sprites.LoadSheetFile(root + "/sprites/_examples/tiles.sheet");
    s.font = BitmapFont::Load(root + "/fonts/pellimor-5x7.font");
    s.ok &= s.font != nullptr;

    const int grass = s.tileSet->Add(s.sprites.Find("tiles/grass"));
    const int dirt = s.tileSet->Add(s.sprites.Find("tiles/dirt"));
    const int stone = s.tileSet->Add(s.sprites.Find("tiles/stone"));
    s.ground.SetTileSet(s.tileSet);
    // The ground is 32 columns wide, x from -16 to 15, with two dirt rows under one grass row; the
    // stone ledge below covers x from -7 to -4.
    for (int x = -16; x < 16; ++x) {
        s.ground.SetTile({x, -4}, dirt);
        s.ground.SetTile({x, -3}, dirt);
        s.ground.SetTile({x, -2}, grass);
    }
    for (int x = -7; x < -3; ++x) s.ground.SetTile({x, 1}, stone);

    // The origin is at the top edge, so DrawFrame can hang the shaft from the top of the view. It
    // widens from 0.8 units at the top to 2.4 at the bottom, 7 units down.
    s.shaft.SetVertices({{-0.4f, 0, 0}, {0.4f, 0, 0}, {1.6f, -7, 0}, {-0.8f, -7, 0}});
    s.shaft.SetUVs({{0, 0}, {1.5f, 0}, {4, 8}, {0, 8}});
    s.shaft.SetTriangles({0, 1, 2, 2, 3, 0});
    s.scrolling->SetMainTexture(MakeStripeTexture());
    s.scrolling->SetFloat("_ScrollX", 0.25f);
    s.scrolling->SetFloat("_ScrollY", -0.1f);

    s.spinner.SetVertices({{0, 0.8f, 0}, {-0.7f, -0.4f, 0}, {0.7f, -0.4f, 0}});
    s.spinner.SetColors({{1, 0.4f, 0.3f, 1}, {0.3f, 1, 0.5f, 1}, {0.3f, 0.5f, 1, 1}});
    s.spinner.SetTriangles({0, 1, 2});

    BuildGrid(s.water, 24, 4, s.waterRest);
    // The water samples the texture that the reflection camera renders into.
    s.waterMat->SetMainTexture(s.reflection->texture());
    s.haze.SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    s.haze.SetTriangles({0, 1, 2, 2, 3, 0});

    s.reflectionCam.targetTexture = s.reflection;
    // Hides layer 4, used by the water and the haze, from the reflection camera. Without this the
    // water would be drawn into the very texture it is reading.
    s.reflectionCam.cullingMask = ~(1u << kWaterLayer);
    s.reflectionCam.background = {0.08f, 0.1f, 0.16f, 1};
}

// Defined here because unique_ptr needs the complete Scene type to delete it, and the header only
// declares it.
RenderDemo::~RenderDemo() = default;
bool RenderDemo::ok() const { return scene_->ok; }

void RenderDemo::DrawFrame(Renderer& r, Window& window, float t) {
    Scene& s = *scene_;
    r.BeginFrame();
    r.SetTime(t);
    // The screen size goes in first, then the pixel-perfect fit, and only then is worldRect read;
    // the placement below would otherwise use last frame's view.
    s.main.SetScreenSize(window.size());
    const PixelPerfectView view = ApplyPixelPerfect(s.pixels, s.main);
    s.main.background = {0.11f, 0.13f, 0.22f, 1};
    r.SetPixelSnap(PixelSnapUnit(s.pixels, view.zoom));
    const Rect world = s.main.worldRect();

    // The reflection camera looks at the strip just above the water line, as wide as the main view.
    s.reflectionCam.orthographicSize = kReflectionThickness * 0.5f;
    s.reflectionCam.SetAspect(world.width / kReflectionThickness);
    s.reflectionCam.position = {s.main.position.x, kWaterLine + kReflectionThickness * 0.5f, -10};

    r.Submit(TileDraw{&s.ground, {}, {1, 1, 1, 1}, nullptr, {0, 0, 1}});

    // Robots: two overlapping at different depths, one flipped and tinted, one pulsing through dither.
    const char* walk = (int(t * 6) % 2) ? "robot/walk/0" : "robot/walk/1";
    // Shows the second idle frame for the first 0.15 s of every 3 s.
    const char* idle = (std::fmod(t, 3.f) < 0.15f) ? "robot/idle/1" : "robot/idle/0";
    // One SpriteDraw is reused for four robots, so a field set for one carries over to the next
    // unless it is reset, as the flip and colour are below.
    SpriteDraw d;
    d.sprite = s.sprites.Find(idle).get();
    d.transform = Affine2::Translate({-2, -1});
    d.order.z = 0.5f;
    r.Submit(d);
    d.transform = Affine2::Translate({-1.6f, -1});
    d.color = {1, 0.75f, 0.55f, 1};
    d.order.z = 0.4f;  // nearer: drawn over the first
    r.Submit(d);
    // Walks from one unit left of the view to one unit right of it, then wraps, so the jump
    // happens out of sight. For a view 20 units wide the cycle is 22 units, about 14.7 s.
    const float wx = std::fmod(t * 1.5f, world.width + 2) + world.x - 1;
    d.sprite = s.sprites.Find(walk).get();
    d.transform = Affine2::Translate({wx, -1});
    d.shape.flipX = true;
    d.color = {1, 1, 1, 1};
    d.order.z = 0;
    r.Submit(d);
    d.shape.flipX = false;
    d.transform = Affine2::TRS({4, -0.6f}, 15 * std::sin(t * 2), {1.5f, 1.5f});
    d.material = s.dither.get();
    // A triangle wave: alpha climbs from 0.25 to 0.75 and back, once every 1 / 0.35, or about 2.9
    // s.
    s.dither->SetColor({1, 1, 1, 0.5f + 0.5f * (0.5f - std::fabs(std::fmod(t * 0.35f, 1.f) - 0.5f)) * 2 - 0.25f});
    r.Submit(d);

    // A 9-sliced panel behind the title.
    SpriteDraw panel;
    panel.sprite = s.sprites.Find("tiles/panel").get();
    panel.shape = {SpriteDrawMode::Sliced, {9, 2.6f}, false, false};
    panel.transform = Affine2::Translate({0, 3.6f});
    // Larger z is drawn earlier, so the panel at 2 lies under the title text at 1.9.
    panel.order.z = 2;
    r.Submit(panel);

    r.Submit(MeshDraw{&s.shaft, Affine2::Translate({5, world.y + world.height}), {1, 1, 1, 1}, s.scrolling.get(), nullptr, {0, 0, 3}});
    r.Submit(MeshDraw{&s.spinner, Affine2::TRS({-5.5f, 2.5f}, t * 90, {1, 1}), {1, 1, 1, 1}, nullptr, nullptr, {0, 0, -1}});

    // Water: a rippling grid stretched across the view below the water line.
    std::vector<Vec3> v = s.waterRest;
    for (Vec3& p : v)
        if (p.x > -0.49f && p.x < 0.49f) p.x += 0.004f * (0.5f - p.y) * std::sin(p.y * 40 + t * 3 + p.x * 8);
    s.water.SetVertices(std::move(v));
    // The unit grid is scaled to fill the gap between the view's bottom and the water line. With
    // the bottom at -6 the depth is 2 and the centre is y = -5.
    const float waterDepth = kWaterLine - world.y;
    r.Submit(MeshDraw{&s.water,
                      Affine2::TRS({s.main.position.x, kWaterLine - waterDepth * 0.5f}, 0, {world.width, waterDepth}),
                      {1, 1, 1, 1}, s.waterMat.get(), nullptr, {0, 0, -2, kWaterLayer}});

    // Heat haze: a quad showing the screen behind it with a wobble; its UVs are its own screen position.
    const Affine2 hazeXf = Affine2::TRS({1.5f, -0.2f}, 0, {2.2f, 1.6f});
    std::vector<Vec2> hazeUv;
    for (const Vec3& p : s.haze.vertices()) {
        // Uses the same transform as the draw below, so the UVs match where the quad lands. Corner
        // (-0.5, -0.5) becomes (0.4, -1) in the world, then a fraction of the screen. This is
        // redone each frame because both the camera and the wobble can change.
        const Vec2 w = hazeXf.Apply({p.x, p.y});
        const Vec3 sp = s.main.WorldToScreenPoint({w.x, w.y, 0});
        const float u = sp.x / float(s.main.pixelWidth()), vv = sp.y / float(s.main.pixelHeight());
        hazeUv.push_back({u + 0.01f * std::sin(t * 5 + vv * 30), vv + 0.01f * std::cos(t * 4 + u * 30)});
    }
    s.haze.SetUVs(std::move(hazeUv));
    s.hazeMat->SetColor({1, 0.95f, 0.85f, 0.8f});
    s.hazeMat->SetFloat("_WobbleAmp", 0.004f);
    r.Submit(MeshDraw{&s.haze, hazeXf, {1, 1, 1, 1}, s.hazeMat.get(), nullptr, {0, 0, -3, kWaterLayer}});

    if (s.font) {
        TextSettings title;
        title.unitsPerPixel = 1.f / 16.f;
        title.align = TextAlign::Center;
        title.pivot = {0.5f, 0.5f};
        title.color = {1, 0.9f, 0.6f, 1};
        r.SubmitText(*s.font, "PELLIMOR\n<color=#9fd3ff>render test</color> scene", title,
                     TextDraw{Affine2::Translate({0, 3.6f}), {1, 1, 1, 1}, nullptr, {0, 0, 1.9f}});
        TextSettings hud;
        // Overlay text is laid out in window pixels, so scaling by the zoom makes a font pixel as
        // large as a zoomed art pixel.
        hud.unitsPerPixel = float(view.zoom);
        hud.maxWidth = float(window.width()) * 0.9f;
        char line[160];
        const RenderStats& st = r.stats();
        std::snprintf(line, sizeof line, "<color=#ffd166>draw calls</color> %d  quads %d  zoom %dx  time %.1f s",
                      st.drawCalls, st.quads, view.zoom, double(t));
        r.SubmitText(*s.font, line, hud,
                     TextDraw{Affine2::Translate({8, float(window.height()) - 8}), {1, 1, 1, 1}, nullptr, {0, 0, 0, 0, true}});
    }
    r.Render(window, {&s.main, &s.reflectionCam});
}

int RunRenderDemo(Window& window, const RenderDemoOptions& o) {
    RenderDemo demo(o.assetsRoot);
    if (!demo.ok()) {
        Log::Error("render: the demo's assets are missing or broken (see above)");
        return 1;
    }
    Renderer renderer;
    // The window may have presented frames before the demo, so the final log line reports the
    // difference.
    const uint64_t start = window.framesPresented();
    float t = 0;
    for (int frame = 0; o.maxFrames <= 0 || frame < o.maxFrames; ++frame) {
        if (o.keepRunning && !o.keepRunning()) break;
        demo.DrawFrame(renderer, window, t);
        window.Present();
        // Time moves by a fixed step, not by the clock, so a given frame number shows the same
        // moment on a fast or slow machine: at a target of 60, frame 90 is at about 1.5 s.
        t += window.targetFrameRate() > 0 ? 1.f / float(window.targetFrameRate()) : 1.f / 60.f;
    }
    Log::Info("render: demo drew " + std::to_string(window.framesPresented() - start) + " frames, " +
              std::to_string(renderer.stats().drawCalls) + " draw calls in the last");
    if (!o.screenshotPath.empty() && !SaveScreenshot(window, o.screenshotPath)) return 1;
    return 0;
}

}  // namespace pel
