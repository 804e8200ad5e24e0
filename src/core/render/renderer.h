#pragma once
// The frame renderer. Scene components submit sprites, tile layers, meshes and text every frame; Render
// sorts everything once (sorting layer, order, then z far to near), streams sprite and text quads into one
// buffer, and draws it for each camera, merging neighbouring quads that share a texture and material into
// one draw call. Tile layers and meshes keep their own GPU buffers and cost one call each (per texture).
//
// Cameras with a render texture draw first (the reflection the water samples), then the window's cameras,
// each group by increasing depth; the overlay (interface) pass comes last, in window pixels.
//
// A camera's backdrop (OrthoCamera::backdropBelowOrder: the front of its list, everything sorted below
// that order) is drawn into a picture of its own at art resolution (one pixel per art pixel, the pixel
// snap) and shown as one opaque quad; the picture is drawn again only when what it shows changes (its
// items, their materials, the camera's view moving by an art pixel, its colour). On a software
// rasterizer this spares the translucent layers of sky and hills being filled at the window's resolution
// every frame.
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/render/bitmap_font.h"
#include "core/render/draw_items.h"
#include "core/render/gpu_geometry.h"
#include "core/render/material.h"
#include "core/render/ortho_camera.h"
#include "core/render/render_texture.h"
#include "core/render/text_layout.h"
#include "core/render/view_frame.h"

namespace pel {

class Mesh;
class Window;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Forgets the previous frame's submissions.
    void BeginFrame();
    void Submit(const SpriteDraw& d);
    void Submit(const MeshDraw& d);
    void Submit(const TileDraw& d);
    // Text already laid out (labels cache their layout), or laid out here.
    void Submit(const BitmapFont& font, const TextLayout& layout, const TextDraw& d);
    void SubmitText(const BitmapFont& font, std::string_view text, const TextSettings& settings, const TextDraw& d);

    // Draws into the window's frame target (cameras without a render texture draw there).
    void Render(Window& window, const std::vector<OrthoCamera*>& cameras);
    void Render(RenderTexture& target, const std::vector<OrthoCamera*>& cameras);
    // The game's framed frame (view_frame.h): the screen cameras draw into `world`, which is then scaled
    // onto `screen` at frame.shown in one pass (the rest of `screen` black), and the interface is drawn
    // over all of `screen` in its own pixels. A frame shown unscaled is drawn in place instead, with the
    // same result and no `world` at all.
    void RenderFramed(RenderTexture& world, RenderTexture& screen, const ViewFrame& frame,
                      const std::vector<OrthoCamera*>& cameras);

    // Seconds fed to shaders as "_Time" (scrolling, wobble).
    void SetTime(float seconds) { time_ = seconds; }
    float time() const { return time_; }
    // Snaps the origin of every sprite, text and tile layer to multiples of `unit` world units; 0 turns it off.
    void SetPixelSnap(float unit) { snap_ = unit > 0 ? unit : 0; }

    const RenderStats& stats() const { return stats_; }
    const MaterialPtr& defaultMaterial() const { return defaultMaterial_; }
    size_t submissionCount() const { return items_.size(); }

private:
    enum class Kind : uint8_t { Sprite, Text, Mesh, Tiles };
    struct Item {
        int layer, order;
        float z;
        uint32_t seq;
        Kind kind;
        bool overlay;
        uint8_t renderLayer;
        uint32_t index;  // into sprites_/meshes_/tiles_/texts_
        const Material* material;
        Texture* texture;
        uint32_t firstQuad = 0, quadCount = 0;  // stream range, filled at render
    };
    struct TextItem {
        Texture* texture;
        uint32_t first, count;  // vertices in textVertices_
    };
    struct Batch {
        const Material* material = nullptr;
        Texture* texture = nullptr;
        uint32_t firstQuad = 0, quadCount = 0;
        bool open = false;
    };

    // A camera's backdrop picture, kept between frames.
    struct Backdrop {
        std::unique_ptr<RenderTexture> picture;
        uint64_t signature = 0;  // of what it shows; 0 before its first drawing
        uint64_t frame = 0;      // the last Render that used it
    };

    void Push(Kind kind, const DrawOrder& o, uint32_t index, const Material* m, Texture* t);
    void BuildStream();
    bool BeginRender();
    // Screen cameras draw into `area` of the target (whole pixels) when one is given, else all of it.
    void RenderCameras(RenderTexture& target, const std::vector<OrthoCamera*>& cameras, const Rect* area = nullptr);
    void RenderOverlay(RenderTexture& target);
    void EndRender();
    void RenderCamera(OrthoCamera& cam, RenderTexture& target, bool overlayPass);
    // One item of the list into the current target (sprites and text join `batch` when they can).
    void DrawItem(const Item& it, Batch& batch);
    // Shows the camera's backdrop (redrawing its picture first when it changed) and returns how many items
    // at the front of the list it stands for; 0 when the camera has none (or it cannot be drawn).
    size_t DrawBackdrop(OrthoCamera& cam);
    // Everything the picture of items_[0, end) seen over `area` depends on.
    uint64_t BackdropSignature(const OrthoCamera& cam, size_t end, const Rect& area, float unit);
    void PruneBackdrops();
    void Flush(Batch& b);
    // Binds the material's program and values for one draw; false when nothing can be drawn. A material
    // that reads the screen gets a copy of `sampled` (target pixels), or of the whole target when null.
    bool Apply(const Material* m, Texture* texture, const Affine2& model, Color tint, const Rect* sampled = nullptr);
    void CopyScreen(const Rect* area);
    // The target pixels a screen-reading mesh can sample: where it lies on the target and where its texture
    // coordinates point (the look may use either), widened by the look's wobble.
    Rect SampledArea(const MeshDraw& d, const Material& m) const;
    Affine2 Snap(Affine2 xf) const;

    std::vector<Item> items_;
    std::vector<SpriteDraw> sprites_;
    std::vector<MeshDraw> meshes_;
    std::vector<TileDraw> tiles_;
    std::vector<TextItem> texts_;
    std::vector<Vertex> textVertices_;
    std::vector<Vertex> stream_;
    std::vector<uint32_t> quadIndices_;
    GpuGeometry streamGpu_;
    uint32_t streamIndexCapacity_ = 0;
    uint32_t indicesGeneration_ = 0;

    MaterialPtr defaultMaterial_;
    TexturePtr white_;
    std::unique_ptr<RenderTexture> screenCopy_;
    OrthoCamera overlayCamera_;
    std::unordered_map<const OrthoCamera*, Backdrop> backdrops_;
    MaterialPtr backdropMaterial_;      // the picture, copied as it is
    std::unique_ptr<Mesh> unitSquare_;  // (0, 0) to (1, 1), placed over the picture's area
    uint64_t renderFrame_ = 0;

    // Per-camera state while drawing.
    float viewProj_[16] = {};
    Rect viewport_;  // pixels of the target the camera draws to
    RenderTexture* target_ = nullptr;
    bool copiedThisCamera_ = false;

    float time_ = 0;
    float snap_ = 0;
    RenderStats stats_;
};

}  // namespace pel
