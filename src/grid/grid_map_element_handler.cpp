/*
 * Scans a layer's tiles and enters the cells they fill in the current map. OnStart fetches the
 * layer and calls Add, and Begin calls Add again for layers marked dontRemoveOnClear. Add does not
 * look for elements from an earlier call, so the map has to be cleared, or Remove called, between
 * two of them.
 */
#include "grid/grid_map_element_handler.h"

#include "core/log.h"
#include "grid/map.h"
#include "grid/utils.h"

namespace pel {

PEL_REGISTER_COMPONENT(GridMapElementHandler) {
    type.Field("type", &GridMapElementHandler::type);
    type.Field("dontRemoveOnClear", &GridMapElementHandler::dontRemoveOnClear);
    type.Field("dontAdd", &GridMapElementHandler::dontAdd);
    type.Field("ignoreShadowRaycasts", &GridMapElementHandler::ignoreShadowRaycasts);
}

void GridMapElementHandler::OnStart() {
    tileLayer = GetComponent<TileLayer>();
    Add();
}

void GridMapElementHandler::Add() {
    if (dontAdd) return;
    Map* map = Map::instance.get();
    if (!map) return;
    TileLayer* layer = tileLayer.get();
    if (!layer) {
        Log::Warning("GridMapElementHandler on '" + gameObject()->name() + "' has no TileLayer; nothing registered");
        return;
    }
    // Tile coordinates are world coordinates here: a cell (x, y) covers the tiles x-1..x by y-1..y, so
    // snapping the bounds' corners gives the first and last cell that can hold a tile.
    TileBounds b = layer->cellBounds();
    Vec2i lo = Utils::SnapToGridInt(Vec3(float(b.min.x), float(b.min.y), 0));
    Vec2i hi = Utils::SnapToGridInt(Vec3(float(b.max.x), float(b.max.y), 0));
    const int step = Map::blockSize;
    // The counters are 64-bit so that adding step near the int32 limit cannot overflow. Both ends
    // are included.
    for (int64_t y = lo.y; y <= hi.y; y += step)
        for (int64_t x = lo.x; x <= hi.x; x += step) {
            int32_t cx = int32_t(x), cy = int32_t(y);
            // Cell (4, 2), for example, is entered once if at least one of the tiles (3, 1), (4,
            // 1), (3, 2) and (4, 2) is filled.
            if (layer->HasTile(cx, cy) || layer->HasTile(cx - 1, cy) || layer->HasTile(cx, cy - 1) ||
                layer->HasTile(cx - 1, cy - 1))
                map->AddMapElement(gameObject(), Vec2i(cx, cy), type, EffectType::None, ignoreShadowRaycasts);
        }
}

void GridMapElementHandler::Remove() {
    if (Map* map = Map::instance.get()) map->RemoveMapElement(gameObject());
}

void GridMapElementHandler::Begin() {
    if (dontRemoveOnClear) Add();
}

}  // namespace pel
