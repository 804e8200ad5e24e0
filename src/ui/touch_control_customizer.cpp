/*
 * Moves and scales a group of touch buttons by the player's drags and keeps the result between
 * runs. OnStart gathers the buttons and restores a stored place; OnDrag then changes the position
 * or scale directly on the transform. Nothing is stored during the drag: StorePlace runs when
 * customizationActive goes from true to false, or on destruction while it is still true.
 */
#include "ui/touch_control_customizer.h"

#include <algorithm>

#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/ui/operations.h"
#include "ui/touch_layout_store.h"

namespace pel {

PEL_REGISTER_COMPONENT(TouchControlCustomizer) {
    type.Field("customizationActive", &TouchControlCustomizer::customizationActive);
    type.State("scale", [](const TouchControlCustomizer& c) { return c.transform().localScale().x; });
}
PEL_REGISTER_OPERATION(TouchControlCustomizer, "SetCustomizationActive", &TouchControlCustomizer::SetCustomizationActive);
PEL_REGISTER_OPERATION(TouchControlCustomizer, "ToggleCustomization", &TouchControlCustomizer::ToggleCustomization);

void TouchControlCustomizer::OnCreate() { rect = gameObject()->GetComponent<RectTransform>(); }

void TouchControlCustomizer::OnStart() {
    buttons.clear();
    for (OnScreenButton* b : gameObject()->GetComponentsInChildren<OnScreenButton>(true)) buttons.emplace_back(b);
    // The object's name is the key, so each group needs a name of its own and a renamed group no
    // longer finds its old place. Without a stored place the scene's layout stands.
    if (std::optional<TouchGroupPlace> place = TouchLayoutStore::Load(gameObject()->name())) {
        if (RectTransform* r = rect.get()) r->SetAnchoredPosition(place->position);
        transform().SetLocalScale({place->scale, place->scale, 1});
    }
}

void TouchControlCustomizer::SetCustomizationActive(bool on) {
    // Only a change from on to off counts, so switching off twice does not store again.
    const bool ending = customizationActive && !on;
    customizationActive = on;
    if (ending) StorePlace();
}

// A game closed in the middle of placing keeps the place reached.
void TouchControlCustomizer::OnDestroy() {
    if (customizationActive) StorePlace();
}

// From the transform itself, which a group's anchored position is: the rectangle component may already
// be gone when the group is being destroyed.
void TouchControlCustomizer::StorePlace() const {
    // Just the x scale is stored; OnStart applies it to both axes.
    TouchLayoutStore::Save(gameObject()->name(), {transform().localPosition().xy(), transform().localScale().x});
}

void TouchControlCustomizer::EnableButtons(bool on) {
    for (auto& b : buttons)
        if (OnScreenButton* button = b.get()) button->SetEnabled(on);
}

void TouchControlCustomizer::OnDrag(PointerEventData&) {
    if (!customizationActive) {
        // Turns the buttons on again after a placing drag switched them off.
        EnableButtons(true);
        return;
    }
    EnableButtons(false);
    if (!InputSystem::Exists()) return;
    const InputSystem& in = InputSystem::Get();
    // One finger moves and two scale; any other number of touches changes nothing.
    if (in.touchCount() == 1) {
        const Touch* t = in.GetTouch(0);
        if (RectTransform* r = rect.get()) r->Move(t->delta);
        Log::Info("moving!");
    } else if (in.touchCount() == 2) {
        // Both fingers report a drag each frame; the pinch is one change of scale a frame.
        if (scaledOnFrame_ == Time::frameCount()) return;
        // Remembering the frame keeps the second finger's event from applying the same change
        // twice.
        scaledOnFrame_ = Time::frameCount();
        const Touch* a = in.GetTouch(0);
        const Touch* b = in.GetTouch(1);
        const float now = (a->position - b->position).Length();
        // Taking each finger's delta off its position gives last frame's distance. Fingers going
        // from 200 to 260 pixels apart give 60 * 0.005 = 0.3, so a scale of 1 becomes 1.3. The
        // change is added, not multiplied, so the same pinch adds as much to a large group as to a
        // small one.
        const float before = ((a->position - a->delta) - (b->position - b->delta)).Length();
        const float change = (now - before) * scaleSpeed;
        Vec3 s = transform().localScale();
        s.x = std::clamp(s.x + change, minScale, maxScale);
        s.y = std::clamp(s.y + change, minScale, maxScale);
        s.z = 1;
        transform().SetLocalScale(s);
        Log::Info("scaling!");
    }
}

}  // namespace pel
