#pragma once
// Draws the loaded scenes. Every frame it reads the scenes (see scene_gather.h), turns each enabled
// Camera into a renderer camera, submits every shown sprite renderer, tile layer, world text label,
// particle emitter and mesh renderer at its object's world placement, then the interface over it all.
//
// What content needs to know:
// - Cameras: a Camera component on an active object; the one tagged "MainCamera" is the main camera.
//   Cameras draw in increasing `depth`; `renderTarget` names an offscreen target (as large as the
//   frame, or as the frame's reference view with `artResolutionTarget`) that a MeshRenderer can show
//   through its `renderTexture`. A PixelPerfectCamera on the same
//   object picks the whole-number zoom and snaps positions to the art-pixel grid. With no camera that
//   draws to the screen, a default view (centred on the origin, 9 units to the top edge) is used and
//   reported once. A camera's `cullingMask` picks the render layers it draws: a MeshRenderer's
//   `renderLayer` (everything else is on layer 0), so a reflection camera can leave out the water itself.
//   A camera's `backdropBelowOrder` makes everything sorted below that order its backdrop: drawn at art
//   resolution into a picture that is drawn again only when it changes (renderer.h), and shown at once.
// - Draw order: `sortingOrder`, then z of the object's world position (smaller z is nearer, drawn later).
// - Sprites are named "sheet/frame". Every "*.sheet" of the content is loaded (folders starting with
//   '_' are skipped). A missing name is reported once and drawn as a magenta placeholder.
// - Tile names map to sprites as tile_layer_renderer.h says: "<tileSheet>/<name>", then "<name>".
// - Materials: a sprite renderer's `material` is a look name ("Sprite", "Sprite Dither", "Water",
//   "Scrolling UV", "Refraction"; case does not matter). A renderer with properties set
//   (SetColor("_Color", ...), SetFloat) gets its own copy of the material; a "Sprite" whose "_Color"
//   alpha is below 1 is drawn dithered ("Sprite Dither"), never half see-through.
// - Text labels: the game font; `pixelSize` world units per font pixel; the box is centred vertically
//   on the object and starts at it, is centred on it or ends at it by `alignment`.
// - Particles: each live particle is its emitter's sprite (a white square when none) `size` units wide,
//   coloured by its start colour, shrinking or growing to `endSize` and fading to `endAlpha`.
//
// No GL is touched until Renderer::Render: Submit alone is plain CPU work (benchmarks, tests).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/render/bitmap_font.h"
#include "core/render/ortho_camera.h"
#include "core/render/render_texture.h"
#include "core/render/view_frame.h"

namespace pel {

class Renderer;
class SpriteResolver;
class Window;

class SceneDraw {
public:
    // Loads the sprite sheets and the font from the content folder (assets/). Problems are logged with
    // their file and line; whatever loaded is used.
    explicit SceneDraw(const std::string& assetsRoot);
    ~SceneDraw();
    SceneDraw(const SceneDraw&) = delete;
    SceneDraw& operator=(const SceneDraw&) = delete;

    // Reads the scenes of Engine::Get() and submits everything for a target of that size (the renderer's
    // previous submissions are dropped).
    void Submit(Renderer& renderer, Vec2i targetSize);
    // The same for a framed view: the world for frame.target, the interface for the whole screen.
    void Submit(Renderer& renderer, const ViewFrame& frame, Vec2i screenSize);
    // Submit, then renders every camera into the target (or its own render target) and the interface.
    void Draw(Renderer& renderer, RenderTexture& target);
    void Draw(Renderer& renderer, Window& window);
    // The game's frame: the world drawn once into its own target of frame.target pixels, scaled onto the
    // screen at frame.shown, the interface over the whole screen (Application::viewRect should hold
    // frame.shown, so that the game's cameras convert pointer positions the same way).
    void DrawFramed(Renderer& renderer, RenderTexture& screen, const ViewFrame& frame);
    void DrawFramed(Renderer& renderer, Window& window, const ViewFrame& frame);

    // The cameras of the last Submit (in the order found; the renderer sorts them by depth).
    const std::vector<OrthoCamera*>& cameras() const;
    // The main camera of the last Submit: tagged "MainCamera", else the default view when it was used,
    // else null.
    const OrthoCamera* mainCamera() const;
    // A named render target, made (as large as the frame) on first use.
    RenderTexturePtr RenderTarget(const std::string& name);

    SpriteResolver& sprites();
    const FontPtr& font() const;

    struct Stats {
        int cameras = 0;
        bool defaultCamera = false;  // no scene camera drew to the screen
        int sprites = 0;
        int texts = 0;
        int tileLayers = 0;
        int particles = 0;
        int meshes = 0;
        int interfaceItems = 0;
        float pixelSnap = 0;        // world units; 0 when no pixel-perfect camera
        uint64_t tileRebuilds = 0;  // tile layer geometry rebuilt since this SceneDraw was made
    };
    const Stats& stats() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace pel
