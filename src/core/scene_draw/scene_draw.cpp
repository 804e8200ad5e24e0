/*
 * Turns the loaded scenes into one frame's draw submissions. A public Submit sets the sizes, then
 * State::Submit gathers the draw list, converts the cameras, submits the world and the interface,
 * and prunes; Draw and DrawFramed render the camera list straight after. The renderer is handed
 * pointers to cached cameras, materials, layouts and meshes, so those entries must outlive the
 * submission. Each is stamped with the frame number when used, and pruning drops the ones without
 * the current stamp.
 */
#include "core/scene_draw/scene_draw.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "core/engine.h"
#include "core/log.h"
#include "core/render/material.h"
#include "core/render/mesh.h"
#include "core/render/renderer.h"
#include "core/render/window.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene_draw/camera_view.h"
#include "core/scene_draw/looks.h"
#include "core/scene_draw/mesh_renderer.h"
#include "core/scene_draw/scene_gather.h"
#include "core/scene_draw/sprite_resolver.h"
#include "core/scene_draw/tile_layer_grids.h"
#include "core/scene_draw/tile_layer_renderer.h"

namespace pel {

namespace {

constexpr const char* kFontFile = "/fonts/pellimor-5x7.font";
// Interface art is drawn at this many art pixels per screen height (2 screen pixels per art pixel at
// 720 lines), so 9-slice borders keep the same look at every window size.
constexpr int kInterfaceArtLines = 360;
// The view used when no scene camera draws to the screen: what a fresh Camera shows.
constexpr float kDefaultViewSize = 9;
const std::string kDefaultTileSheet = TileLayerRenderer::kDefaultSheet;

// Fraction of the width at which text is anchored. Callers use it as the layout's pivot, and for
// interface text also as the point of the box, so the two line up.
float AlignX(SceneTextAlign a) {
    switch (a) {
        case SceneTextAlign::Left: return 0;
        case SceneTextAlign::Right: return 1;
        case SceneTextAlign::Center: break;
    }
    return 0.5f;
}

// The same fraction for the height, counted from the bottom edge, which is why Top is 1.
float AlignY(SceneUiVerticalAlign a) {
    switch (a) {
        case SceneUiVerticalAlign::Top: return 1;
        case SceneUiVerticalAlign::Bottom: return 0;
        case SceneUiVerticalAlign::Middle: break;
    }
    return 0.5f;
}

TextAlign ToTextAlign(SceneTextAlign a) {
    switch (a) {
        case SceneTextAlign::Left: return TextAlign::Left;
        case SceneTextAlign::Right: return TextAlign::Right;
        case SceneTextAlign::Center: break;
    }
    return TextAlign::Center;
}

// Leaves renderLayer at its default; the mesh case in SubmitWorld sets it afterwards.
DrawOrder WorldOrder(const SceneOrder& o) {
    DrawOrder d;
    d.sortingOrder = o.sortingOrder;
    d.z = o.z;
    return d;
}

DrawOrder OverlayOrder() {
    DrawOrder d;
    d.overlay = true;
    return d;
}

// Floats are compared exactly, since any difference makes a cached layout stale. A setting that
// callers start to vary must be compared here too, or its changes would keep showing the old
// layout.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.unitsPerPixel == b.unitsPerPixel && a.maxWidth == b.maxWidth && a.align == b.align &&
           a.pivot == b.pivot && a.color == b.color;
}

// Interface text is drawn at a whole number of screen pixels per font pixel, so the pixel font keeps
// every column at any interface scale. A size a little under a whole number rounds up to it; otherwise
// it rounds down, so the text never outgrows the box laid out for it by more than a sliver.
float WholeFontPixels(float screenPixels) { return std::max(1.f, std::floor(screenPixels + 0.25f)); }

// Colour of the text itself (tags may override it); its alpha is applied to the whole label when drawn.
Color Opaque(Color c) { return {c.r, c.g, c.b, 1}; }

}  // namespace

