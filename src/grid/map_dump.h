#pragma once
// The grid map in the headless dump: `state["map"] = DumpMap()`. An array of the cells in cell order,
// each {"cell": [x, y], "elements": [{"obstacle", "effect", "source", "isMovable"}, ...]}; null when no
// map exists (for instance on the world map).
#include "core/json.h"

namespace pel {

class Map;

Json DumpMap();
Json DumpMap(const Map& map);

}  // namespace pel
