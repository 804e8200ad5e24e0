#pragma once
// The canvas of the debug overlay (the frame-rate readout, the debug button) is drawn, and catches the
// pointer, only while the debug info is on ("ShowDebugInfo", or the on-screen log's ToggleEnabled).
#include "core/object.h"

namespace pel {

class Canvas;

class DebugOverlayCanvas : public Component {
public:
    Ref<Canvas> canvas;  // the canvas on the same object, found at creation

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