// Everything kept between frames. SceneDraw holds it by pointer, so its address stays fixed, which
// the sprite size callback installed by the constructor depends on.
struct SceneDraw::State {
    std::string root;
    SpriteResolver sprites;
    // Built from `sprites`, so it has to stay declared below it: members are initialised in
    // declaration order.
    TileLayerGrids grids{sprites};
    FontPtr font;
    SceneDrawList list;
    // Goes up at the start of each submission, so the first is 1 and a `seen` of 0 marks an entry
    // never used.
    uint64_t frame = 0;
    Stats stats;

    struct CameraEntry {
        OrthoCamera camera;
        uint64_t seen = 0;
    };
    std::map<const Camera*, CameraEntry> cameras;  // stable addresses: the renderer holds pointers
    OrthoCamera fallback;
    // Rebuilt by every submission. It points into `cameras` and at `fallback`, so it is good only
    // until the next one.
    std::vector<OrthoCamera*> cameraList;
    // Null when a camera draws to the screen but none is flagged as main.
    const OrthoCamera* main = nullptr;
    bool warnedNoCamera = false;
    // Made on first request by name, from a camera, a mesh or RenderTarget, and not pruned.
    std::map<std::string, RenderTexturePtr> targets;
    Vec2i targetSize{1280, 720};     // the world's target
    Vec2i artSize{1280, 720};        // the same view at one pixel per art pixel (the reference view)
    std::set<std::string> artTargets;  // named targets drawn at art resolution (artSize)
    Vec2i interfaceSize{1280, 720};  // the screen the interface covers
    float interfaceLines = 720;      // the height its canvases fill
    bool framed = false;             // the world goes to its own target (view_frame.h)
    std::unique_ptr<RenderTexture> world;
    // Expects the sizes, interfaceLines and `framed` to be set already; the two public overloads
    // do that.
    void Submit(Renderer& r);

    // Sprites copied out of their sheets into textures of their own, so that meshes can repeat them.
    std::unordered_map<std::string, TexturePtr> repeating;

    std::unordered_map<std::string, std::string> looks;  // authored material name -> look
    std::map<std::string, MaterialPtr> sharedMaterials;
    // A material for one sprite that has values of its own. `look` records what it was made as, so
    // that a change of look can be noticed.
    struct OwnMaterial {
        std::string look;
        MaterialPtr material;
        uint64_t seen = 0;
    };
    std::unordered_map<const void*, OwnMaterial> ownMaterials;

    struct TextEntry {
        std::string text;
        TextSettings settings;
        TextLayout layout;
        uint64_t seen = 0;
    };
    std::unordered_map<const void*, TextEntry> texts;
    bool warnedNoFont = false;

    struct FillEntry {
        std::unique_ptr<Mesh> mesh;
        uint64_t seen = 0;
    };
    std::unordered_map<const void*, FillEntry> fills;

    // The fallback is cached like a real answer, so an unknown name warns once and not every
    // frame. The returned reference stays good while other names are added, because unordered_map
    // does not move its elements.
    const std::string& LookFor(const std::string& authored, const GameObject* o) {
        auto it = looks.find(authored);
        if (it != looks.end()) return it->second;
        std::string look = FindLookName(authored);
        if (look.empty()) {
            Log::Warning("render: unknown material \"" + authored + "\" (first on \"" + (o ? o->name() : std::string("?")) +
                         "\"); drawing it as \"Sprite\"");
            look = "Sprite";
        }
        return looks.emplace(authored, std::move(look)).first->second;
    }

    // One material per look for all sprites without values of their own; a value set on it would
    // show on every one of them.
    const Material* SharedMaterial(const std::string& look) {
        if (look == "Sprite") return nullptr;  // the renderer's own plain material, so these batch together
        MaterialPtr& m = sharedMaterials[look];
        if (!m) m = Material::Create(look, look);
        return m.get();
    }

