/*
 * Turns the grid map into JSON, cell by cell and element by element in the map's own order, so
 * equal maps give equal dumps.
 */
#include "grid/map_dump.h"

#include "grid/map.h"

namespace pel {

Json DumpMap() {
    Map* m = Map::instance.get();
    return m ? DumpMap(*m) : Json(nullptr);
}

Json DumpMap(const Map& map) {
    Json cells = Json::array();
    // Cells that have been emptied still appear, with an empty elements list, until the map is
    // cleared.
    for (auto& cell : map.mapElements.cells()) {
        Json elements = Json::array();
        for (auto& e : cell.elements) {
            GameObject* src = e->source.get();
            elements.push_back({
                {"obstacle", EnumToString(e->obstacleType)},
                {"effect", EnumToString(e->effectType)},
                {"source", src ? Json(src->name()) : Json(nullptr)},
                {"isMovable", e->isMovable},
            });
        }
        cells.push_back({{"cell", Json::array({cell.key.x, cell.key.y})}, {"elements", std::move(elements)}});
    }
    return cells;
}

}  // namespace pel
