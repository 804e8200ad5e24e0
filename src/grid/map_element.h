#pragma once
// One occupant of one map cell: what it is as an obstacle, what effect it exerts there and which scene
// object put it there. Elements are shared between the map and the component that registered them; the
// component keeps its handle to move, retype or remove the element, and the handle stays valid after the
// element has left the map (moving it then does nothing).
#include <cstdint>
#include <memory>

#include "core/object.h"
#include "core/registry.h"

namespace pel {

class Map;

enum class ObstacleType : int32_t { None = 0, Solid = 1, Panel = 2, Blocked = 3, Player = 4 };
PEL_ENUM_NAMES(ObstacleType, {"None", ObstacleType::None}, {"Solid", ObstacleType::Solid},
               {"Panel", ObstacleType::Panel}, {"Blocked", ObstacleType::Blocked}, {"Player", ObstacleType::Player})

enum class EffectType : int32_t { None = 0, Beam = 1, Teleport = 2, Water = 3, Lock = 4 };
PEL_ENUM_NAMES(EffectType, {"None", EffectType::None}, {"Beam", EffectType::Beam}, {"Teleport", EffectType::Teleport},
               {"Water", EffectType::Water}, {"Lock", EffectType::Lock})

struct MapElement {
    using ObstacleType = pel::ObstacleType;
    using EffectType = pel::EffectType;

    ObstacleType obstacleType = ObstacleType::None;
    EffectType effectType = EffectType::None;
    Ref<GameObject> source;  // identity for removal; reads as null once the object is destroyed
    bool isMovable = false;  // the element of a movable block
    bool ignoreShadowRaycasts = false;

    MapElement() = default;
    MapElement(ObstacleType o, EffectType e, GameObject* src, bool ignoreShadows)
        : obstacleType(o), effectType(e), source(src), ignoreShadowRaycasts(ignoreShadows) {}

private:
    friend class Map;
    // Where the map keeps this element. A copy of an element is a new occupant that is in no cell, so
    // copying never carries the place along.
    struct Place {
        const Map* map = nullptr;
        uint32_t cell = 0;
        Place() = default;
        Place(const Place&) {}
        Place& operator=(const Place&) { return *this; }
        void Reset() {
            map = nullptr;
            cell = 0;
        }
    };
    Place place_;
};

using MapElementRef = std::shared_ptr<MapElement>;

}  // namespace pel