    // Wrapping repeats a whole texture, so repeating straight from a sheet would show the
    // neighbouring sprites too. The pixels are copied once and cached under the sprite's name. A
    // name that does not resolve gives a single white pixel, which is cached as well and not
    // looked up again.
    Texture* RepeatingTexture(const std::string& name, const GameObject* o) {
        TexturePtr& t = repeating[name];
        if (t) return t.get();
        const SpritePtr& sprite = sprites.Resolve(name, "the mesh renderer", o ? std::string_view(o->name()) : "");
        Image image(1, 1, Rgba8::FromColor({1, 1, 1, 1}));
        if (sprite && sprite->texture) {
            const Image& sheet = sprite->texture->image();
            // The sprite's rectangle counts rows from the bottom of the sheet. In a sheet 64 high
            // with y0 = 16, the sprite's lowest row is image row 64 - 1 - 16 = 47, and in a copy 8
            // high it lands on row 7.
            const int x0 = int(sprite->rect.x), y0 = int(sprite->rect.y);
            const int w = std::max(1, int(sprite->rect.width)), h = std::max(1, int(sprite->rect.height));
            image = Image(w, h);
            // Texture pixel (x, y) is image row (height - 1 - y): copy row by row in texture space.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.Set(x, h - 1 - y, sheet.Get(x0 + x, sheet.height() - 1 - (y0 + y)));
        }
        t = std::make_shared<Texture>(std::move(image), name);
        t->SetWrap(TextureWrap::Repeat);
        return t.get();
    }

    // Sprites without values share a material; the others get one each, keyed by their source and
    // remade only when the look changes. The values are written again every frame, so changes made
    // by game code show at once.
    const Material* MaterialFor(const SceneSprite& s) {
        const std::string& look = LookFor(*s.material, s.object);
        const bool hasFloats = s.floats && !s.floats->empty(), hasColors = s.colors && !s.colors->empty();
        if (!hasFloats && !hasColors) return SharedMaterial(look);
        const std::string* want = &look;
        static const std::string kDither = "Sprite Dither";
        if (hasColors && look == "Sprite") {
            auto c = s.colors->find("_Color");
            // A plain sprite whose own "_Color" is translucent switches to the dithered look:
            // alpha 0.5 does, alpha 1 stays plain. The alpha of the sprite's ordinary colour plays
            // no part in this.
            if (c != s.colors->end() && c->second.a < 1) want = &kDither;
        }
        OwnMaterial& m = ownMaterials[s.source];
        if (!m.material || m.look != *want) {
            m.look = *want;
            m.material = Material::Create(*want, s.object ? s.object->name() : std::string());
        }
        if (hasFloats)
            for (const auto& [name, v] : *s.floats) m.material->SetFloat(name, v);
        if (hasColors)
            for (const auto& [name, c] : *s.colors) m.material->SetColor(name, c);
        // A sprite that loses its values no longer gets here, so Prune drops its material in that
        // same frame.
        m.seen = frame;
        return m.material.get();
    }

    // Lays text out again only when the text or a setting differs from last time. There is one
    // entry per source, so a source can show one text per frame; a second would overwrite the
    // layout already handed to the renderer. Needs a loaded font, so callers check HaveFont first.
    const TextLayout* LayoutFor(const void* source, const std::string& text, const TextSettings& settings) {
        TextEntry& e = texts[source];
        // A new entry has `seen` 0, which forces its first layout even when the text is empty and
        // the settings equal the defaults.
        if (e.seen == 0 || e.text != text || !SameSettings(e.settings, settings)) {
            e.text = text;
            e.settings = settings;
            e.layout = LayoutText(*font, text, settings);
        }
        e.seen = frame;
        return &e.layout;
    }

    // Warns once and then answers quietly, as it may be asked for every text in every frame.
    bool HaveFont() {
        if (font) return true;
        if (!warnedNoFont) {
            warnedNoFont = true;
            Log::Warning("render: no font (" + root + kFontFile + "); text is not drawn");
        }
        return false;
    }

    const RenderTexturePtr& Target(const std::string& name);
    void SubmitWorld(Renderer& r);
    bool HaveFontIfNeeded();
    void SubmitSprite(Renderer& r, const SceneSprite& s);
    void SubmitText(Renderer& r, const SceneText& t);
    void SubmitParticles(Renderer& r, const SceneParticles& p);
    void SubmitInterface(Renderer& r);
    void SubmitImage(Renderer& r, const SceneUiItem& u, float artScale);
    void SubmitFill(Renderer& r, const SceneUiItem& u, const Sprite* sprite);
    void Prune();
};

