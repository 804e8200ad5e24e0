/*
 * Registers the renderer's authored fields for loading and cloning; float and colour properties
 * set by name are not registered, so a clone starts without them.
 */
#include "core/scene2d/sprite_renderer.h"

namespace pel {

PEL_REGISTER_COMPONENT(SpriteRenderer) {
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("color", &SpriteRenderer::color);
    type.Field("flipX", &SpriteRenderer::flipX);
    type.Field("flipY", &SpriteRenderer::flipY);
    type.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    type.Field("drawMode", &SpriteRenderer::drawMode);
    type.Field("size", &SpriteRenderer::size);
    type.Field("material", &SpriteRenderer::material);
}

}  // namespace pel
