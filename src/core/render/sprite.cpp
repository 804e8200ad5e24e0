/*
 * Builds a sprite from a texture region and works out its rectangle in world units relative to the
 * pivot.
 */
#include "core/render/sprite.h"

namespace pel {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // worldSize divides by this, so zero or a negative becomes 1.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    return s;
}

Rect Sprite::localBounds() const {
    Vec2 size = worldSize();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace pel