namespace {
// The SceneDraw whose font and sprites the self-sizing components measure with.
const SceneDraw* metricsOwner = nullptr;
}  // namespace

// Broken sheets or a missing font only warn, and drawing goes on with what did load. Without a
// font no text measuring callback is set. The newest SceneDraw replaces the metrics of an earlier
// one.
SceneDraw::SceneDraw(const std::string& assetsRoot) : s_(std::make_unique<State>()) {
    s_->root = assetsRoot.empty() ? std::string(PELLIMOR_SOURCE_ASSETS) : assetsRoot;
    s_->sprites.SetPictureRoot(s_->root);
    const int bad = s_->sprites.LoadSheets(s_->root + "/sprites");
    if (bad > 0) Log::Warning("render: " + std::to_string(bad) + " sprite sheet file(s) had errors (see above)");
    s_->font = BitmapFont::Load(s_->root + kFontFile);
    if (!s_->font) Log::Warning("render: the game font " + s_->root + kFontFile + " could not be loaded");

    ContentMetrics metrics;
    if (FontPtr font = s_->font)
        metrics.measureText = [font](const std::string& text, float unitsPerPixel, float maxWidth) {
            TextSettings t;
            t.unitsPerPixel = unitsPerPixel;
            t.maxWidth = maxWidth;
            const TextLayout l = LayoutText(*font, text, t);
            return Vec2{l.width, l.height};
        };
    // The font is captured by value, but the state as a bare pointer, so this callback must not
    // stay installed once the state is gone; the destructor sees to that.
    State* s = s_.get();
    metrics.spritePixelSize = [s](const std::string& name) {
        SpritePtr sp = s->sprites.Find(name);
        return sp ? Vec2{sp->rect.width, sp->rect.height} : Vec2{0, 0};
    };
    InstallContentMetrics(metrics);
    metricsOwner = this;
}

SceneDraw::~SceneDraw() {
    // An older SceneDraw that has been replaced leaves the newer one's callbacks in place.
    if (metricsOwner == this) {
        InstallContentMetrics({});
        metricsOwner = nullptr;
    }
}

const std::vector<OrthoCamera*>& SceneDraw::cameras() const { return s_->cameraList; }
const OrthoCamera* SceneDraw::mainCamera() const { return s_->main; }
SpriteResolver& SceneDraw::sprites() { return s_->sprites; }
const FontPtr& SceneDraw::font() const { return s_->font; }
const SceneDraw::Stats& SceneDraw::stats() const { return s_->stats; }

RenderTexturePtr SceneDraw::RenderTarget(const std::string& name) { return s_->Target(name); }

// Also brings an existing target to the size the current frame needs. Before the first submission
// that is 1280 x 720. The reference stays good as more names are added, because std::map does not
// move its elements.
const RenderTexturePtr& SceneDraw::State::Target(const std::string& name) {
    RenderTexturePtr& t = targets[name];
    // A target a camera draws at art resolution holds the frame's reference view, one pixel per art pixel.
    const Vec2i full = artTargets.count(name) ? artSize : targetSize;
    // A frame with no width or height, such as 0 x 0, still gives a target of 1 x 1.
    const Vec2i size{std::max(full.x, 1), std::max(full.y, 1)};
    if (!t) t = std::make_shared<RenderTexture>(size.x, size.y, name);
    else if (t->size() != size) t->Resize(size.x, size.y);
    return t;
}

void SceneDraw::Submit(Renderer& r, Vec2i targetSize) {
    // Without a frame there is no smaller reference view, so targets marked for art resolution
    // come out at full size.
    s_->targetSize = s_->interfaceSize = s_->artSize = targetSize;
    s_->interfaceLines = float(targetSize.y);
    s_->framed = false;
    s_->Submit(r);
}

void SceneDraw::Submit(Renderer& r, const ViewFrame& frame, Vec2i screenSize) {
    s_->targetSize = frame.target;
    // The frame's target is a whole multiple of the reference resolution.
    const int multiple = std::max(1, frame.target.y / std::max(kReferenceResolution.y, 1));
    // For example, a reference 180 lines high and a target of 960 x 540 give a multiple of 3 and
    // an art size of 320 x 180.
    s_->artSize = {std::max(1, frame.target.x / multiple), std::max(1, frame.target.y / multiple)};
    s_->interfaceSize = screenSize;
    // The scale of interface art follows the height of the shown part, which may be less than the
    // screen's.
    s_->interfaceLines = frame.shown.height;
    s_->framed = true;
    s_->Submit(r);
}

