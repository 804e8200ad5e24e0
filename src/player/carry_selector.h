#pragma once
// One of the four aims of the carrying logic: each frame, after all per-frame updates, it works out the
// cell on its side of the robot; the one matching the facing shows the marker there — blue when "Use"
// would succeed, red when it would be refused, hidden when there is nothing to do.
#include "core/math.h"
#include "core/object.h"
#include "grid/dir.h"

namespace pel {

class AnimationController;
class Carry;
class Movement;
class SpriteRenderer;

class CarrySelector : public Component {
public:
    Ref<Movement> movement;         // on the parent of this object's parent
    Ref<Carry> carry;               // among this object's parents
    Ref<SpriteRenderer> rend;       // the marker, on this object
    Ref<AnimationController> anim;  // its states "Selector" and "Selector Red"

    // ---- set on the scene object ----
    Dir direction = Dir::Up;        // the facing this selector serves
    Vec3 offset;                    // the aimed point, from the carrying object
    Ref<GameObject> blockFlash;     // the lift flash, moved onto the active selector

    Vec2i liftPos;                  // the cell aimed at, recomputed each frame
    Ref<GameObject> liftableBlock;  // the block offered for lifting, or none
    // True while the active selector shows blue; the touch controls fade the use button by it.
    static inline bool canLiftOrDrop = false;

    void LiftOrDrop();

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    enum class Marker { Hidden, Blue, Red };
    void UpdateMarker();
    void Show(Marker m);
};

}  // namespace pel
