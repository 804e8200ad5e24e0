// A camera's backdrop: the items at the front of its list, drawn at art resolution into a picture that
// stays until what it shows changes, and shown as one opaque quad (renderer.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/render/gl.h"
#include "core/render/gl_context.h"
#include "core/render/mesh.h"
#include "core/render/renderer.h"
#include "core/render/tile_grid.h"

namespace pel {

namespace {

// 64-bit FNV-1a: enough to tell one picture's inputs from the next frame's.
class Signature {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) { Bytes(s.data(), s.size()); }
    void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    void Add(const Affine2& m) { Add(m.a), Add(m.b), Add(m.c), Add(m.d), Add(m.tx), Add(m.ty); }
    // Never 0, which marks a picture not drawn yet.
    uint64_t value() const { return h_ | 1; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

// Whole art pixels below which the picture is not worth keeping (and a guard against absurd views).
constexpr int kMaxPictureSide = 8192;

}  // namespace

uint64_t Renderer::BackdropSignature(const OrthoCamera& cam, size_t end, const Rect& area, float unit) {
    Signature s;
    s.Add(area.x), s.Add(area.y), s.Add(area.width), s.Add(area.height), s.Add(unit);
    s.Add(cam.background);
    s.Add(gl_context::Generation());
    for (size_t i = 0; i < end; ++i) {
        const Item& it = items_[i];
        if (!(cam.cullingMask & (1u << it.renderLayer))) continue;
        const Material* mat = it.material ? it.material : defaultMaterial_.get();
        s.Add(i), s.Add(it.kind), s.Add(mat), s.Add(it.texture);
        for (const auto& [name, v] : mat->floats()) s.Add(name), s.Add(v);
        for (const auto& [name, c] : mat->colors()) s.Add(name), s.Add(c);
        for (const auto& [name, t] : mat->textures()) s.Add(name), s.Add(t.get());
        // A look that moves with time is a new picture every frame.
        if (mat->shader()->Location("_Time") >= 0) s.Add(time_);
        switch (it.kind) {
            case Kind::Sprite:
            case Kind::Text:
                // The streamed corners already hold placement, shape, colour and texture coordinates.
                s.Bytes(stream_.data() + size_t(it.firstQuad) * 4, size_t(it.quadCount) * 4 * sizeof(Vertex));
                break;
            case Kind::Mesh: {
                const MeshDraw& d = meshes_[it.index];
                s.Add(d.mesh), s.Add(d.mesh->version()), s.Add(d.transform), s.Add(d.color), s.Add(d.texture);
                break;
            }
            case Kind::Tiles: {
                const TileDraw& d = tiles_[it.index];
                s.Add(d.grid), s.Add(d.grid->version()), s.Add(Snap(d.transform)), s.Add(d.color);
                break;
            }
        }
    }
    return s.value();
}

size_t Renderer::DrawBackdrop(OrthoCamera& cam) {
    if (cam.backdropBelowOrder == OrthoCamera::kNoBackdrop || cam.clearFlags != CameraClear::SolidColor) return 0;
    // The sorted list starts with the world's lowest orders, so the backdrop is its front.
    size_t end = 0;
    bool seen = false;
    while (end < items_.size() && !items_[end].overlay && items_[end].order < cam.backdropBelowOrder) {
        seen = seen || (cam.cullingMask & (1u << items_[end].renderLayer)) != 0;
        ++end;
    }
    if (!seen) return end;

    // One picture pixel per art pixel (never smaller than a pixel of the target), its edges on the art
    // grid, covering the camera's view. One art pixel wider and taller than the view, so that a camera
    // moving within an art pixel keeps the same picture.
    const float screenUnit = 2 * cam.orthographicSize / std::max(viewport_.height, 1.f);
    const float unit = std::max(snap_, screenUnit);
    if (!(unit > 0) || !std::isfinite(unit)) return 0;
    const Rect view = cam.worldRect();
    const float x0 = std::floor(view.x / unit + 1e-3f) * unit, y0 = std::floor(view.y / unit + 1e-3f) * unit;
    const int w = int(std::ceil(view.width / unit - 1e-3f)) + 1, h = int(std::ceil(view.height / unit - 1e-3f)) + 1;
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return 0;
    const Rect area{x0, y0, float(w) * unit, float(h) * unit};

    Backdrop& b = backdrops_[&cam];
    b.frame = renderFrame_;
    if (!b.picture) {
        b.picture = std::make_unique<RenderTexture>(w, h, "backdrop");
        b.signature = 0;
    } else if (b.picture->size() != Vec2i{w, h}) {
        b.picture->Resize(w, h);
        b.signature = 0;
    }
    const uint64_t signature = BackdropSignature(cam, end, area, unit);
    RenderTexture* screen = target_;
    if (signature != b.signature) {
        if (!b.picture->BindForDrawing()) return 0;
        const Rect cameraViewport = viewport_;
        float cameraViewProj[16];
        std::copy(viewProj_, viewProj_ + 16, cameraViewProj);
        target_ = b.picture.get();
        glViewport(0, 0, w, h);
        viewport_ = {0, 0, float(w), float(h)};
        glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
        glClear(GL_COLOR_BUFFER_BIT);
        const float sx = 2 / area.width, sy = 2 / area.height;
        const float proj[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 0, 0, -1 - x0 * sx, -1 - y0 * sy, 0, 1};
        std::copy(proj, proj + 16, viewProj_);
        Batch batch;
        for (size_t i = 0; i < end; ++i)
            if (cam.cullingMask & (1u << items_[i].renderLayer)) DrawItem(items_[i], batch);
        Flush(batch);
        b.signature = signature;
        ++stats_.backdropRedraws;
        // Back to the camera's own target and view.
        target_ = screen;
        if (!screen || !screen->BindForDrawing()) return end;
        viewport_ = cameraViewport;
        std::copy(cameraViewProj, cameraViewProj + 16, viewProj_);
        glViewport(int(viewport_.x), int(viewport_.y), int(viewport_.width), int(viewport_.height));
    }
    Affine2 place;
    place.a = area.width;
    place.d = area.height;
    place.tx = area.x;
    place.ty = area.y;
    GpuGeometry& g = unitSquare_->gpu();
    const uint32_t n = unitSquare_->indexCount();
    if (!Apply(backdropMaterial_.get(), b.picture->texture().get(), place, {1, 1, 1, 1}) || !g.Bind()) return end;
    g.DrawTriangles(0, n);
    ++stats_.drawCalls;
    ++stats_.backdrops;
    stats_.triangles += int(n / 3);
    return end;
}

void Renderer::PruneBackdrops() {
    for (auto it = backdrops_.begin(); it != backdrops_.end();)
        it = it->second.frame + 1 < renderFrame_ ? backdrops_.erase(it) : std::next(it);
}

}  // namespace pel
