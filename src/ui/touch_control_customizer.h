#pragma once
// Lets the player place a group of touch buttons: while customizationActive, a one-finger drag over the
// group moves it with the finger and a two-finger pinch scales it (0.005 per pixel of change in the
// fingers' distance, within 0.5..5); the group's buttons are off meanwhile so the drag presses nothing.
// With customisation off a drag only makes sure the buttons are on. Where the player leaves a group is
// kept across runs: it is stored when the placing ends and put back before the group's first frame.
#include <vector>

#include "core/object.h"
#include "core/ui/on_screen_button.h"
#include "core/ui/pointer_events.h"
#include "core/ui/rect_transform.h"

namespace pel {

class TouchControlCustomizer : public Component, public IDragHandler {
public:
    static constexpr float scaleSpeed = 0.005f;
    static constexpr float minScale = 0.5f;
    static constexpr float maxScale = 5.f;

    // ---- set on the scene object, or by interface events ----
    bool customizationActive = false;

    Ref<RectTransform> rect;                // on the same object, fetched at creation
    std::vector<Ref<OnScreenButton>> buttons;  // every touch button among the children, before the first frame

    // Ending the placing keeps the group's place for the next run (see TouchLayoutStore).
    void SetCustomizationActive(bool on);
    void ToggleCustomization() { SetCustomizationActive(!customizationActive); }

    void OnDrag(PointerEventData& e) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void EnableButtons(bool on);
    void StorePlace() const;
    int64_t scaledOnFrame_ = -1;
};

}  // namespace pel
