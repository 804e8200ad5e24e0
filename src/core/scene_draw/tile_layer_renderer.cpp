/*
 * Registers the tile layer's look settings as named fields of its component type.
 */
#include "core/scene_draw/tile_layer_renderer.h"

namespace pel {

PEL_REGISTER_COMPONENT(TileLayerRenderer) {
    type.Field("tileSheet", &TileLayerRenderer::tileSheet);
    type.Field("color", &TileLayerRenderer::color);
    type.Field("sortingOrder", &TileLayerRenderer::sortingOrder);
}

}  // namespace pel
