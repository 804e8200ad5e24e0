#pragma once
// Shows a canvas only in the MOUSE input mode and while the pause menu is closed (touch hints,
// pointer-only buttons).
#include "core/object.h"
#include "core/ui/canvas.h"

namespace pel {

class HideCanvasByInputMode : public Component {
public:
    Ref<Canvas> canvas;  // on the same object, fetched at creation

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
