/*
 * Collects a frame's submissions into one item list, sorts it and replays it for each camera.
 * Submit stores the draw in an array for its kind and pushes an item that refers to it by index.
 * BeginRender sorts the items and writes sprite and text vertices into one stream in that order,
 * so neighbours in the list are neighbours in the buffer. RenderCamera then walks the list,
 * DrawItem grows a batch over adjoining quads and Flush draws it through Apply. BeginFrame has to
 * come before a new frame's submissions, or the previous ones are drawn again.
 */
#include "core/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/render/gl.h"
#include "core/render/gl_context.h"
#include "core/render/mesh.h"
#include "core/render/tile_grid.h"
#include "core/render/window.h"

namespace pel {

namespace {
Rgba8 Mul(Color a, Color b) { return Rgba8::FromColor({a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}); }
Color MulC(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void SetBlend(BlendMode m) {
    switch (m) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Colour blends straight alpha; alpha accumulates coverage, so a render texture stays usable.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // The alpha factors zero and one leave the target's alpha as it was, so additive art
            // brightens the colour without adding coverage.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}
}  // namespace

Renderer::Renderer()
    : defaultMaterial_(Material::Create("Sprite", "Default Sprite")),
      white_(std::make_shared<Texture>(Image(1, 1, {255, 255, 255, 255}), "white")),
      backdropMaterial_(Material::Create("Picture Copy", "Backdrop Picture")),
      unitSquare_(std::make_unique<Mesh>("backdrop square")) {
    overlayCamera_.clearFlags = CameraClear::Nothing;
    unitSquare_->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    unitSquare_->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    unitSquare_->SetTriangles({0, 1, 2, 2, 3, 0});
}

Renderer::~Renderer() = default;

void Renderer::BeginFrame() {
    items_.clear();
    sprites_.clear();
    meshes_.clear();
    tiles_.clear();
    texts_.clear();
    textVertices_.clear();
}

// The item holds an index because the per-kind vectors can reallocate while submissions continue.
// Material and texture are raw pointers, so both must stay alive until the last Render that uses
// this list.
void Renderer::Push(Kind kind, const DrawOrder& o, uint32_t index, const Material* m, Texture* t) {
    Item it{};
    it.layer = o.sortingLayer;
    it.order = o.sortingOrder;
    it.z = o.z;
    it.seq = uint32_t(items_.size());
    it.kind = kind;
    it.overlay = o.overlay;
    // Keeps the shift 1u << renderLayer in RenderCamera within 32 bits; a layer of 40 is treated
    // as 31.
    it.renderLayer = uint8_t(std::clamp(o.renderLayer, 0, 31));
    it.index = index;
    it.material = m;
    it.texture = t;
    items_.push_back(it);
}

void Renderer::Submit(const SpriteDraw& d) {
    if (!d.sprite || !d.sprite->texture) return;
    sprites_.push_back(d);
    Push(Kind::Sprite, d.order, uint32_t(sprites_.size() - 1), d.material, d.sprite->texture.get());
}

void Renderer::Submit(const MeshDraw& d) {
    if (!d.mesh) return;
    meshes_.push_back(d);
    // No texture is recorded here: DrawItem picks a mesh's texture itself and takes a tile layer's
    // from each of its groups.
    Push(Kind::Mesh, d.order, uint32_t(meshes_.size() - 1), d.material, nullptr);
}

void Renderer::Submit(const TileDraw& d) {
    if (!d.grid) return;
    tiles_.push_back(d);
    Push(Kind::Tiles, d.order, uint32_t(tiles_.size() - 1), d.material, nullptr);
}

void Renderer::Submit(const BitmapFont& font, const TextLayout& layout, const TextDraw& d) {
    if (layout.glyphs.empty() || !font.texture()) return;
    // Text becomes vertices at submission, so the snap unit in force now is the one that counts,
    // and the layout is not needed afterwards. Sprites and tile layers are snapped later, during
    // Render.
    const Affine2 xf = Snap(d.transform);
    TextItem t{font.texture().get(), uint32_t(textVertices_.size()), 0};
    for (const TextGlyph& g : layout.glyphs)
        AppendQuad(g.local, PixelRectToUv(*font.texture(), g.texture), xf, Mul(g.color, d.color), textVertices_);
    t.count = uint32_t(textVertices_.size()) - t.first;
    if (d.order.overlay) {
        // Interface text lies on whole screen pixels, so no font column falls between two of them.
        for (uint32_t i = t.first; i < t.first + t.count; ++i) {
            // Halves go up on both sides of zero: 10.5 becomes 11 and -0.5 becomes 0, where
            // std::round would give -1.
            textVertices_[i].x = std::floor(textVertices_[i].x + 0.5f);
            textVertices_[i].y = std::floor(textVertices_[i].y + 0.5f);
        }
    }
    texts_.push_back(t);
    Push(Kind::Text, d.order, uint32_t(texts_.size() - 1), d.material, t.texture);
}

void Renderer::SubmitText(const BitmapFont& font, std::string_view text, const TextSettings& settings, const TextDraw& d) {
    Submit(font, LayoutText(font, text, settings), d);
}

Affine2 Renderer::Snap(Affine2 xf) const {
    // Only the translation moves; rotation and scale stay exact. With a unit of 0.0625, a tx of
    // 1.04 is 16.64 steps, which rounds to 17 and gives 1.0625.
    if (snap_ > 0) {
        xf.tx = std::round(xf.tx / snap_) * snap_;
        xf.ty = std::round(xf.ty / snap_) * snap_;
    }
    return xf;
}

void Renderer::BuildStream() {
    // Far to near within a layer and order: larger z first.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Overlay items sort behind all world items whatever their layer, so the world items form
        // one unbroken run at the front of the list.
        if (a.overlay != b.overlay) return !a.overlay;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });
    stream_.clear();
    for (Item& it : items_) {
        // Four vertices make a quad, so the stream length divided by 4 is a quad number. Mesh and
        // tile items add nothing to the stream and end up with a quadCount of 0.
        const uint32_t before = uint32_t(stream_.size() / 4);
        if (it.kind == Kind::Sprite) {
            const SpriteDraw& d = sprites_[it.index];
            AppendSpriteQuads(*d.sprite, d.shape, Snap(d.transform), Rgba8::FromColor(d.color), stream_);
        } else if (it.kind == Kind::Text) {
            const TextItem& t = texts_[it.index];
            stream_.insert(stream_.end(), textVertices_.begin() + t.first, textVertices_.begin() + t.first + t.count);
        }
        it.firstQuad = before;
        it.quadCount = uint32_t(stream_.size() / 4) - before;
    }
    stats_.quads = int(stream_.size() / 4);
    // Without a context the sorted list, the quad ranges and stats_.quads are still filled in;
    // only the uploads are skipped.
    if (!gl_context::Available()) return;
    const uint32_t quads = uint32_t(stream_.size() / 4);
    // The index pattern depends on the capacity alone, not on the frame's contents, so it is
    // rebuilt only when the stream outgrows it or the GPU buffers are gone or belong to an older
    // context.
    if (quads > streamIndexCapacity_ || indicesGeneration_ != gl_context::Generation() || !streamGpu_.Valid()) {
        // Doubling from at least 1024 keeps rebuilds rare: 3000 quads give a capacity of 4096,
        // which then serves until a frame exceeds it.
        uint32_t cap = std::max<uint32_t>(1024, streamIndexCapacity_);
        while (cap < quads) cap *= 2;
        quadIndices_.resize(size_t(cap) * 6);
        for (uint32_t q = 0; q < cap; ++q) {
            const uint32_t v = q * 4;
            uint32_t* o = &quadIndices_[size_t(q) * 6];
            // Two triangles share the diagonal between the first and third corner. Quad 2 owns
            // vertices 8 to 11 and gets the indices 8, 9, 10, 10, 11, 8.
            o[0] = v;
            o[1] = v + 1;
            o[2] = v + 2;
            o[3] = v + 2;
            o[4] = v + 3;
            o[5] = v;
        }
        streamGpu_.UploadVertices(stream_, true);
        streamGpu_.UploadIndices(quadIndices_);
        streamIndexCapacity_ = cap;
        indicesGeneration_ = gl_context::Generation();
    } else {
        streamGpu_.UploadVertices(stream_, true);
    }
}

void Renderer::Render(Window& window, const std::vector<OrthoCamera*>& cameras) {
    Render(window.frameTarget(), cameras);
}

bool Renderer::BeginRender() {
    // The counters restart with each Render call. This has to precede BuildStream, which writes
    // stats_.quads.
    stats_ = {};
    ++renderFrame_;
    BuildStream();
    if (!gl_context::Available()) return false;
    // The sorted order alone decides what covers what, so depth testing stays off. Culling would
    // drop quads mirrored by a negative scale, and a leftover scissor rectangle would also limit
    // the clears that follow.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    return true;
}

void Renderer::RenderCameras(RenderTexture& target, const std::vector<OrthoCamera*>& cameras, const Rect* area) {
    std::vector<OrthoCamera*> order;
    for (OrthoCamera* c : cameras)
        if (c && c->enabled) order.push_back(c);
    // Cameras of equal depth keep the order of the caller's list.
    std::stable_sort(order.begin(), order.end(), [](const OrthoCamera* a, const OrthoCamera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    for (OrthoCamera* c : order) {
        if (c->targetTexture) {
            RenderCamera(*c, *c->targetTexture, false);
            continue;
        }
        c->SetScreenSize(target.size());
        if (!area) {
            RenderCamera(*c, target, false);
            continue;
        }
        // The camera's viewport of the area, drawn as a viewport of the whole target.
        const Rect authored = c->viewport;
        // The camera's screen size is the whole target, so the area has to be expressed as a
        // fraction of it. For an area at x 160, 960 wide, in a 1280-pixel target, a full viewport
        // becomes x 0.125 and width 0.75. The lower bound of 1 prevents a division by zero for an
        // empty target.
        const float tw = float(std::max(target.width(), 1)), th = float(std::max(target.height(), 1));
        c->viewport = {(area->x + authored.x * area->width) / tw, (area->y + authored.y * area->height) / th,
                       authored.width * area->width / tw, authored.height * area->height / th};
        RenderCamera(*c, target, false);
        // Without this the next frame would map an already mapped viewport, and the view would
        // shrink a little more each time.
        c->viewport = authored;
    }
}

void Renderer::RenderOverlay(RenderTexture& target) {
    const bool anyOverlay = std::any_of(items_.begin(), items_.end(), [](const Item& i) { return i.overlay; });
    if (!anyOverlay) return;
    const Vec2i s = target.size();
    overlayCamera_.SetScreenSize(s);
    // Half the pixel height as half height, centred on the middle of the target, makes one world
    // unit one pixel with the origin in the bottom left corner. A 1280 by 720 target gets a size
    // of 360 and the position (640, 360).
    overlayCamera_.orthographicSize = float(s.y) * 0.5f;
    overlayCamera_.position = {float(s.x) * 0.5f, float(s.y) * 0.5f, -10};
    RenderCamera(overlayCamera_, target, true);
}

void Renderer::EndRender() {
    PruneBackdrops();
    // The index buffer binding belongs to the bound vertex array, so leaving none bound keeps
    // later GL code from altering the last one drawn.
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_context::CheckErrors("Renderer::Render");
}

void Renderer::Render(RenderTexture& target, const std::vector<OrthoCamera*>& cameras) {
    if (!BeginRender()) return;
    RenderCameras(target, cameras);
    RenderOverlay(target);
    EndRender();
}

void Renderer::RenderFramed(RenderTexture& world, RenderTexture& screen, const ViewFrame& frame,
                            const std::vector<OrthoCamera*>& cameras) {
    if (!BeginRender()) return;
    const Vec2i s = screen.size();
    const bool covers = frame.shown == Rect{0, 0, float(s.x), float(s.y)};
    // A 640 by 360 target shown at 640 by 360 takes this path; shown at 1280 by 720 it goes
    // through `world` and the blit below.
    if (frame.shown.width == float(frame.target.x) && frame.shown.height == float(frame.target.y)) {
        // Shown unscaled: the world is drawn straight into its place in the window, which is what the
        // scaling pass would give, without the pass (on a software rasterizer, most of the frame).
        if (!covers && screen.BindForDrawing()) {
            // The black goes down before the cameras draw, since they touch only the shown area
            // and the bars around it would otherwise keep old pixels.
            glViewport(0, 0, s.x, s.y);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        RenderCameras(screen, cameras, &frame.shown);
        RenderOverlay(screen);
        EndRender();
        return;
    }
    RenderCameras(world, cameras);
    if (screen.BindForDrawing()) {
        const int x = int(frame.shown.x), y = int(frame.shown.y);
        const int w = int(frame.shown.width), h = int(frame.shown.height);
        glViewport(0, 0, s.x, s.y);
        if (!covers) {
            // The bars beside a view that does not fill the window.
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Both names first: asking for one binds it.
        const uint32_t from = world.framebuffer(), to = screen.framebuffer();
        // Only the source is tested: 0 there means no offscreen framebuffer exists, while 0 as the
        // destination is the ordinary name of the window's back buffer.
        if (from) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
            glBlitFramebuffer(0, 0, world.width(), world.height(), x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                              frame.smooth ? GL_LINEAR : GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, to);
        }
        RenderOverlay(screen);
    }
    EndRender();
}

void Renderer::RenderCamera(OrthoCamera& cam, RenderTexture& target, bool overlayPass) {
    if (!target.BindForDrawing()) return;
    ++stats_.cameras;
    target_ = &target;
    const Rect pr = cam.pixelRect();
    const int vx = RoundToInt(pr.x), vy = RoundToInt(pr.y);
    // Both edges are rounded and the size is their difference, so views that share an edge neither
    // overlap nor leave a gap. With x 100.4 and width 50.3 the edges are 100 and 151, and a
    // neighbour starting at 150.7 also begins at 151.
    const int vw = RoundToInt(pr.x + pr.width) - vx, vh = RoundToInt(pr.y + pr.height) - vy;
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    viewport_ = {float(vx), float(vy), float(vw), float(vh)};
    if (cam.clearFlags == CameraClear::SolidColor) {
        // glClear ignores the viewport, so the scissor is what keeps this camera from wiping the
        // parts of the target that belong to others.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    cam.ViewProjection(viewProj_);

    // The backdrop, if the camera has one, is the front of the list: shown as one picture, then skipped.
    const size_t first = overlayPass ? 0 : DrawBackdrop(cam);
    Batch batch;
    for (size_t i = first; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.overlay != overlayPass) continue;
        // Bit n of the mask admits render layer n: a mask of 5 draws layers 0 and 2. The overlay
        // pass takes its items regardless of the mask.
        if (!overlayPass && !(cam.cullingMask & (1u << it.renderLayer))) continue;
        DrawItem(it, batch);
    }
    // The last batch is still pending when the loop ends. It must be drawn while target_ is set,
    // because Apply needs it for the screen size and the screen copy.
    Flush(batch);
    target_ = nullptr;
}

void Renderer::DrawItem(const Item& it, Batch& batch) {
    const Material* mat = it.material ? it.material : defaultMaterial_.get();
    if (it.kind == Kind::Sprite || it.kind == Kind::Text) {
        if (it.quadCount == 0) return;
        if (it.kind == Kind::Sprite) ++stats_.sprites;
        // Screen-reading materials must see everything drawn before them, so they never merge.
        const bool mergeable = batch.open && batch.material == mat && batch.texture == it.texture &&
                               batch.firstQuad + batch.quadCount == it.firstQuad && !mat->shader()->readsScreen();
        // A batch is one contiguous range of the stream. If it holds quads 10 to 13, the next item
        // must start at 14; an item skipped by the culling mask leaves a hole and so starts a new
        // batch.
        if (mergeable) {
            batch.quadCount += it.quadCount;
        } else {
            Flush(batch);
            batch = {mat, it.texture, it.firstQuad, it.quadCount, true};
        }
        return;
    }
    // Tile layers and meshes draw immediately from their own buffers, so the pending quads, which
    // sort before them, have to go out first.
    Flush(batch);
    if (it.kind == Kind::Tiles) {
        const TileDraw& d = tiles_[it.index];
        const auto& groups = d.grid->groups();
        if (groups.empty()) return;
        GpuGeometry& g = d.grid->gpu();
        for (const TileGrid::Group& grp : groups) {
            if (!Apply(mat, grp.texture, Snap(d.transform), d.color) || !g.Bind()) continue;
            g.DrawTriangles(grp.firstIndex, grp.indexCount);
            ++stats_.drawCalls;
            stats_.triangles += int(grp.indexCount / 3);
        }
    } else {
        const MeshDraw& d = meshes_[it.index];
        GpuGeometry& g = d.mesh->gpu();
        const uint32_t n = d.mesh->indexCount();
        if (n == 0) return;
        // The draw's own texture wins over the material's; if both are null, Apply binds the white
        // one.
        Texture* tex = d.texture ? d.texture : mat->mainTexture().get();
        // A screen-reading mesh (a shimmer patch) needs only the part of the screen it can sample.
        const Rect sampled = mat->shader()->readsScreen() ? SampledArea(d, *mat) : Rect{};
        if (!Apply(mat, tex, d.transform, d.color, mat->shader()->readsScreen() ? &sampled : nullptr) || !g.Bind()) return;
        g.DrawTriangles(0, n);
        ++stats_.drawCalls;
        stats_.triangles += int(n / 3);
    }
}

void Renderer::Flush(Batch& b) {
    if (!b.open || b.quadCount == 0) {
        b.open = false;
        return;
    }
    // Closed before drawing, so a batch that cannot be drawn is dropped and no later item can join
    // it.
    b.open = false;
    // The transform and colour of each item are already in the stream's vertices, hence the
    // identity matrix and the white tint.
    if (!Apply(b.material, b.texture, Affine2{}, {1, 1, 1, 1}) || !streamGpu_.Bind()) return;
    streamGpu_.DrawTriangles(b.firstQuad * 6, b.quadCount * 6);
    ++stats_.drawCalls;
    ++stats_.batches;
    stats_.triangles += int(b.quadCount * 2);
}

Rect Renderer::SampledArea(const MeshDraw& d, const Material& m) const {
    const Vec2i s = target_ ? target_->size() : Vec2i{1, 1};
    // The bounds start inside out, so the first point sets all four. If no point is added, x1
    // stays below x0 and the result is an empty area.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    const std::vector<Vec3>& vertices = d.mesh->vertices();
    const std::vector<Vec2>& uv = d.mesh->uv();
    for (const Vec3& v : vertices) {
        const Vec2 w = d.transform.Apply({v.x, v.y});
        // The matrix is stored by columns, so elements 0, 4 and 12 produce x. Depth and the divide
        // by w are left out, which an orthographic view allows.
        const float nx = viewProj_[0] * w.x + viewProj_[4] * w.y + viewProj_[12];
        const float ny = viewProj_[1] * w.x + viewProj_[5] * w.y + viewProj_[13];
        add(viewport_.x + (nx * 0.5f + 0.5f) * viewport_.width, viewport_.y + (ny * 0.5f + 0.5f) * viewport_.height);
    }
    for (const Vec2& t : uv) add(t.x * float(s.x), t.y * float(s.y));
    if (uv.size() < vertices.size()) add(0, 0);  // vertices without texture coordinates read (0, 0)
    if (x1 < x0) return {};
    auto wobble = m.floats().find("_WobbleAmp");
    const float amp = wobble != m.floats().end() ? std::fabs(wobble->second) : 0.f;
    // Two pixels more on every side, for the rounding of both positions and any filtering.
    const float mx = amp * float(s.x) + 2, my = amp * float(s.y) + 2;
    // The amplitude counts as a fraction of the target's size. At 1280 pixels an amplitude of 0.01
    // gives a margin of 14.8, so a span from 100.4 to 200 becomes 85 to 215. Clamping turns an
    // area wholly outside the target into an empty one, for which CopyScreen copies nothing.
    const float ax = std::clamp(std::floor(x0 - mx), 0.f, float(s.x)), ay = std::clamp(std::floor(y0 - my), 0.f, float(s.y));
    const float bx = std::clamp(std::ceil(x1 + mx), 0.f, float(s.x)), by = std::clamp(std::ceil(y1 + my), 0.f, float(s.y));
    return {ax, ay, bx - ax, by - ay};
}

void Renderer::CopyScreen(const Rect* area) {
    if (!target_) return;
    const Vec2i s = target_->size();
    if (!screenCopy_) screenCopy_ = std::make_unique<RenderTexture>(s.x, s.y, "screen copy");
    screenCopy_->Resize(s.x, s.y);
    // Only what the look can sample is copied; the rest of the copy is never read.
    const int x0 = area ? int(area->x) : 0, y0 = area ? int(area->y) : 0;
    const int x1 = area ? int(area->x + area->width) : s.x, y1 = area ? int(area->y + area->height) : s.y;
    if (x1 <= x0 || y1 <= y0) return;
    // Both names are fetched before the read and draw bindings are made, because framebuffer()
    // changes both.
    const uint32_t dst = screenCopy_->framebuffer();
    const uint32_t src = target_->framebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst);
    // The pixels keep their coordinates in the copy, so a lookup by screen position needs no
    // offset even when only part was copied.
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Makes the target the framebuffer drawn to again, as the draw that asked for the copy comes
    // next.
    glBindFramebuffer(GL_FRAMEBUFFER, src);
    ++stats_.screenCopies;
    stats_.screenCopyPixels += int64_t(x1 - x0) * (y1 - y0);
}

bool Renderer::Apply(const Material* m, Texture* texture, const Affine2& model, Color tint, const Rect* sampled) {
    Shader* sh = m->shader().get();
    if (!sh->Use()) {
        // A broken look falls back to plain sprites rather than leaving holes.
        m = defaultMaterial_.get();
        sh = m->shader().get();
        if (!sh->Use()) return false;
    }
    if (sh->readsScreen()) {
        CopyScreen(sampled);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, screenCopy_ ? screenCopy_->texture()->glName() : 0);
    }
    SetBlend(sh->blend());
    Texture* main = texture ? texture : white_.get();
    main->Bind(0);

    float mm[16];
    model.ToMat4(mm);
    // A shader without one of these uniforms reports location -1, which glUniform calls silently
    // ignore.
    glUniformMatrix4fv(sh->Location("_ViewProj"), 1, GL_FALSE, viewProj_);
    glUniformMatrix4fv(sh->Location("_Model"), 1, GL_FALSE, mm);
    if (int l = sh->Location("_Time"); l >= 0) glUniform1f(l, time_);
    if (int l = sh->Location("_ScreenSize"); l >= 0 && target_)
        glUniform2f(l, float(target_->width()), float(target_->height()));
    for (const auto& [name, v] : m->floats())
        if (int l = sh->Location(name); l >= 0) glUniform1f(l, v);
    for (const auto& [name, c] : m->colors()) {
        // The tint reaches the shader only through _Color, so a material with no such entry shows
        // none. A _Color of (0.5, 1, 1, 1) with a tint of (0.5, 1, 1, 0.5) is sent as (0.25, 1, 1,
        // 0.5).
        const Color v = name == "_Color" ? MulC(c, tint) : c;
        if (int l = sh->Location(name); l >= 0) glUniform4f(l, v.r, v.g, v.b, v.a);
    }
    // Units 0 and 1 are taken by the main texture and the screen copy.
    int unit = 2;
    for (const auto& [name, t] : m->textures()) {
        if (name == "_MainTex" || name == "_GrabTexture") continue;
        const int l = sh->Location(name);
        if (l < 0) continue;
        (t ? t.get() : white_.get())->Bind(unit);
        glUniform1i(l, unit);
        ++unit;
    }
    glActiveTexture(GL_TEXTURE0);
    return true;
}

}  // namespace pel
