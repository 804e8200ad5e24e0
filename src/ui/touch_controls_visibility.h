#pragma once
// Shows the touch overlay's canvas exactly while it can be used: in the MOUSE input mode, with the pause
// menu closed, while the view is not being dragged, and in a level (or also on the world map when
// showOnWorldMap is set).
#include "core/object.h"
#include "core/ui/canvas.h"

namespace pel {

class TouchControlsVisibility : public Component {
public:
    // ---- set on the scene object ----
    bool showOnWorldMap = false;

    Ref<Canvas> canvas;  // on the same object, fetched at creation

    // The rule itself, for the present state of the game.
    bool ShouldShow() const;

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
