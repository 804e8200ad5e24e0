#pragma once
// What scene components hand the renderer each frame. Submissions are immediate: they hold plain pointers
// to sprites, meshes, tile layers, fonts and materials that must stay alive until Renderer::Render
// returns. Resources themselves (textures, meshes, tile geometry) are retained on the GPU between frames.
//
// Draw order: sortingLayer, then sortingOrder, then z, where a smaller z is nearer the viewer and so
// drawn later; equal keys keep submission order.
#include <cstdint>

#include "core/math.h"
#include "core/render/affine2.h"
#include "core/render/sprite_geometry.h"

namespace pel {

class Material;
class Mesh;
class TileGrid;
class Texture;

struct DrawOrder {
    int sortingLayer = 0;
    int sortingOrder = 0;
    float z = 0;
    int renderLayer = 0;   // 0..31, matched against a camera's culling mask
    bool overlay = false;  // interface pass: drawn after every camera, in window pixels (origin bottom-left)
};

struct SpriteDraw {
    const Sprite* sprite = nullptr;
    Affine2 transform;  // world placement of the sprite's pivot, rotation and scale
    SpriteShape shape;  // flips, and the size of a sliced sprite
    Color color{1, 1, 1, 1};
    const Material* material = nullptr;  // null: the plain sprite material
    DrawOrder order;
};

struct MeshDraw {
    Mesh* mesh = nullptr;
    Affine2 transform;
    Color color{1, 1, 1, 1};             // multiplies the material's "_Color"
    const Material* material = nullptr;  // its "_MainTex" is what the mesh shows (white when none)
    Texture* texture = nullptr;          // overrides "_MainTex" when set
    DrawOrder order;
};

struct TileDraw {
    TileGrid* grid = nullptr;
    Affine2 transform;  // layer placement (cells are 1 unit in this space)
    Color color{1, 1, 1, 1};
    const Material* material = nullptr;
    DrawOrder order;
};

struct TextDraw {
    Affine2 transform;  // where the label's origin (its layout pivot) goes
    Color color{1, 1, 1, 1};  // multiplies the laid-out colours
    const Material* material = nullptr;
    DrawOrder order;
};

struct RenderStats {
    int drawCalls = 0;
    int batches = 0;       // stream batches (sprites, text)
    int sprites = 0;       // sprite submissions drawn (per camera)
    int quads = 0;         // streamed quads uploaded this frame
    int triangles = 0;     // triangles drawn over all cameras
    int cameras = 0;
    int screenCopies = 0;  // frame copies for screen-reading materials
    int64_t screenCopyPixels = 0;  // pixels those copies moved
    int backdrops = 0;        // camera backdrops shown as their picture
    int backdropRedraws = 0;  // of those, pictures drawn again because what they show changed
};

}  // namespace pel
