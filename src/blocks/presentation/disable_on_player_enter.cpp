/*
 * Asks the map on each update for a player element in the object's snapped cell and deactivates
 * its own object when there is one.
 */
#include "blocks/presentation/disable_on_player_enter.h"

#include "core/registry.h"
#include "grid/map.h"
#include "grid/utils.h"

namespace pel {

PEL_REGISTER_COMPONENT(DisableOnPlayerEnter) {}

void DisableOnPlayerEnter::OnUpdate() {
    Map* map = Map::instance.get();
    if (!map) return;
    if (map->GetMapElementAt(Utils::SnapToGridInt(position()), ObstacleType::Player)) gameObject()->SetActive(false);
}

}  // namespace pel
