#pragma once
// A touch button that feeds an input action ("Use", "Undo", "Horizontal" ...): held while a pointer is down on it,
// released when that pointer comes up (wherever). It is an on-screen control of the input system, so
// game code reads it through the action like any key. Disabling the component (or its object) lets go
// and stops feeding the action.
#include <string>

#include "core/object.h"
#include "core/registry.h"
#include "core/ui/pointer_events.h"

namespace pel {

class OnScreenButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string action = "Use";
    int inputPlayer = 0;
    // What a press feeds: 1 for a button or the positive side of an axis, -1 for the left or down side.
    float pressedValue = 1;

    bool isHeld() const { return held_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Feed(float value);
    bool EnsureControl();

    int control_ = -1;
    bool triedAction_ = false;
    std::string boundAction_;
    int boundPlayer_ = 0;
    bool held_ = false;
};

}  // namespace pel
