#pragma once
// A debug button that shows its group of debug buttons while it is held: bound to the button's press
// and release.
#include "core/object.h"

namespace pel {

class DebugButtonVisibility : public Component {
public:
    Ref<GameObject> buttonsParent;  // set on the scene object

    // Activates every child of buttonsParent.
    void Pressed();
    // Deactivates them again.
    void Released();
};

}  // namespace pel
