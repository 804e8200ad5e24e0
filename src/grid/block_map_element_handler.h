#pragma once
// A block's registration in the grid map: one element that follows the block. A lifted block leaves the
// map (Remove) and comes back where it is dropped (Add); a pushed block takes its new cell as soon as the
// push starts (Move).
#include "core/object.h"
#include "grid/map_element.h"

namespace pel {

class BlockMapElementHandler : public Component {
public:
    // ---- set on the scene object ----
    ObstacleType type = ObstacleType::None;
    EffectType effect = EffectType::None;
    bool skipAddOnStart = false;  // the creator registers the block itself

    // The block's element while registered, null otherwise.
    const MapElementRef& element() const { return element_; }

    // At the cell of the block's targetPos (or the object's position without a MovableBlock); nothing
    // when there is no map.
    void Add();
    // Takes every element of this scene object off the map, including effect elements that behaviours
    // on the same object registered.
    void Remove();
    void ChangeType(ObstacleType newType);
    void Move(Vec2i pos);
    void Move(Vec3 pos);

    void OnStart() override;
    void OnDestroy() override { Remove(); }

private:
    MapElementRef element_;
};

}  // namespace pel
