#pragma once
// Brings up the on-screen controls when the player touches the screen: a finger on the glass switches
// the input mode to MOUSE, as the on-screen-controls option does, so a touch device is never left
// without its buttons. The option itself is left as the player set it.
#include "core/object.h"

namespace pel {

class TouchDeviceDetector : public Component {
public:
    void OnUpdate() override;
};

}  // namespace pel
