/*
 * Ties each slider of the options page to a stored whole-number setting. OnCreate hooks the
 * slider's change event to MoveSlider, OnEnable puts the stored position on the slider without
 * raising that event, and MoveSlider rounds the new position, stores it and passes it on to
 * whatever uses it. Walk speed and zoom also keep the position in a static sliderValue shared by
 * all their instances.
 */
#include "ui/option_sliders.h"

#include "camera/zoom_resolution.h"
#include "core/engine.h"
#include "core/math.h"
#include "core/registry.h"
#include "core/ui/slider.h"
#include "player/movement.h"
#include "progress/settings.h"

namespace pel {

PEL_REGISTER_COMPONENT(WalkSpeedSlider) {
    type.State("sliderValue", [](const WalkSpeedSlider&) { return WalkSpeedSlider::sliderValue; });
}
PEL_REGISTER_COMPONENT(ZoomSlider) {
    type.State("sliderValue", [](const ZoomSlider&) { return ZoomSlider::sliderValue; });
}
PEL_REGISTER_COMPONENT(SettingSlider) {
    type.Field("settingsKey", &SettingSlider::settingsKey);
    type.Field("defaultValue", &SettingSlider::defaultValue);
}

// For example 2.4 and 2.5 both give 2, while 3.5 gives 4.
int SliderPosition(float value) { return int(RoundHalfEven(value)); }

namespace {
// Moves the slider to a stored position without storing it again.
void ShowPosition(Slider* s, int position) {
    if (s) s->SetValueWithoutNotify(float(position));
}

// Returns null when the owner has no Slider beside it; the handlers and ShowPosition test for
// that. The listener holds a Ref, not a bare pointer, so a change arriving after the owner is gone
// is ignored.
Slider* ListenTo(Component* owner, void (*handler)(Component*)) {
    Slider* s = owner->GetComponent<Slider>();
    if (s) {
        Ref<Component> self(owner);
        s->onValueChanged.AddListener([self, handler](float) {
            if (Component* c = self.get()) handler(c);
        });
    }
    return s;
}
}  // namespace

// ---- walk speed ----

float WalkSpeedSlider::GetWalkSpeed() {
    // Reads the setting, not the slider, so it can be called while no options page exists.
    sliderValue = Settings::GetInt(walkSpeedPrefKey, sliderDefault);
    return Movement::WalkSpeedForSliderPosition(sliderValue);
}

void WalkSpeedSlider::OnCreate() {
    slider = ListenTo(this, [](Component* c) { static_cast<WalkSpeedSlider*>(c)->MoveSlider(); });
}

void WalkSpeedSlider::OnEnable() {
    sliderValue = Settings::GetInt(walkSpeedPrefKey, sliderDefault);
    ShowPosition(slider.get(), sliderValue);
}

void WalkSpeedSlider::MoveSlider() {
    if (!slider) return;
    sliderValue = SliderPosition(slider->GetValue());
    // Stored before the player is updated, because GetWalkSpeed reads the position back from the
    // settings.
    Settings::SetInt(walkSpeedPrefKey, sliderValue);
    if (GameObject* player = Engine::Get().FindWithTag("Player"))
        if (auto* m = player->GetComponentInChildren<Movement>()) m->WalkSpeed = GetWalkSpeed();
}

// ---- zoom ----

void ZoomSlider::OnCreate() {
    slider = ListenTo(this, [](Component* c) { static_cast<ZoomSlider*>(c)->MoveSlider(); });
}

void ZoomSlider::OnEnable() {
    // The load has to come first: the next line copies the static zoom that it refreshes.
    ZoomResolution::LoadZoomValue();
    sliderValue = ZoomResolution::zoom;
    ShowPosition(slider.get(), sliderValue);
}

void ZoomSlider::MoveSlider() {
    if (!slider) return;
    sliderValue = SliderPosition(slider->GetValue());
    Settings::SetInt(prefKey, sliderValue);
    ZoomResolution::zoom = sliderValue;
}

// ---- any whole-number setting ----

void SettingSlider::OnCreate() {
    slider = ListenTo(this, [](Component* c) { static_cast<SettingSlider*>(c)->MoveSlider(); });
}

void SettingSlider::OnEnable() { ShowPosition(slider.get(), Settings::GetInt(settingsKey, defaultValue)); }

void SettingSlider::MoveSlider() {
    // Without a key there is nowhere to store the position, so the move is dropped.
    if (!slider || settingsKey.empty()) return;
    Settings::SetInt(settingsKey, SliderPosition(slider->GetValue()));
}

}  // namespace pel
