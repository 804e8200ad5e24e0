#pragma once
// The player's registration in the grid map: a body element in the cell of the body centre and one
// element under each foot, so a robot standing across two cells keeps blocks out of both.
#include "core/object.h"
#include "grid/map_element.h"
#include "levels/level_event_target.h"

namespace pel {

class Movement;

class PlayerMapElementHandler : public Component, public ILevelEventTarget {
public:
    MapElementRef element;         // the body, in the centre cell
    MapElementRef bottomElementL;  // left foot
    MapElementRef bottomElementR;  // right foot
    Ref<Movement> movement;        // taken before the first frame
    Vec2i pPos;                    // cells the three elements were last moved to
    Vec2i pPosLegsL;
    Vec2i pPosLegsR;

    // Takes the player's elements off the map and puts all three in the cell of the player's position.
    void Add();

    void OnStart() override;
    void OnUpdate() override;
    void Begin() override { Add(); }  // the map was cleared during the restart
    void End() override {}
};

}  // namespace pel
