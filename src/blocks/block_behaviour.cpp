/*
 * Switches a mechanism through its hooks and keeps a list of the effect cells it has put into the
 * grid map, so that they can be taken off again together.
 */
#include "blocks/block_behaviour.h"

#include "core/ui/operations.h"
#include "core/registry.h"
#include "grid/map.h"
#include "grid/utils.h"

namespace pel {

PEL_REGISTER_COMPONENT(BlockBehaviour) {
    type.Field("isActivated", &BlockBehaviour::isActivated);
    type.State("mapEffects", [](const BlockBehaviour& b) {
        Json cells = Json::array();
        Map* map = Map::instance.get();
        // Elements the map no longer holds are left out, so a position is asked only for those
        // still on it.
        for (auto& e : b.mapElements)
            if (map && map->Contains(e.get())) {
                Vec2i c = map->GetMapElementPos(e);
                cells.push_back(Json::array({c.x, c.y}));
            }
        return cells;
    });
}

PEL_REGISTER_OPERATION(BlockBehaviour, "Activate", &BlockBehaviour::Activate);
PEL_REGISTER_OPERATION(BlockBehaviour, "Deactivate", &BlockBehaviour::Deactivate);
PEL_REGISTER_OPERATION(BlockBehaviour, "Toggle", &BlockBehaviour::Toggle);

void BlockBehaviour::Activate() {
    if (isActivated) return;
    // The hook must not call Activate on this same behaviour: the flag is still false, so the test
    // above would let it in again.
    OnBeginActivate();
    isActivated = true;
}

void BlockBehaviour::Deactivate() {
    if (!isActivated) return;
    OnEndActivate();
    isActivated = false;
}

void BlockBehaviour::Toggle() {
    if (isActivated) {
        OnEndActivate();
        isActivated = false;
    } else {
        OnBeginActivate();
        isActivated = true;
    }
}

void BlockBehaviour::AddMapEffect(Vec2 pos, EffectType effectType) {
    Map* map = Map::instance.get();
    if (!map) return;
    Vec2i cell = Utils::SnapToGridInt(Vec3(pos.x, pos.y, 0));
    if (MapElementRef e = map->AddMapElement(gameObject(), cell, ObstacleType::None, effectType, false))
        mapElements.push_back(std::move(e));
}

void BlockBehaviour::ClearMapEffects() {
    if (Map* map = Map::instance.get())
        for (auto& e : mapElements) map->RemoveMapElement(e);
    // Emptied even when there is no map, so a second call, such as OnDestroy after OnDisable, has
    // nothing left to remove.
    mapElements.clear();
}

}  // namespace pel
