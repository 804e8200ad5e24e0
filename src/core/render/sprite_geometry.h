#pragma once
// Turns a sprite into quads of world-space vertices: plain or 9-sliced, flipped, tinted and transformed.
// Pure CPU work, shared by the sprite pipeline and the tile and text builders.
#include <vector>

#include "core/render/affine2.h"
#include "core/render/sprite.h"
#include "core/render/vertex.h"

namespace pel {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

struct SpriteShape {
    SpriteDrawMode mode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  // world units, used by Sliced and Tiled (the whole drawn rectangle)
    bool flipX = false, flipY = false;
};

// Appends four vertices per quad (bottom-left, bottom-right, top-right, top-left) and returns the number
// of quads: 1 for a plain sprite, up to 9 for a sliced one (empty slices are skipped), and for a tiled one
// as many whole copies at the sprite's own size as fill the rectangle from its lower-left corner, the last
// in each row and column cut to fit. A sprite without a texture or with an empty rect adds nothing.
int AppendSpriteQuads(const Sprite& sprite, const SpriteShape& shape, const Affine2& xf, Rgba8 color,
                      std::vector<Vertex>& out);

// One axis-aligned textured quad in local coordinates, transformed.
void AppendQuad(Rect local, Rect uv, const Affine2& xf, Rgba8 color, std::vector<Vertex>& out);

// The texture-coordinate rectangle of a pixel rect.
Rect PixelRectToUv(const Texture& texture, Rect pixels);

}  // namespace pel
