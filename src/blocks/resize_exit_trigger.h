#pragma once
// Lets a level decide how close (horizontally) the robot must come to the exit's centre: it keeps the
// exit trigger's range at its own `range`, finding the exit by its tag again whenever the exit is rebuilt.
#include "core/object.h"

namespace pel {

class ActivateBehaviorOnEnter;

class ResizeExitTrigger : public Component {
public:
    // ---- set on the scene object ----
    float range = 0;
    Ref<GameObject> exitObject;  // the object tagged "Exit" (found when not set)

    Ref<ActivateBehaviorOnEnter> trigger;  // the exit's trigger

    void OnUpdate() override;
};

}  // namespace pel
