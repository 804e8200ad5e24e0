#pragma once
// Keeps the accessibility options (see accessibility.h) in effect in the host: shakes and punches still
// under reduced motion, labels at the chosen text size. Lives in the boot scene; a changed option takes
// effect on the next frame.
#include "core/object.h"

namespace pel {

class AccessibilityOptions : public Component {
public:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
