/*
 * Turns a sprite into textured quads, four vertices each, appended to a caller's vertex list.
 * AppendSpriteQuads folds flips into the transform, converts the sprite's pixel rect to texture
 * coordinates, then picks one quad, a repeated tiling or a 3x3 grid. Each path lays out rectangles
 * around the pivot in local units and leaves the transform to AppendQuad. Nothing is kept between
 * calls, and the returned count matches the quads appended.
 */
#include "core/render/sprite_geometry.h"

#include <algorithm>

namespace pel {

Rect PixelRectToUv(const Texture& texture, Rect px) {
    // At least 1, so a texture of zero size cannot cause a division by zero.
    const float w = float(std::max(texture.width(), 1)), h = float(std::max(texture.height(), 1));
    return {px.x / w, px.y / h, px.width / w, px.height / h};
}

void AppendQuad(Rect local, Rect uv, const Affine2& xf, Rgba8 color, std::vector<Vertex>& out) {
    const Vec2 p[4] = {{local.x, local.y},
                       {local.x + local.width, local.y},
                       {local.x + local.width, local.y + local.height},
                       {local.x, local.y + local.height}};
    // Same corner order as the positions above, since the loop pairs them by index.
    const Vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    for (int i = 0; i < 4; ++i) {
        Vec2 w = xf.Apply(p[i]);
        out.push_back({w.x, w.y, t[i].x, t[i].y, color});
    }
}

namespace {
// Splits [lo, hi] into three spans with fixed end sizes, shrinking the ends evenly when they do not fit.
void Slice3(float lo, float hi, float endLo, float endHi, float out[4]) {
    const float len = hi - lo;
    const float ends = endLo + endHi;
    // Ends of 12 and 8 in a length of 10 give k = 0.5, so they become 6 and 4 and the middle span
    // is empty.
    if (ends > len && ends > 0) {
        const float k = len / ends;
        endLo *= k;
        endHi *= k;
    }
    out[0] = lo;
    out[1] = lo + endLo;
    out[2] = hi - endHi;
    out[3] = hi;
}

// Repeats the sprite at its own size over the shape's rectangle; a wide background is a handful of quads.
int AppendTiledQuads(const Sprite& s, const SpriteShape& shape, const Affine2& m, Rect uv, Rgba8 color,
                     std::vector<Vertex>& out) {
    const Vec2 tile = s.worldSize();
    const Vec2 size{std::max(shape.size.x, 0.0f), std::max(shape.size.y, 0.0f)};
    // A zero tile side would also keep the loops below from ever advancing.
    if (tile.x <= 0 || tile.y <= 0 || size.x <= 0 || size.y <= 0) return 0;
    // A runaway size must not turn one renderer into millions of quads.
    constexpr float maxTiles = 4096;
    // Beyond the limit nothing is drawn, not a partial fill.
    if ((size.x / tile.x) * (size.y / tile.y) > maxTiles) return 0;
    const float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
    int quads = 0;
    // The small slack stops rounding in the summed steps from adding a sliver at the far edge.
    for (float y = 0; y < size.y - 1e-4f; y += tile.y) {
        const float h = std::min(tile.y, size.y - y);
        for (float x = 0; x < size.x - 1e-4f; x += tile.x) {
            const float w = std::min(tile.x, size.x - x);
            // Texture coordinates are cut in the same ratio as the quad: a width of 5 with tiles
            // of 2 gives 2, 2 and 1, the last showing half the sprite.
            AppendQuad({x0 + x, y0 + y, w, h}, {uv.x, uv.y, uv.width * w / tile.x, uv.height * h / tile.y}, m, color, out);
            ++quads;
        }
    }
    return quads;
}
}  // namespace

int AppendSpriteQuads(const Sprite& s, const SpriteShape& shape, const Affine2& xf, Rgba8 color,
                      std::vector<Vertex>& out) {
    if (!s.texture || s.rect.width <= 0 || s.rect.height <= 0) return 0;
    // Flipping mirrors about the pivot, which is the transform's origin.
    Affine2 m = xf;
    // Only the axis columns change sign; the translation stays, so the pivot does not move.
    if (shape.flipX) { m.a = -m.a; m.b = -m.b; }
    if (shape.flipY) { m.c = -m.c; m.d = -m.d; }
    const Rect uv = PixelRectToUv(*s.texture, s.rect);

    if (shape.mode == SpriteDrawMode::Tiled) return AppendTiledQuads(s, shape, m, uv, color, out);
    if (shape.mode == SpriteDrawMode::Simple || s.border.IsZero()) {
        Rect local = s.localBounds();
        // Without borders a sliced sprite is one quad stretched to the shape's size, while Simple
        // ignores that size.
        if (shape.mode == SpriteDrawMode::Sliced)
            local = {-s.pivot.x * shape.size.x, -s.pivot.y * shape.size.y, shape.size.x, shape.size.y};
        AppendQuad(local, uv, m, color, out);
        return 1;
    }

    const float ppu = s.pixelsPerUnit;
    const Vec2 size = shape.size;
    float xs[4], ys[4], us[4], vs[4];
    // Borders become world units here: 4 pixels at 16 per unit take 0.25, whatever the drawn size.
    Slice3(-s.pivot.x * size.x, (1 - s.pivot.x) * size.x, s.border.left / ppu, s.border.right / ppu, xs);
    Slice3(-s.pivot.y * size.y, (1 - s.pivot.y) * size.y, s.border.bottom / ppu, s.border.top / ppu, ys);
    const float tw = float(std::max(s.texture->width(), 1)), th = float(std::max(s.texture->height(), 1));
    us[0] = uv.x;
    us[1] = (s.rect.x + s.border.left) / tw;
    // Inner cuts are measured from the texture's origin, hence rect.x. They stay at the full
    // border even when Slice3 shrinks the ends, so corners are squeezed, not cropped.
    us[2] = (s.rect.x + s.rect.width - s.border.right) / tw;
    us[3] = uv.x + uv.width;
    vs[0] = uv.y;
    vs[1] = (s.rect.y + s.border.bottom) / th;
    vs[2] = (s.rect.y + s.rect.height - s.border.top) / th;
    vs[3] = uv.y + uv.height;

    int quads = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
            // A zero border or a squeezed-out middle leaves an empty span, which adds no quad.
            if (w <= 0 || h <= 0) continue;
            AppendQuad({xs[i], ys[j], w, h}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, m, color, out);
            ++quads;
        }
    }
    return quads;
}

}  // namespace pel