// The cameras come first, because they decide the size of named targets and the pixel snap before
// anything is drawn. Pruning comes last, when everything used has this frame's stamp.
void SceneDraw::State::Submit(Renderer& r) {
    State& s = *this;
    ++s.frame;
    s.stats = {};
    GatherScene(s.list);
    r.BeginFrame();
    if (Engine::Exists()) r.SetTime(float(Engine::Get().time().time));

    s.cameraList.clear();
    s.main = nullptr;
    float snap = 0, mainSnap = 0;
    bool screenCamera = false;
    for (const SceneCamera& sc : s.list.cameras) {
        State::CameraEntry& e = s.cameras[sc.camera];
        e.seen = s.frame;
        OrthoCamera& cam = e.camera;
        // Converted afresh every frame, so the rounding of the position to whole pixels below
        // never builds up.
        ToOrthoCamera(*sc.camera, cam);
        if (!sc.camera->renderTarget.empty()) {
            // Recorded before Target() is called, because membership in artTargets decides the
            // size it gives.
            if (sc.camera->artResolutionTarget) s.artTargets.insert(sc.camera->renderTarget);
            else s.artTargets.erase(sc.camera->renderTarget);
            cam.targetTexture = s.Target(sc.camera->renderTarget);
        } else {
            cam.targetTexture = nullptr;
            // Must come before the pixel-perfect step, which works from the camera's screen size.
            cam.SetScreenSize(s.targetSize);
            screenCamera = true;
        }
        if (sc.pixelPerfect) {
            const int zoom = ApplyPixelPerfectView(*sc.pixelPerfect, cam, s.framed);
            const float unit = PixelSnapUnit(ToPixelPerfectSettings(*sc.pixelPerfect), zoom);
            // The first pixel-perfect camera sets `snap` and the first main one sets `mainSnap`,
            // which wins after the loop; 0 means not set yet.
            if (snap == 0) snap = unit;
            if (sc.isMain && mainSnap == 0) mainSnap = unit;
        }
        if (sc.isMain && !s.main) s.main = &cam;
        s.cameraList.push_back(&cam);
    }
    // Cameras that draw into named targets stay in the list. The default view is added after them
    // and becomes the main camera only if none of them is.
    if (!screenCamera) {
        if (!s.warnedNoCamera) {
            s.warnedNoCamera = true;
            Log::Info("render: no camera in the loaded scenes draws to the screen; showing them from a default view");
        }
        s.fallback = OrthoCamera();
        s.fallback.orthographicSize = kDefaultViewSize;
        s.fallback.background = Camera().backgroundColor;
        s.fallback.SetScreenSize(s.targetSize);
        s.cameraList.push_back(&s.fallback);
        if (!s.main) s.main = &s.fallback;
        s.stats.defaultCamera = true;
    }
    s.stats.cameras = int(s.cameraList.size());
    s.stats.pixelSnap = mainSnap > 0 ? mainSnap : snap;
    r.SetPixelSnap(s.stats.pixelSnap);

    s.SubmitWorld(r);
    s.SubmitInterface(r);
    s.Prune();
    s.stats.tileRebuilds = s.grids.rebuilds();
}

