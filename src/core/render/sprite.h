#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale, and optional 9-slice
// borders. Rect and borders are in texture pixels with the origin at the texture's bottom-left.
#include <memory>
#include <string>

#include "core/math.h"
#include "core/render/texture.h"

namespace pel {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect rect;                   // texture pixels, bottom-left origin
    Vec2 pivot{0.5f, 0.5f};      // normalised within rect: (0, 0) bottom-left, (1, 1) top-right
    float pixelsPerUnit = 16;
    SpriteBorder border;         // 9-slice insets in pixels

    // A sprite from a texture region; the pivot is normalised within the region.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                          std::string name = {});

    // Size in world units at scale 1.
    Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Bounds in the sprite's local space (pivot at the origin), world units.
    Rect localBounds() const;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace pel
