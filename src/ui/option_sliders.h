#pragma once
// The sliders of the options page. Each reads its stored position when it is shown, and stores the
// position (rounded to a whole step, halves to even) at once when the player moves it.
//
// - WalkSpeedSlider: "walkSpeed", positions 0..8 (default 2); the robot, when there is one, walks at the
//   new speed at once, and the next level starts with it.
// - ZoomSlider: "zoom", an index into the camera's reference resolutions (default 2); the view changes in
//   the same frame.
// - SettingSlider: any other whole-number setting (the text size), stored under `settingsKey`.
#include <string>

#include "core/object.h"

namespace pel {

class Slider;

class WalkSpeedSlider : public Component {
public:
    static constexpr float walkSpeedMin = 4.125f;
    static constexpr float walkSpeedDefault = 5.5f;
    static constexpr float walkSpeedMax = 9;
    static constexpr const char* walkSpeedPrefKey = "walkSpeed";
    static constexpr int sliderDefault = 2;
    static constexpr float sliderMax = 8;
    static inline int sliderValue = 2;

    Ref<Slider> slider;

    // The walking speed for the stored position.
    static float GetWalkSpeed();
    // The slider's change handler.
    void MoveSlider();

    void OnCreate() override;
    void OnEnable() override;
};

class ZoomSlider : public Component {
public:
    static constexpr const char* prefKey = "zoom";
    static constexpr int sliderDefault = 2;
    static inline int sliderValue = 2;

    Ref<Slider> slider;

    void MoveSlider();

    void OnCreate() override;
    void OnEnable() override;
};

class SettingSlider : public Component {
public:
    // ---- set on the scene object ----
    std::string settingsKey;
    int defaultValue = 0;

    Ref<Slider> slider;

    void MoveSlider();

    void OnCreate() override;
    void OnEnable() override;
};

// A slider's value as a stored position: the nearest whole number, halves to the even neighbour.
int SliderPosition(float value);

}  // namespace pel