void SceneDraw::State::SubmitWorld(Renderer& r) {
    const bool haveFont = HaveFontIfNeeded();
    // In scene order, so that equal sorting orders and depths draw as the scenes list their objects.
    for (const SceneItemRef& item : list.world) {
        switch (item.kind) {
            case SceneItemKind::Sprite: SubmitSprite(r, list.sprites[item.index]); break;
            case SceneItemKind::Tiles: {
                const SceneTiles& t = list.tiles[item.index];
                const std::string& sheet = t.look ? t.look->tileSheet : kDefaultTileSheet;
                TileGrid& grid = grids.GridFor(*t.layer, sheet, frame);
                r.Submit(TileDraw{&grid, t.transform, t.look ? t.look->color : Color{1, 1, 1, 1}, nullptr, WorldOrder(t.order)});
                ++stats.tileLayers;
                break;
            }
            case SceneItemKind::Text:
                if (haveFont) SubmitText(r, list.texts[item.index]);
                break;
            case SceneItemKind::Particles: SubmitParticles(r, list.particles[item.index]); break;
            case SceneItemKind::Mesh: {
                const SceneMesh& m = list.meshes[item.index];
                Material& material = m.renderer->materialInstance();
                // Target() makes the target if no camera has, so any name gives a render target to
                // read from.
                if (!m.renderer->renderTexture.empty()) material.SetMainTexture(Target(m.renderer->renderTexture)->texture());
                Texture* texture = m.renderer->texture.empty() ? nullptr : RepeatingTexture(m.renderer->texture, m.renderer->gameObject());
                DrawOrder order = WorldOrder(m.order);
                // Only meshes carry an authored layer here; the other world items keep the default
                // of DrawOrder.
                order.renderLayer = m.renderer->renderLayer;
                r.Submit(MeshDraw{&m.renderer->mesh(), m.transform, m.renderer->color, &material, texture, order});
                ++stats.meshes;
                break;
            }
        }
    }
}

// A scene without world text never asks for the font, so it does not cause the warning. Interface
// text asks for itself.
bool SceneDraw::State::HaveFontIfNeeded() { return list.texts.empty() ? false : HaveFont(); }

// A sprite that cannot be resolved is neither drawn nor counted.
void SceneDraw::State::SubmitSprite(Renderer& r, const SceneSprite& sp) {
    const SpritePtr& sprite =
        sprites.Resolve(*sp.sprite, "the sprite renderer", sp.object ? std::string_view(sp.object->name()) : "");
    if (!sprite) return;
    SpriteDraw d;
    d.sprite = sprite.get();
    d.transform = sp.transform;
    // Tiled wins when both flags are set.
    d.shape.mode = sp.tiled ? SpriteDrawMode::Tiled : sp.sliced ? SpriteDrawMode::Sliced : SpriteDrawMode::Simple;
    d.shape.size = sp.size;
    d.shape.flipX = sp.flipX;
    d.shape.flipY = sp.flipY;
    d.color = sp.color;
    d.material = MaterialFor(sp);
    d.order = WorldOrder(sp.order);
    r.Submit(d);
    ++stats.sprites;
}

void SceneDraw::State::SubmitText(Renderer& r, const SceneText& t) {
    TextSettings settings;
    settings.unitsPerPixel = t.unitsPerPixel;
    settings.maxWidth = t.maxWidth;
    settings.align = ToTextAlign(t.align);
    settings.pivot = {AlignX(t.align), 0.5f};
    // The colour is split: red, green and blue go into the layout, alpha into the draw. A label
    // that only fades therefore keeps its cached layout.
    settings.color = Opaque(t.color);
    const TextLayout* layout = LayoutFor(t.source, *t.text, settings);
    r.Submit(*font, *layout, TextDraw{t.transform, {1, 1, 1, t.color.a}, nullptr, WorldOrder(t.order)});
    ++stats.texts;
}

