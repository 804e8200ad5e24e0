/*
 * Each frame, compares the active flag of the listed objects with one condition, pointer mode with
 * a grid map present, and switches only those that differ.
 */
#include "worldmap/disable_objects_in_world_map.h"

#include "core/registry.h"
#include "grid/map.h"
#include "player/player_input.h"

namespace pel {

PEL_REGISTER_COMPONENT(DisableObjectsInWorldMap) { type.Field("objects", &DisableObjectsInWorldMap::objects); }

void DisableObjectsInWorldMap::OnUpdate() {
    const bool show = PlayerInput::inputMode == PlayerInput::InputMode::MOUSE && Map::instance;
    for (const Ref<GameObject>& o : objects)
        if (GameObject* g = o.get(); g && g->activeSelf() != show) g->SetActive(show);
}

}  // namespace pel
