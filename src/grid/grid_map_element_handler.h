#pragma once
// Puts a tile layer into the grid map: every map cell that holds at least one filled tile of the layer
// gets one element of the layer's obstacle type. A layer that survives a restart while the map is cleared
// (dontRemoveOnClear) registers again at Begin.
#include "core/object.h"
#include "core/tile_layer.h"
#include "grid/map_element.h"
#include "levels/level_event_target.h"

namespace pel {

class GridMapElementHandler : public Component, public ILevelEventTarget {
public:
    // ---- set on the scene object ----
    ObstacleType type = ObstacleType::None;
    bool dontRemoveOnClear = false;
    bool dontAdd = false;  // never register this layer (decoration that may be hidden)
    bool ignoreShadowRaycasts = false;

    Ref<TileLayer> tileLayer;  // on the same scene object, taken before the first frame

    // Registers the layer's cells, rows bottom to top and each row left to right (unless dontAdd).
    void Add();
    void Remove();

    void OnStart() override;
    void OnDestroy() override { Remove(); }
    void Begin() override;
    void End() override {}
};

}  // namespace pel