void SceneDraw::State::SubmitParticles(Renderer& r, const SceneParticles& p) {
    const ParticleEmitter& e = *p.emitter;
    const SpritePtr& named = e.sprite.empty()
                                 ? sprites.white()
                                 : sprites.Resolve(e.sprite.name, "the particle emitter", p.object ? std::string_view(p.object->name()) : "");
    // A name that does not resolve falls back to the white sprite, so the particles still show.
    const Sprite& sprite = named ? *named : *sprites.white();
    const Vec2 ws = sprite.worldSize();
    // The longer side, so a particle's size sets that side and the proportions stay. A 2 x 1
    // sprite at size 0.5 is scaled by 0.25 and drawn 0.5 x 0.25. The small minimum prevents a
    // division by zero.
    const float extent = std::max({ws.x, ws.y, 1e-6f});
    SpriteDraw d;
    d.sprite = &sprite;
    for (const Particle& pt : e.particles()) {
        // Runs from 0 at birth to 1 at the end: a lifetime of 2 with 0.5 left gives 0.75, and with
        // an endSize of 0 the particle is then a quarter of its first size. A lifetime of zero
        // counts as the end.
        const float age = pt.startLifetime > 0 ? Clamp01(1 - pt.remainingLifetime / pt.startLifetime) : 1;
        const float size = pt.startSize * Lerp(1, e.endSize, age);
        Color c = pt.startColor;
        c.a *= Lerp(1, e.endAlpha, age);
        if (size <= 0 || c.a <= 0) continue;
        const float k = size / extent;
        d.transform = Affine2::TRS({pt.position.x, pt.position.y}, pt.rotation, {k, k});
        d.color = c;
        // Particles share the emitter's sorting order, but each sorts by its own z.
        d.order = WorldOrder({p.order.sortingOrder, pt.position.z});
        r.Submit(d);
        ++stats.particles;
    }
}

void SceneDraw::State::SubmitInterface(Renderer& r) {
    // Whole steps only: 720 lines give 2, 1000 lines still give 2, and anything under 360 stays at
    // 1.
    const float artScale = std::max(1.f, std::floor(interfaceLines / float(kInterfaceArtLines)));
    for (const SceneUiItem& u : list.interface) {
        if (u.kind == SceneUiKind::Image) {
            SubmitImage(r, u, artScale);
        } else if (HaveFont()) {
            TextSettings settings;
            // A scale of 1.8 becomes 2, since 1.8 + 0.25 passes 2, while 1.7 becomes 1.
            settings.unitsPerPixel = WholeFontPixels(u.fontScale);
            settings.maxWidth = u.wrapWidth;
            settings.align = ToTextAlign(u.align);
            settings.pivot = {AlignX(u.align), AlignY(u.verticalAlign)};
            settings.color = Opaque(u.color);
            // The box is anchored at the same fraction as the layout: right-aligned text in a box
            // at x 100 and 200 wide is placed at x 300.
            const Vec2 at{u.rect.x + settings.pivot.x * u.rect.width, u.rect.y + settings.pivot.y * u.rect.height};
            const TextDraw draw{Affine2::Translate(at), {1, 1, 1, u.color.a}, nullptr, OverlayOrder()};
            // Without a source there is no key for the layout cache, so the text and settings go
            // to the renderer themselves.
            if (u.source) r.Submit(*font, *LayoutFor(u.source, *u.text, settings), draw);
            else r.SubmitText(*font, *u.text, settings, draw);
        }
        // Counts every listed item, including an empty image or a text skipped for want of a font.
        ++stats.interfaceItems;
    }
}

void SceneDraw::State::SubmitImage(Renderer& r, const SceneUiItem& u, float artScale) {
    if (u.rect.width <= 0 || u.rect.height <= 0) return;
    // The white sprite stands in when no sprite is named or the name does not resolve, which gives
    // a plain coloured rectangle.
    const Sprite* sprite = sprites.white().get();
    if (u.sprite)
        if (const SpritePtr& named = sprites.Resolve(*u.sprite, "an interface image")) sprite = named.get();
    // Checked first, so a filled image ignores its sliced flag.
    if (u.filled) {
        SubmitFill(r, u, sprite);
        return;
    }
    SpriteDraw d;
    d.sprite = sprite;
    d.color = u.color;
    d.order = OverlayOrder();
    if (u.sliced && !sprite->border.IsZero()) {
        // Borders keep their art size: one art pixel is artScale screen pixels, so the sprite's own units
        // are scaled by artScale * pixelsPerUnit and the sliced size is the rectangle in those units.
        const float scale = artScale * sprite->pixelsPerUnit;
        d.shape.mode = SpriteDrawMode::Sliced;
        // With artScale 2 and 16 pixels per unit, scale is 32: a rectangle 320 pixels wide is 10
        // units, and a border of 4 art pixels covers 8 screen pixels.
        d.shape.size = {u.rect.width / scale, u.rect.height / scale};
        const Vec2 at{u.rect.x + sprite->pivot.x * u.rect.width, u.rect.y + sprite->pivot.y * u.rect.height};
        d.transform = Affine2::TRS(at, 0, {scale, scale});
    } else {
        // Stretched over the rectangle: the sprite's pivot goes to the same point of the rectangle.
        const Vec2 ws = sprite->worldSize();
        const Vec2 at{u.rect.x + sprite->pivot.x * u.rect.width, u.rect.y + sprite->pivot.y * u.rect.height};
        // Each axis is scaled on its own, so the sprite's proportions give way to the rectangle's.
        // The minimum guards against a sprite of no size.
        d.transform = Affine2::TRS(at, 0, {u.rect.width / std::max(ws.x, 1e-6f), u.rect.height / std::max(ws.y, 1e-6f)});
    }
    r.Submit(d);
}

