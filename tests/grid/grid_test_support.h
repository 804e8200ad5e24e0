#pragma once
// Shared pieces of the grid tests: readable failure output for grid values and a world with a map.
#include <ostream>
#include <string>
#include <vector>

#include "core/math.h"
#include "grid/map.h"
#include "support/test_world.h"

namespace pel {

inline void PrintTo(const Vec2i& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

namespace test {

// The keys of the map's cells in cell order.
inline std::vector<Vec2i> CellKeys(const Map& map) {
    std::vector<Vec2i> out;
    for (auto& c : map.mapElements.cells()) out.push_back(c.key);
    return out;
}

// A scene standing in for the level-common scene, holding the one map.
struct MapWorld {
    TestWorld world;
    Map* map = nullptr;
    explicit MapWorld(int waterW = -2, int waterY = 0) {
        world.engine().CreateEmptyScene("level-common");
        GameObject* grid = world.engine().CreateObject("Grid");
        map = grid->AddComponent<Map>();
        map->waterW = waterW;  // no water row unless asked for
        map->waterY = waterY;
    }
    GameObject* Object(const std::string& name, Vec3 at = {}) {
        GameObject* o = world.engine().CreateObject(name);
        o->SetPosition(at);
        return o;
    }
};

}  // namespace test
}  // namespace pel
