/*
 * Keeps three Player elements in the grid map in step with the player: one follows the movement
 * component's centre cell, the other two the cells at the left and right edge of the feet. Add
 * registers them all in one cell, and OnUpdate then moves each by its handle when its target cell
 * differs from the one last recorded.
 */
#include "grid/player_map_element_handler.h"

#include "grid/map.h"
#include "grid/utils.h"
#include "player/movement.h"

namespace pel {

PEL_REGISTER_COMPONENT(PlayerMapElementHandler) {
    type.State("pPos", [](const PlayerMapElementHandler& h) { return FieldCodec<Vec2i>::Dump(h.pPos); });
    type.State("pPosLegsL", [](const PlayerMapElementHandler& h) { return FieldCodec<Vec2i>::Dump(h.pPosLegsL); });
    type.State("pPosLegsR", [](const PlayerMapElementHandler& h) { return FieldCodec<Vec2i>::Dump(h.pPosLegsR); });
}

void PlayerMapElementHandler::OnStart() {
    movement = GetComponent<Movement>();
    Add();
}

void PlayerMapElementHandler::Add() {
    Map* map = Map::instance.get();
    if (!map) return;
    // Removal goes by source object, so calling Add again replaces the three elements instead of
    // piling up duplicates.
    map->RemoveMapElement(gameObject());
    Vec2i c = Utils::SnapToGridInt(position());
    element = map->AddMapElement(gameObject(), c, ObstacleType::Player, EffectType::None, false);
    bottomElementL = map->AddMapElement(gameObject(), c, ObstacleType::Player, EffectType::None, false);
    bottomElementR = map->AddMapElement(gameObject(), c, ObstacleType::Player, EffectType::None, false);
}

void PlayerMapElementHandler::OnUpdate() {
    // Handles are still null when no map existed at an earlier Add, so registration is retried
    // each frame until one does.
    if (!element || !bottomElementL || !bottomElementR) Add();
    Map* map = Map::instance.get();
    Movement* m = movement.get();
    if (!map || !m) return;

    // Each element moves only when the cell it should be in changes, not every frame.
    if (m->centerGridPos != pPos) {
        map->SetMapElementPos(element, m->centerGridPos);
        pPos = m->centerGridPos;
    }
    Vec3 feet = position();
    float halfWidth = m->width / 2;
    // With cells 2 wide, feet at x = 1 and a width of 1 give edges at 0.5 and 1.5, which snap to
    // cells 0 and 2: the player then occupies both.
    Vec2i l = Utils::SnapToGridInt(Vec3(feet.x - halfWidth, feet.y, 0));
    if (l != pPosLegsL) {
        map->SetMapElementPos(bottomElementL, l);
        pPosLegsL = l;
    }
    Vec2i r = Utils::SnapToGridInt(Vec3(feet.x + halfWidth, feet.y, 0));
    if (r != pPosLegsR) {
        map->SetMapElementPos(bottomElementR, r);
        pPosLegsR = r;
    }
}

}  // namespace pel