// Draws the part of an image inside a polygon whose points are fractions of the rectangle. Each
// fraction sets both the position and the texture coordinate, so a partial fill uncovers the
// picture and does not squeeze it. Fewer than three points draw nothing.
void SceneDraw::State::SubmitFill(Renderer& r, const SceneUiItem& u, const Sprite* sprite) {
    if (u.fillCount < 3 || !sprite->texture) return;
    // Keyed by the image; immediate backgrounds (no source) share one mesh per position in the list.
    FillEntry& e = fills[u.source ? u.source : &u];
    if (!e.mesh) e.mesh = std::make_unique<Mesh>("interface fill");
    e.seen = frame;
    const Rect uv = PixelRectToUv(*sprite->texture, sprite->rect);
    std::vector<Vec3> v;
    std::vector<Vec2> t;
    std::vector<int> tri;
    for (int i = 0; i < u.fillCount; ++i) {
        const Vec2 p = u.fillPoints[size_t(i)];
        v.push_back({u.rect.x + p.x * u.rect.width, u.rect.y + p.y * u.rect.height, 0});
        t.push_back({uv.x + p.x * uv.width, uv.y + p.y * uv.height});
    }
    // A fan around point 0: five points give 0-1-2, 0-2-3 and 0-3-4. It matches the outline only
    // if the whole shape can be seen from that first point.
    for (int i = 1; i + 1 < u.fillCount; ++i) tri.insert(tri.end(), {0, i, i + 1});
    e.mesh->SetVertices(std::move(v));
    e.mesh->SetUVs(std::move(t));
    e.mesh->SetTriangles(std::move(tri));
    r.Submit(MeshDraw{e.mesh.get(), {}, u.color, nullptr, sprite->texture.get(), OverlayOrder()});
}

// Drops what this submission did not use. Entries just used must survive, because rendering
// happens after this and reads them by pointer. The caches keyed by name (looks, shared materials,
// repeating textures, targets) are left alone.
void SceneDraw::State::Prune() {
    auto prune = [this](auto& map) {
        for (auto it = map.begin(); it != map.end();) it = it->second.seen < frame ? map.erase(it) : std::next(it);
    };
    prune(cameras);
    prune(ownMaterials);
    prune(texts);
    prune(fills);
    grids.Prune(frame);
}

void SceneDraw::Draw(Renderer& renderer, RenderTexture& target) {
    Submit(renderer, target.size());
    renderer.Render(target, s_->cameraList);
}

void SceneDraw::Draw(Renderer& renderer, Window& window) { Draw(renderer, window.frameTarget()); }

void SceneDraw::DrawFramed(Renderer& renderer, RenderTexture& screen, const ViewFrame& frame) {
    Submit(renderer, frame, screen.size());
    State& s = *s_;
    // Kept between frames and resized only when the frame's target size changes, so it fits before
    // the world is rendered into it.
    if (!s.world) s.world = std::make_unique<RenderTexture>(frame.target.x, frame.target.y, "world view");
    else if (s.world->size() != frame.target) s.world->Resize(frame.target.x, frame.target.y);
    renderer.RenderFramed(*s.world, screen, frame, s.cameraList);
}

void SceneDraw::DrawFramed(Renderer& renderer, Window& window, const ViewFrame& frame) {
    DrawFramed(renderer, window.frameTarget(), frame);
}

}  // namespace pel
